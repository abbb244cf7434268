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
  EXPECT_EQ(page.m_ElementChain, std::vector<int>(1000, 0));
  EXPECT_TRUE(page.m_TokenStart.empty());
  EXPECT_TRUE(page.m_LineY.empty());
  EXPECT_EQ(page.m_bAddRectArea, 0);
  EXPECT_TRUE(page.m_strCaption.empty());
  EXPECT_EQ(page.m_pOwnText, nullptr);
  EXPECT_EQ(page.m_pEditedArea, nullptr);
}

TEST(PageRecord, ArraysGrowInSteps) {
  PageRecord page;
  SetPageDefaults(page);
  GrowTokenArrays(page, 0);
  EXPECT_EQ(page.m_TokenStart.size(), 1024u);
  EXPECT_EQ(page.m_TokenStyle.size(), 1024u);
  GrowTokenArrays(page, 1023);
  EXPECT_EQ(page.m_TokenEnd.size(), 1024u);
  GrowTokenArrays(page, 1024);
  EXPECT_EQ(page.m_TokenX.size(), 2048u);
  GrowLineArrays(page, 1500);
  EXPECT_EQ(page.m_LineBottom.size(), 2048u);
  GrowTokenArrays(page, 10);  // never shrinks
  EXPECT_EQ(page.m_TokenY.size(), 2048u);
}

TEST(PageRecord, SubPagesAreOwned) {
  PageRecord page;
  page.m_SubPages.push_back(std::make_unique<PageRecord>());
  SetPageDefaults(*page.m_SubPages[0]);
  page.m_SubPages[0]->m_nFrameIndex = 0;
  EXPECT_EQ(page.m_SubPages[0]->m_nCaret, -1);
  EXPECT_EQ(StyleSavePage().m_pPageText, nullptr);
}

}  // namespace
