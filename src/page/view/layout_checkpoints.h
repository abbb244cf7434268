#pragma once
// Resumable points of the layout walk. The walk of the page view's own page
// records, every few kilobytes, its whole state at a line start outside
// every table, float, list, form field, nobr run and raw-text element. After
// an edit the walk starts again from the last such point before the first
// changed byte instead of from the top: the per-token, per-line and
// per-table results before that point are the same for the old and the new
// text, so they are kept, and everything from there on is laid out again.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "page/engine/page_record.h"
#include "page/view/walk_lists.h"
#include "platform/gdi/geometry.h"

// The page record's fields a walk writes besides its pen, table cursor and
// font stacks, each copied as it stands at the point. X(field).
#define PV_CHECKPOINT_FIELDS(X)                                                                                    \
  X(m_nBgRed) X(m_nBgGreen) X(m_nBgBlue) X(m_nTextRed) X(m_nTextGreen) X(m_nTextBlue) X(m_nBodyTextRed)           \
  X(m_nBodyTextGreen) X(m_nBodyTextBlue) X(m_nLinkRed) X(m_nLinkGreen) X(m_nLinkBlue) X(m_nVisitedRed)              \
  X(m_nVisitedGreen) X(m_nVisitedBlue) X(m_nActiveRed) X(m_nActiveGreen) X(m_nActiveBlue) X(m_nPageLeftMargin)      \
  X(m_nPageRightMargin) X(m_bInForm) X(m_bFieldText) X(m_bInTextarea) X(m_bInSelect) X(m_nLinkKindAtCaret)          \
  X(m_strLinkAtCaret) X(m_strLinkTargetAtCaret) X(m_bInLinkAtCaret) X(m_nLinkAtCaretStart) X(m_nLinkAtCaretEnd)     \
  X(m_strFixedFace) X(m_strProportionalFace) X(m_bListItemOpen) X(m_bCaretAfterTag) X(m_bLineBroken)                \
  X(m_bCaretDrawn) X(m_nFormTop) X(m_nFormBottom) X(m_nBlockquoteDepth) X(m_nLine) X(m_nLineCount)                 \
  X(m_nTokenCount) X(m_bTagPlaced)                                                                                 \
  X(m_nFieldCols) X(m_nFieldRows) X(m_nFieldX) X(m_FieldState) X(m_nFieldClipRight) X(m_nFieldClipBottom)           \
  X(m_nFieldOption) X(m_nFieldShownOption) X(m_nHeadStart) X(m_nHeadEnd) X(m_nHtmlStart) X(m_nHtmlEnd)              \
  X(m_nTitleStart) X(m_nTitleEnd) X(m_nBodyStart) X(m_nBodyEnd) X(m_nBodyStartGt) X(m_nBodyEndGt)                   \
  X(m_nNoframesStart) X(m_nNoframesEnd) X(m_nNoframesStartGt) X(m_nNoframesEndGt) X(m_strMapName) X(m_ImageMaps)    \
  X(m_MapAreas) X(m_AlignStack) X(m_nAlignStackDepth) X(m_nSoundDevice) X(m_FrameRects) X(m_bFramesetPage)         \
  X(m_bAnimated) X(m_nMarquee) X(m_nMarqueeX) X(m_nMarqueeY) X(m_nAnim) X(m_rcArea) X(m_bRelayout)                  \
  X(m_nSolvedTablePos) X(m_InlineStylePos) X(m_InlineStyleCode) X(m_nInlineStyleDepth) X(m_pBgRows)                \
  X(m_nBgWidth) X(m_nBgHeight) X(m_pBgImage) X(m_strColorAtCaret) X(m_strFaceAtCaret) X(m_CaretInlinePos)           \
  X(m_CaretInlineCode) X(m_nCaretInlineDepth) X(m_bCaretInListItem) X(m_bCaretInOrderedList)                        \
  X(m_bCaretInBulletList) X(m_bCaretInDl) X(m_bCaretInDd) X(m_bCaretInForm) X(m_bCaretInTextarea)                   \
  X(m_bCaretInFormField) X(m_bCaretInSelect) X(m_bItemIsInput) X(m_nStyleAtCaret) X(m_nSizeAtCaret)                 \
  X(m_nStyleAtSelEnd) X(m_nSizeAtSelEnd) X(m_nSelStyleAnd) X(m_nSelStyleOr) X(m_ptCaret) X(m_nCaretImageWidth)      \
  X(m_nCaretImageHeight) X(m_ptSelEnd) X(m_rcCaret) X(m_SelImageBox) X(m_pEditedArea) X(m_strSelImageMap)           \
  X(m_strItemMenuText) X(m_strParentMenuText) X(m_strPropertiesTitle) X(m_ElementChain) X(m_nElementChainDepth)     \
  X(m_TableState) X(CellOccupancyMap)

template <class T>
struct CheckpointField {
  using type = T;
};
template <class T, size_t N>
struct CheckpointField<T[N]> {
  using type = std::array<T, N>;
};

// One resumable point: the walk's whole state where a token starts.
struct LayoutCheckpoint {
  PenState pen;
  TableCursor table;
  FontStacks fonts;
#define PV_CHECKPOINT_MEMBER(f) CheckpointField<decltype(PageRecord::f)>::type f;
  PV_CHECKPOINT_FIELDS(PV_CHECKPOINT_MEMBER)
#undef PV_CHECKPOINT_MEMBER
  // The x of the tokens already on the line (its alignment moves them at its end).
  std::vector<int> lineTokenX;
  // Where the walk stood in the lists it appends to.
  WalkListMarks lists;
  std::string lastTagName;
  const int* charWidths = nullptr;
  // The caret and selection end the walk saw: no caret-dependent record was
  // made before the point while both stand behind it.
  int caret = -1, selEnd = -1;
  // The furthest byte the walk had read: an edit at or before it may change what came before.
  int readEnd = 0;
};

// The points of the last layout of the view's page, with what that layout
// depended on besides the text.
struct LayoutCheckpointStore {
  std::vector<LayoutCheckpoint> points;
  std::string text;  // the text they were recorded over
  plat::Rect client{};
  std::array<int, 4> display{};  // rendering mode, frames shown, line breaks shown, browse mode
  bool valid = false;
  // Set while a walk of the view's page may add points.
  bool recording = false;
  int nextPos = 0;
  int readEnd = 0;
  int resumes = 0;
  bool enabled = true;
  void Clear() {
    points.clear(), valid = false, recording = false;
  }
};

// Bytes of text between two points.
constexpr int kCheckpointSpacing = 2048;
