// The journal of a text's changes: the one range it gives for the changes
// since a version must describe the texts (the bytes before it and behind
// its two ends the same), and it must say "unknown" where it cannot tell.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "page/engine/page_document.h"
#include "page/engine/text_journal.h"

namespace {

// `pos` counts in the text as the earlier changes left it, not in the starting text, so the order
// of a list of changes matters.
struct Change {
  int pos, removed;
  std::string inserted;
};

// Makes the changes to `text` and records each in `journal`.
void Apply(std::string& text, TextJournal& journal, const std::vector<Change>& changes) {
  for (const Change& c : changes) {
    text.replace(static_cast<size_t>(c.pos), static_cast<size_t>(c.removed), c.inserted);
    journal.Record(c.pos, c.removed, static_cast<int>(c.inserted.size()));
  }
}

// Whether `before` became `after` within `r`: the same bytes before its
// start and behind its two ends.
::testing::AssertionResult Describes(const std::string& before, const std::string& after, const TextChangeRange& r) {
  // The bounds are tested first because compare throws when its position is past the end. Equal
  // tail lengths are needed too: they tie the two ends to the same place in the unchanged rest.
  const auto s = static_cast<size_t>(r.start), o = static_cast<size_t>(r.oldEnd), n = static_cast<size_t>(r.newEnd);
  if (s > o || s > n || o > before.size() || n > after.size() || before.size() - o != after.size() - n ||
      before.compare(0, s, after, 0, s) != 0 || before.compare(o, std::string::npos, after, n) != 0)
    return ::testing::AssertionFailure() << "[" << r.start << ", " << r.oldEnd << ") -> [" << r.start << ", "
                                         << r.newEnd << ") does not turn \"" << before << "\" into \"" << after << "\"";
  return ::testing::AssertionSuccess();
}

TEST(TextJournal, ChangesInARowFoldIntoTheOneRangeTheyCover) {
  struct Case {
    const char* name;
    std::vector<Change> changes;
    TextChangeRange expected;
  };
  // Traced for the case with four edits: inserting two bytes at 5 gives [5, 5) -> [5, 7).
  // Replacing one byte at 1 moves the start, giving [1, 5) -> [1, 7). The insertion at 9 lies two
  // bytes behind the new end, so both ends move by two and the new one by the inserted two more:
  // [1, 7) -> [1, 11). Removing two bytes inside leaves [1, 7) -> [1, 9).
  const Case cases[] = {
      {"one insertion", {{3, 0, "XY"}}, {3, 3, 5}},
      {"letters typed one after another", {{3, 0, "a"}, {4, 0, "b"}, {5, 0, "c"}}, {3, 3, 6}},
      {"Backspaces one after another", {{5, 1, ""}, {4, 1, ""}, {3, 1, ""}}, {3, 6, 3}},
      {"Deletes one after another", {{3, 1, ""}, {3, 1, ""}}, {3, 5, 3}},
      {"a rewrite of the same length", {{1, 3, "XYZ"}}, {1, 4, 4}},
      {"an edit before the first", {{6, 0, "XY"}, {1, 1, ""}}, {1, 6, 7}},
      {"an insertion before the first", {{6, 1, ""}, {0, 0, "XYZ"}}, {0, 7, 9}},
      {"an edit behind the first", {{2, 0, "XY"}, {8, 2, ""}}, {2, 8, 8}},
      {"an insertion right behind the first", {{2, 2, "Q"}, {3, 0, "R"}}, {2, 4, 4}},
      {"an edit inside the first", {{2, 0, "XYZ"}, {3, 1, "Q"}}, {2, 2, 5}},
      {"a removal over the first and around it", {{4, 0, "XY"}, {2, 6, ""}}, {2, 6, 2}},
      {"edits before, behind and inside earlier ones", {{5, 0, "12"}, {1, 1, "3"}, {9, 0, "45"}, {6, 2, ""}},
       {1, 7, 9}},
      {"a letter typed and taken back", {{4, 0, "x"}, {4, 1, ""}}, {4, 4, 4}},
  };
  for (const Case& c : cases) {
    const std::string start = "abcdefghij";
    std::string text = start;
    TextJournal journal;
    journal.RecordUnknown();  // the text is new
    // Taken after the unknown change, which therefore lies before the asked span and does not
    // spoil the answer.
    const long long version = journal.Version();
    Apply(text, journal, c.changes);
    const auto range = journal.ChangeSince(version);
    ASSERT_TRUE(range.has_value()) << c.name;
    EXPECT_EQ(*range, c.expected) << c.name << ": [" << range->start << ", " << range->oldEnd << ") -> ["
                                  << range->start << ", " << range->newEnd << ")";
    EXPECT_TRUE(Describes(start, text, *range)) << c.name;
    // From each later version too.
    std::string from = start;
    // Holds the changes up to and including change k, while `from` holds the text they lead to.
    TextJournal again;
    for (size_t k = 0; k < c.changes.size(); ++k) {
      Apply(from, again, {c.changes[k]});
      std::string to = from;
      // A copy carries on from the same version numbers, so a version read from `again` can be
      // asked of `rest`. After the last change nothing is left to apply and the range must be
      // empty.
      TextJournal rest = again;
      Apply(to, rest, {c.changes.begin() + static_cast<std::ptrdiff_t>(k) + 1, c.changes.end()});
      const auto later = rest.ChangeSince(again.Version());
      ASSERT_TRUE(later.has_value()) << c.name << " from change " << k;
      EXPECT_TRUE(Describes(from, to, *later)) << c.name << " from change " << k;
    }
  }
}

TEST(TextJournal, SaysUnknownWhereItCannotTell) {
  TextJournal journal;
  const long long start = journal.Version();
  EXPECT_EQ(journal.ChangeSince(start), TextChangeRange{}) << "nothing changed: an empty range";
  EXPECT_TRUE(journal.ChangeSince(start)->Empty());
  // Nothing removed and nothing inserted, so the version must stay put even though a position is
  // given.
  journal.Record(3, 0, 0);
  EXPECT_EQ(journal.Version(), start) << "a change of nothing is no change";

  journal.Record(1, 0, 1);
  journal.RecordUnknown();
  journal.Record(2, 0, 1);
  EXPECT_FALSE(journal.ChangeSince(start)) << "a change without a range in between";
  // One version back lies just behind the unknown change, so only the last insertion is in the
  // span.
  EXPECT_TRUE(journal.ChangeSince(journal.Version() - 1)) << "after it, known again";
  EXPECT_FALSE(journal.ChangeSince(journal.Version() + 1)) << "a version not given yet";
  EXPECT_FALSE(journal.ChangeSince(-1)) << "no version";

  const long long before = journal.Version();
  for (int k = 0; k < TextJournal::kKeptChanges; ++k) journal.Record(k, 0, 1);
  EXPECT_TRUE(journal.ChangeSince(before)) << "as many changes as are kept";
  // This pushes out the oldest change kept, the one that led from `before` to `before + 1`. A span
  // starting at `before` now misses a step, while one starting a version later still has all of
  // its changes.
  journal.Record(0, 0, 1);
  EXPECT_FALSE(journal.ChangeSince(before)) << "one more than are kept";
  EXPECT_TRUE(journal.ChangeSince(before + 1));
}

TEST(TextJournal, ComparedTextsGiveTheirLongestCommonStartAndEnd) {
  struct Case {
    std::string before, after;
    TextChangeRange expected;
  };
  const std::string block(600, 'q');  // longer than the blocks compared at once
  // The common start is taken first and the common end gets only what is left. For "aaaa" and
  // "aaa" the start takes 3 bytes, all of the shorter text, so the end takes none and the range is
  // [3, 4) -> [3, 3). In the long case 600 bytes match on each side: 1201 - 600 gives the old end
  // 601, and 1202 - 600 the new end 602.
  const Case cases[] = {
      {"abcdef", "abcdef", {6, 6, 6}},
      {"abcdef", "abXYcdef", {2, 2, 4}},
      {"abcdef", "abf", {2, 5, 2}},
      {"aaaa", "aaa", {3, 4, 3}},  // the end does not reach back into the start
      {"", "new", {0, 0, 3}},
      {block + "x" + block, block + "yz" + block, {600, 601, 602}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareTexts(c.before, c.after), c.expected) << c.before.size() << " -> " << c.after.size();
    EXPECT_TRUE(Describes(c.before, c.after, CompareTexts(c.before, c.after)));
  }
}

// Every way the page document changes its text tells its journal: the range
// each gives describes the change (a byte rule applied on save included),
// and a whole new text is unknown.
TEST(TextJournal, EveryChangeOfThePageDocumentsTextIsJournaled) {
  struct Case {
    const char* name;
    std::function<void(PageDocumentState&)> change;
    // No value means the journal must answer "unknown"; an empty range means it knows that nothing
    // changed.
    std::optional<TextChangeRange> expected;
    // 18 bytes, which is where the clipped removal ends.
    std::string text = "<p>a long text</p>";
  };
  // The save case has unwanted bytes at 4 and 9. Both are covered by the one range [4, 10), whose
  // new end is also 10 because the length stays the same.
  const Case cases[] = {
      {"bytes inserted", [](PageDocumentState& d) { d.InsertBytes(4, "XY"); }, TextChangeRange{4, 4, 6}},
      {"bytes removed", [](PageDocumentState& d) { d.RemoveBytes(2, 3); }, TextChangeRange{2, 5, 2}},
      {"a removal clipped to the text", [](PageDocumentState& d) { d.RemoveBytes(10, 99); },
       TextChangeRange{10, 18, 10}},
      {"bytes replaced", [](PageDocumentState& d) { d.ReplaceBytes(1, 2, "XYZ"); }, TextChangeRange{1, 3, 4}},
      {"a whole text compared", [](PageDocumentState& d) { d.ReplaceText("<p>a Q text</p>"); },
       TextChangeRange{5, 9, 6}},
      {"room made", [](PageDocumentState& d) { d.ReserveText(1 << 16); }, TextChangeRange{}},
      {"the byte rule on save", [](PageDocumentState& d) { d.PrepareSave(); }, TextChangeRange{4, 10, 10},
       "<p>a\x01long\xfftext</p>"},
      {"the byte rule on save, nothing to clean", [](PageDocumentState& d) { d.PrepareSave(); }, TextChangeRange{}},
      {"a new text", [](PageDocumentState& d) { d.SetText("<p>other</p>", 0); }, std::nullopt},
      {"the text handed over", [](PageDocumentState& d) { d.TakeText(); }, std::nullopt},
      {"the text freed", [](PageDocumentState& d) { d.FreeText(); }, std::nullopt},
  };
  for (const Case& c : cases) {
    PageDocumentState doc;
    doc.SetText(c.text, 0);
    // Copied before the change runs, since that may rewrite or release the document's buffer.
    const std::string before(doc.m_pText, static_cast<size_t>(doc.m_nLength));
    // Read after SetText, which itself counts as an unknown change; a version from before it would
    // make every case unknown.
    const long long version = doc.Journal().Version();
    c.change(doc);
    const auto range = doc.Journal().ChangeSince(version);
    EXPECT_EQ(range, c.expected) << c.name;
    // An unknown answer has no range to check, and the text may be gone by then.
    if (range && doc.m_pText) {
      EXPECT_TRUE(Describes(before, std::string(doc.m_pText, static_cast<size_t>(doc.m_nLength)), *range)) << c.name;
      // Edits must keep the terminator right behind the last byte, at the new length.
      EXPECT_EQ(doc.m_pText[doc.m_nLength], '\0') << c.name;
    }
  }
}

}  // namespace
