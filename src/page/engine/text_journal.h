#pragma once
// What changed in a text since a reader last saw it. The owner of the text
// records every change (where, how many bytes went, how many came); a reader
// that keeps something made from the text (a layout, a line index) keeps the
// version it made it for and asks for the one range the changes since then
// cover, instead of keeping a copy of the text and comparing it.

#include <array>
#include <optional>
#include <string>
#include <string_view>

// Old text [start, oldEnd) became new text [start, newEnd); the bytes before
// `start` and behind the two ends are the same in both. An empty range (all
// three equal) says the text is the same.
struct TextChangeRange {
  int start = 0, oldEnd = 0, newEnd = 0;
  bool Empty() const { return oldEnd == start && newEnd == start; }
  bool operator==(const TextChangeRange&) const = default;
};

class TextJournal {
 public:
  // Changes kept: a reader further behind is told nothing is known.
  static constexpr int kKeptChanges = 64;

  long long Version() const { return version_; }
  // `removed` bytes at `pos` became `inserted` bytes (nothing: no change).
  void Record(int pos, int removed, int inserted);
  // A change whose range nobody gave (a whole new text).
  void RecordUnknown();
  // The range the changes since `version` cover; nothing when that is not
  // known (a change without a range, too many changes, a version never given).
  std::optional<TextChangeRange> ChangeSince(long long version) const;

 private:
  struct Change {
    int pos = 0, removed = 0, inserted = 0;
    bool known = false;
  };
  std::array<Change, kKeptChanges> changes_{};  // version v at v % kKeptChanges
  long long version_ = 0;
};

// What a reader keeps of the text it last made something from: the version
// of the text's journal, or (a text without one) a copy to compare with.
class SeenText {
 public:
  // `text` is seen, of `journal` (null: a text without one); `change`, when
  // given, is how it differs from the text seen before, so a copy takes
  // just that range.
  void Keep(std::string_view text, const TextJournal* journal, const TextChangeRange* change = nullptr);
  // What changed in `now` (of `journal`) since the text seen: told by the
  // journal, else compared with the copy; nothing when neither can tell.
  std::optional<TextChangeRange> ChangeTo(std::string_view now, const TextJournal* journal) const;
  int Length() const { return length_; }
  // The text is forgotten (the copy's room goes too).
  void Forget() { *this = SeenText(); }

 private:
  int length_ = 0;
  long long version_ = -1;
  bool copied_ = false;
  std::string copy_;
};

// `first`, then `second` (over the text `first` left), as one change.
TextChangeRange ThenRange(const TextChangeRange& first, const TextChangeRange& second);

// The range two texts differ in, found by comparing them: the longest common
// start, then the longest common end that does not reach back into it.
TextChangeRange CompareTexts(std::string_view before, std::string_view after);

// A check for tests, off unless the environment sets PV_CHECK_TEXT_JOURNAL:
// readers that take their changes from a journal then keep a copy of the
// text too and compare, and a journal's answer that does not describe the
// texts stops the program.
bool TextJournalChecked();
// Stops the program unless `before` became `after` within `change`.
void CheckTextChange(std::string_view before, std::string_view after, const TextChangeRange& change);
