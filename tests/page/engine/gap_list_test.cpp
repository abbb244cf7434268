// The per-byte list with a gap at its last edit reads and writes as a plain
// list would after every move, grow and shrink, on both sides of its gap.
#include "page/engine/gap_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every entry of `list` as read by index and by its iterators, against `model`.
void ExpectEntries(const GapList<int>& list, const std::vector<int>& model, const std::string& what) {
  ASSERT_EQ(list.size(), model.size()) << what;
  for (size_t i = 0; i < model.size(); ++i) ASSERT_EQ(list[i], model[i]) << what << ": entry " << i;
  EXPECT_EQ(std::vector<int>(list.begin(), list.end()), model) << what;
}

// A list of `n` entries 0, 1, 2... and its model.
void Numbered(GapList<int>& list, std::vector<int>& model, size_t n) {
  list.resize(n);
  model.resize(n);
  for (size_t i = 0; i < n; ++i) list[i] = model[i] = static_cast<int>(i);
}

// Edits one after another: the entries from `from` on move `by` places (the
// new ones then written), at the start, the middle and the end, typed at one
// place, jumping about, inserted past the room the list has, deleted long.
TEST(GapList, EntriesMoveAsTheBytesBehindEachEditDo) {
  struct Edit {
    size_t from;
    std::ptrdiff_t by;
  };
  const Edit edits[] = {
      {500, 1},    {501, 1},   {502, 1},    {503, -1},  {502, -1},  {0, 3},      {3, -3},    {1000, 2},
      {1002, -2},  {250, 40},  {900, -300}, {10, 5000}, {5000, -4500}, {300, 7}, {307, 1}, {2, -2},
      {600, 100},  {699, -99},
  };
  GapList<int> list;
  std::vector<int> model;
  Numbered(list, model, 1000);
  int next = 100000;
  for (const Edit& e : edits) {
    const std::string what = "entries from " + std::to_string(e.from) + " moved by " + std::to_string(e.by);
    ASSERT_LE(e.from, model.size()) << what;
    list.MoveTailBy(e.from, e.by);
    const auto at = model.begin() + static_cast<std::ptrdiff_t>(e.from);
    if (e.by < 0) {
      model.erase(at + e.by, at);
    } else {
      model.insert(at, static_cast<size_t>(e.by), 0);
      for (size_t i = e.from; i < e.from + static_cast<size_t>(e.by); ++i) list[i] = model[i] = next++;
    }
    EXPECT_EQ(list.GapAt(), e.from + e.by) << what << ": the gap stands at the edit";
    ExpectEntries(list, model, what);
  }
}

// A loop over a stretch through the pointer the list gives reads and writes
// the stretch's own entries, before, behind and across the gap.
TEST(GapList, AStretchIsWrittenThroughOnePointerOnEitherSideOfTheGap) {
  struct Stretch {
    const char* name;
    size_t first, end;
  };
  const Stretch stretches[] = {
      {"before the gap", 10, 90}, {"ending at the gap", 90, 100},  {"behind the gap", 100, 180},
      {"across the gap, nearer its start", 95, 180}, {"across the gap, nearer its end", 20, 105},
      {"the whole list", 0, 200},
  };
  for (const Stretch& s : stretches) {
    GapList<int> list;
    std::vector<int> model;
    Numbered(list, model, 200);
    list.MoveTailBy(100, 0);  // the gap at 100
    int* p = list.PointerFor(s.first, s.end);
    for (size_t i = s.first; i < s.end; ++i) {
      ASSERT_EQ(p[i], model[i]) << s.name << ": entry " << i;
      p[i] = model[i] = -static_cast<int>(i);
    }
    ExpectEntries(list, model, s.name);
  }
}

// Entries added at the end of a list with its gap inside read zero; shrunk
// and grown again, it reads the entries it kept; emptied to zeros, it grows
// back in the same room as a new list.
TEST(GapList, GrowsAndShrinksAtItsEnd) {
  GapList<int> list;
  std::vector<int> model;
  Numbered(list, model, 300);
  list.MoveTailBy(120, -20);
  model.erase(model.begin() + 100, model.begin() + 120);
  list.resize(2000);
  model.resize(2000, 0);
  ExpectEntries(list, model, "grown past its room with the gap inside");
  list.MoveTailBy(50, 0);
  list.resize(60);
  model.resize(60);
  ExpectEntries(list, model, "shrunk behind the gap");
  list.MoveTailBy(30, 5);
  model.insert(model.begin() + 30, 5, 0);
  for (size_t i = 30; i < 35; ++i) list[i] = model[i] = 7;
  list.resize(80);
  model.resize(80, 0);
  for (size_t i = 65; i < 80; ++i) model[i] = list[i];  // what the room held before: not said
  ExpectEntries(list, model, "grown again with the gap inside");

  const size_t room = list.capacity();
  list.ClearToZeros();
  EXPECT_TRUE(list.empty());
  list.resize(room);
  EXPECT_EQ(list.capacity(), room);
  ExpectEntries(list, std::vector<int>(room, 0), "emptied to zeros and grown back");
}

// An empty list grows with its gap at its start, so the first edit near
// the top of a long page moves nothing: the entries it then holds read as
// those of a list grown with the gap at its end, zero or written.
TEST(GapList, AnEmptyListGrowsWithItsGapAtItsStart) {
  GapList<int> list;
  list.resize(1000);
  EXPECT_EQ(list.GapAt(), 0u);
  ExpectEntries(list, std::vector<int>(1000, 0), "grown from empty");
  std::vector<int> model;
  Numbered(list, model, 1000);
  list.MoveTailBy(3, 2);
  model.insert(model.begin() + 3, 2, 0);
  for (size_t i = 3; i < 5; ++i) list[i] = model[i] = -1;
  EXPECT_EQ(list.GapAt(), 5u);
  ExpectEntries(list, model, "an edit near the start");
  list.ClearToZeros();
  list.resize(600);
  EXPECT_EQ(list.GapAt(), 0u);
  ExpectEntries(list, std::vector<int>(600, 0), "emptied to zeros and grown from empty again");
}

// A copy reads as the list it was made from, which it leaves as it was.
TEST(GapList, ACopyReadsAsItsOriginal) {
  GapList<int> list;
  std::vector<int> model;
  Numbered(list, model, 500);
  list.MoveTailBy(200, -50);
  model.erase(model.begin() + 150, model.begin() + 200);
  const GapList<int> copy = list;
  ExpectEntries(copy, model, "the copy");
  ExpectEntries(list, model, "the original");
  GapList<int> moved = std::move(list);
  ExpectEntries(moved, model, "moved");
}

}  // namespace
