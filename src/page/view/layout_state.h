#pragma once
// Snapshots of the layout state: the nobr run that must move to the next
// line, and each table level that may be laid out again from its start.

#include <memory>
#include <string>
#include <vector>

#include "page/engine/page_record.h"
#include "page/view/table_layout.h"

// The page record's pen, line, font and mode fields that a table level
// saves (the same names as in the page record; see CopyPenState).
struct PenState {
  char* m_pPageText = nullptr;
  int m_nPageTextLength = 0, m_nToken = 0, m_nPos = 0, m_nTagEnd = 0, m_nX = 0, m_nY = 0, m_nMaxX = 0;
  int m_nLineMaxX = 0, m_nLineTop = 0, m_nLineBottom = 0, m_nSpaceWidth = 0, m_nLeftMargin = 0, m_nRightMargin = 0;
  int m_nLineStartX = 0, m_nLeftFloatCount = 0, m_nRightFloatCount = 0;
  std::vector<int> m_LeftFloatMargins, m_LeftFloatBottoms, m_RightFloatMargins, m_RightFloatBottoms;
  int m_nLineHeight = 0, m_nAscent = 0, m_nAvgCharWidth = 0, m_bTextVisible = 0, m_nHiddenTextDepth = 0, m_bWrap = 0;
  int m_nFontHeight = 0, m_nFontWeight = 0, m_nBaseFontSize = 0, m_bItalic = 0, m_bUnderline = 0, m_bStrikeOut = 0;
  int m_bPaintPass = 0, m_nAlign = 0, m_bPrevBlockToken = 0, m_bBlockToken = 0, m_bNoBreak = 0;
  std::string m_strCreateFace, m_strFace;
  int m_nListDepth = 0, m_nListCounter = 0, m_nListType = 0;
  std::vector<int> m_ListCounterStack, m_ListTypeStack, m_ListMarginStack, m_ListYStack;
  int m_nStyleFlags = 0, m_nSizeBits = 0;
  unsigned m_crTextColor = 0;
  int m_bRawText = 0;
  std::string m_strAwaitedEndTag, m_strColorText;
  int m_nAlignSource = 0;
};

// The layout state a table's start tag saves. The per-token and per-line
// arrays are only appended to after the save, so the snapshot keeps their
// counts and a restore truncates back to them instead of copying them.
struct SavedLayoutState {
  // Kept in both passes.
  int textRed = 0, textGreen = 0, textBlue = 0;
  int styleFlags = 0, sizeBits = 0, align = 0, weight = 400;
  // Layout pass only.
  bool hasLayout = false;
  PenState pen;
  int restartMarker = -1;
  int token = 0, tokenCount = 0, line = 0, lineCount = 0;
  int fontStackDepth = 0;
  std::vector<int> fontColor, fontHeight, fontSize, fontWeight, fontItalic, fontStrike, fontUnderline;
  std::vector<std::string> fontFace, fontColorText;
  int elementChainDepth = 0;
  size_t anchorNames = 0, referencedFolders = 0;
  // Per-layout lists built by counting tags: a table laid out again must not count its contents twice.
  int marquee = -1, anim = -1;
  size_t sounds = 0;
  // The open table's running state at the save (kept in both passes: a
  // table's end gives its enclosing table's state back from here).
  TableCursor table;
  // The style a cell of this table started with (Internet Explorer mode).
  int cellTextColor = 0, cellStyleFlags = 0, cellSizeBits = 0;
};

// Copies the scalar state that a going-back must restore: cursor, pen, line
// extents, margins, floats, metrics, visibility, wrap and font attributes,
// pass and alignment, the token flags, the faces and the list nesting.
void CopyPenState(const PageRecord& from, PageRecord& to);
