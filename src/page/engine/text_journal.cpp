/*
 * Tells a reader which single range of a text changed since it last looked. The owner's changes go
 * into a ring numbered by version, and ChangeSince folds the newer ones into one range with
 * ThenRange. SeenText remembers a version or a copy: ChangeTo asks the journal first and compares
 * texts only when that gives nothing and a copy exists. A reader calls Keep after catching up, so
 * that the next answer starts from there.
 */
#include "page/engine/text_journal.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

void TextJournal::Record(int pos, int removed, int inserted) {
  // A change of nothing takes no version, so readers stay up to date and no slot is used up.
  if (removed == 0 && inserted == 0) return;
  ++version_;
  changes_[static_cast<size_t>(version_ % kKeptChanges)] = {pos, removed, inserted, true};
}

void TextJournal::RecordUnknown() {
  ++version_;
  // The default entry has `known` false, which makes ChangeSince give up on any span that includes
  // this version.
  changes_[static_cast<size_t>(version_ % kKeptChanges)] = {};
}

std::optional<TextChangeRange> TextJournal::ChangeSince(long long version) const {
  // At version 70, a reader at 6 needs entries 7 to 70, which just fill the 64 slots; one at 5
  // would need entry 6, whose slot 70 has taken.
  if (version < 0 || version > version_ || version_ - version > kKeptChanges) return std::nullopt;
  if (version == version_) return TextChangeRange{};
  std::optional<TextChangeRange> range;
  for (long long v = version + 1; v <= version_; ++v) {
    const Change& c = changes_[static_cast<size_t>(v % kKeptChanges)];
    if (!c.known) return std::nullopt;
    const TextChangeRange one{c.pos, c.pos + c.removed, c.pos + c.inserted};
    range = range ? ThenRange(*range, one) : one;
  }
  return range;
}

TextChangeRange ThenRange(const TextChangeRange& first, const TextChangeRange& second) {
  // Behind the first range's new end, text offsets stand `shift` bytes behind
  // the old text's; the second widens the range to every byte it touched.
  const int shift = first.newEnd - first.oldEnd;
  // `end` is an offset in the text between the two changes. Example: {10, 12, 15} then {20, 21,
  // 20} gives shift 3 and end 21, so the result is {10, 18, 20}.
  const int end = std::max(first.newEnd, second.oldEnd);
  return {std::min(first.start, second.start), end - shift, end + second.newEnd - second.oldEnd};
}

void SeenText::Keep(std::string_view text, const TextJournal* journal, const TextChangeRange* change) {
  length_ = static_cast<int>(text.size());
  version_ = journal ? journal->Version() : -1;
  const bool copy = !journal || TextJournalChecked();
  // `change` must start from the text now in `copy_`: its old end cuts the copy, its new end cuts
  // `text`.
  if (copy && copied_ && change) {
    const auto start = static_cast<size_t>(change->start);
    copy_.replace(start, static_cast<size_t>(change->oldEnd) - start, text, start,
                  static_cast<size_t>(change->newEnd) - start);
  } else if (copy) {
    // Room to grow: each key makes the text longer, and a page's worth of
    // fresh memory at one key would cost more than what is made from it.
    if (copy_.capacity() < text.size()) copy_.reserve(text.size() + text.size() / 4);
    copy_.assign(text);
  } else {
    copy_ = std::string();
  }
  copied_ = copy;
}

std::optional<TextChangeRange> SeenText::ChangeTo(std::string_view now, const TextJournal* journal) const {
  const std::optional<TextChangeRange> told = journal && version_ >= 0 ? journal->ChangeSince(version_) : std::nullopt;
  if (told && copied_) CheckTextChange(copy_, now, *told);
  if (told) return told;
  // Neither source can tell, so the reader has to treat the whole text as changed.
  if (!copied_) return std::nullopt;
  return CompareTexts(copy_, now);
}

namespace {

size_t CommonStart(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  // Blocks first: compared a word at a time, where a byte loop reads one.
  constexpr size_t kBlock = 256;
  size_t i = 0;
  while (i + kBlock <= n && std::memcmp(a.data() + i, b.data() + i, kBlock) == 0) i += kBlock;
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

size_t CommonEnd(std::string_view a, std::string_view b, size_t limit) {
  constexpr size_t kBlock = 256;
  size_t i = 0;
  // The bound is tested first, so neither pointer goes back past its text's start; a block that
  // differs is finished byte by byte.
  while (i + kBlock <= limit &&
         std::memcmp(a.data() + a.size() - i - kBlock, b.data() + b.size() - i - kBlock, kBlock) == 0)
    i += kBlock;
  while (i < limit && a[a.size() - 1 - i] == b[b.size() - 1 - i]) ++i;
  return i;
}

}  // namespace

TextChangeRange CompareTexts(std::string_view before, std::string_view after) {
  const size_t start = CommonStart(before, after);
  // The limit keeps the end from reusing bytes of the common start: "aa" to "aaa" has start 2 and
  // limit 0, giving {2, 2, 3}.
  const size_t end = CommonEnd(before, after, std::min(before.size(), after.size()) - start);
  return {static_cast<int>(start), static_cast<int>(before.size() - end), static_cast<int>(after.size() - end)};
}

bool TextJournalChecked() {
  // Read once, at the first call; later changes of the environment have no effect.
  static const bool checked = std::getenv("PV_CHECK_TEXT_JOURNAL") != nullptr;
  return checked;
}

void CheckTextChange(std::string_view before, std::string_view after, const TextChangeRange& change) {
  const auto start = static_cast<size_t>(change.start), oldEnd = static_cast<size_t>(change.oldEnd),
             newEnd = static_cast<size_t>(change.newEnd);
  // Tested before the substr calls, which throw on an offset past the end; a negative end turns
  // into a huge size_t and fails here.
  const bool fits = change.start >= 0 && start <= oldEnd && start <= newEnd && oldEnd <= before.size() &&
                    newEnd <= after.size() && before.size() - oldEnd == after.size() - newEnd;
  if (fits && before.substr(0, start) == after.substr(0, start) && before.substr(oldEnd) == after.substr(newEnd))
    return;
  std::fprintf(stderr, "text change [%d, %d) -> [%d, %d) does not describe the texts (%zu -> %zu bytes)\n",
               change.start, change.oldEnd, change.start, change.newEnd, before.size(), after.size());
  std::abort();
}
