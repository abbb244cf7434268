/*
 * Checks a page record from first use to reuse: SetPageDefaults gives it its starting state, the
 * two grow functions enlarge its parallel arrays to cover an index, and ResetPageKeepingRoom
 * empties it for another page while its memory stays. The tests first fill fields with other
 * values, so that a function that skipped one would be caught. A record must have its defaults set
 * before its arrays are grown.
 */
#include <gtest/gtest.h>

#include "page/engine/page_record.h"

namespace {

TEST(PageRecord, Defaults) {
  PageRecord page;
  page.m_nCaret = 5;
  page.m_TokenStart.assign(10, 1);
  page.m_LineY.assign(10, 1);
  page.m_bAddRectArea = 1;
  page.m_strCaption = "c";
  SetPageDefaults(page);
  EXPECT_EQ(page.m_nCaret, -1);
  EXPECT_EQ(page.m_nSelEnd, -1);
  EXPECT_EQ(page.m_nFrameIndex, -1);
  EXPECT_EQ(page.m_nHitFrame, -1);
  EXPECT_EQ(page.m_nElementChainDepth, 0);
  // The chain has a fixed length of 1000 zeros and is not emptied; its depth is kept in a field of
  // its own.
  EXPECT_EQ(page.m_ElementChain, std::vector<int>(1000, 0));
  EXPECT_TRUE(page.m_TokenStart.empty());
  EXPECT_TRUE(page.m_LineY.empty());
  EXPECT_EQ(page.m_bAddRectArea, 0);
  EXPECT_TRUE(page.m_strCaption.empty());
  EXPECT_EQ(page.m_pOwnText, nullptr);
  EXPECT_EQ(page.m_pEditedArea, nullptr);
}

TEST(PageRecord, ArraysGrowFromSmallRoomByDoubling) {
  PageRecord page;
  SetPageDefaults(page);
  struct Step {
    bool tokens;  // else the line arrays
    int index;
    size_t tokenRoom, lineRoom;
  };
  // Room starts at 64 and doubles until the index fits below it: index 63 keeps 64, index 64 needs
  // 128, and index 1500 takes the line arrays from nothing to 2048 in one call. Token and line
  // arrays grow apart from each other.
  const Step steps[] = {
      {true, 0, 64, 0},      {true, 63, 64, 0},    {true, 64, 128, 0},
      {true, 1000, 1024, 0}, {true, 1024, 2048, 0}, {false, 1500, 2048, 2048},
      {false, 0, 2048, 2048},  // never shrinks
      {true, 10, 2048, 2048},
  };
  for (const Step& s : steps) {
    if (s.tokens) GrowTokenArrays(page, s.index);
    else GrowLineArrays(page, s.index);
    for (const std::vector<int>* a : {&page.m_TokenStart, &page.m_TokenEnd, &page.m_TokenX, &page.m_TokenY,
                                      &page.m_TokenWidth, &page.m_TokenHeight, &page.m_TokenLine, &page.m_TokenTop,
                                      &page.m_TokenBoxHeight, &page.m_TokenStyle, &page.m_TokenLook})
      EXPECT_EQ(a->size(), s.tokenRoom) << "token index " << s.index;
    // The field must match the arrays' size, as all token arrays share this one count.
    EXPECT_EQ(page.m_nTokenRoom, static_cast<int>(s.tokenRoom));
    for (const std::vector<int>* a : {&page.m_LineY, &page.m_LineRight, &page.m_LineTop, &page.m_LineBottom})
      EXPECT_EQ(a->size(), s.lineRoom) << "line index " << s.index;
  }
  // What a growth adds reads as zero.
  EXPECT_EQ(page.m_TokenX[2047], 0);
  EXPECT_EQ(page.m_LineBottom[2047], 0);
}

// A record reset keeping its room reads as a new one: every field at its
// start, every list empty (no entry of the last page read again), and the
// arrays grow back into the room they had.
TEST(PageRecord, ResetKeepingRoomReadsAsANewRecord) {
  PageRecord page;
  SetPageDefaults(page);
  GrowTokenArrays(page, 300);
  GrowLineArrays(page, 70);
  page.m_TokenX[5] = 7;
  page.m_LineY[3] = 8;
  page.m_TableX.assign(40, 3);
  page.m_TableCaptions.assign(3, "caption");
  page.m_TableColumnWidths.assign(2, {1, 2, 3});
  page.m_FontStackColor.assign(32, 9);
  page.m_FontStackCreateFace.assign(32, "Arial");
  page.m_LineBoxes.push_back({1, 2, PageRecord::kTextBox, 0});
  page.m_ElementChain[10] = 5;
  page.m_nCaret = 4, page.m_nTableCount = 3, page.m_nX = 12, page.m_nFontStackDepth = 2;
  page.m_strCaption = "x";
  // The addresses are kept to compare after the arrays grow back: the same address shows that the
  // old memory was used again.
  const int* tokenRoom = page.m_TokenX.data();
  const int* tableRoom = page.m_TableX.data();

  ResetPageKeepingRoom(page);
  PageRecord made;
  SetPageDefaults(made);
  // Each base part is compared whole with that of a fresh record, so a field left over from the
  // last page shows up here.
  EXPECT_EQ(static_cast<PenState&>(page), static_cast<PenState&>(made));
  EXPECT_EQ(static_cast<TableCursor&>(page), static_cast<TableCursor&>(made));
  EXPECT_EQ(static_cast<FontStacks&>(page), static_cast<FontStacks&>(made));
  EXPECT_EQ(page.m_nCaret, -1);
  // The count drops to zero with the arrays' sizes, though the vectors keep their capacity.
  EXPECT_EQ(page.m_nTokenRoom, 0);
  EXPECT_EQ(page.m_ElementChain, made.m_ElementChain);
  for (const std::vector<int>* a : {&page.m_TokenX, &page.m_LineY, &page.m_TableX, &page.m_AlignStack})
    EXPECT_TRUE(a->empty());
  EXPECT_TRUE(page.m_TableCaptions.empty());
  EXPECT_TRUE(page.m_TableColumnWidths.empty());
  EXPECT_TRUE(page.m_LineBoxes.empty());

  GrowTokenArrays(page, 300);
  EXPECT_EQ(page.m_TokenX.data(), tokenRoom);
  // This entry held 7 before the reset. It reads zero because the array was emptied and then
  // grown, which writes its entries anew.
  EXPECT_EQ(page.m_TokenX[5], 0);
  page.m_TableX.resize(40);
  EXPECT_EQ(page.m_TableX.data(), tableRoom);
}

TEST(PageRecord, SubPagesAreOwned) {
  PageRecord page;
  page.m_SubPages.push_back(std::make_unique<PageRecord>());
  // A sub page is a record of its own and needs its own defaults; the parent's unique_ptr frees
  // it.
  SetPageDefaults(*page.m_SubPages[0]);
  page.m_SubPages[0]->m_nFrameIndex = 0;
  EXPECT_EQ(page.m_SubPages[0]->m_nCaret, -1);
  EXPECT_EQ(StyleSavePage().m_pPageText, nullptr);
}

}  // namespace
