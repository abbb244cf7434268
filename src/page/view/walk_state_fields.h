#pragma once
// Every field of the layout walk's state, each classified once by what it
// holds. The walk after an edit compares its state with an earlier walk's
// at a resumable point through this classification, and moves what that
// walk made behind the point (and the points themselves) by the edit's
// deltas through the same one: a field is never compared one way and
// moved another.

#include <cstddef>
#include <iterator>
#include <tuple>
#include <utility>

#include "page/engine/page_record.h"

enum class FieldKind {
  kPlain,       // the same value in both walks
  kOffset,      // a byte offset of the text (-1: none)
  kY,           // a y of the page
  kToken,       // a token number (-1: none)
  kLine,        // a line number
  kTable,       // a table number (-1: none)
  kRunningMax,  // the largest value met since the walk's last point
  kCaret,       // recorded at the caret or over the selection: the walk's own
  kText,        // the text walked: the walk's own
};

// How many entries of a stack are in use (those above are written before
// they are read again); kWholeList: every entry counts.
constexpr int kWholeList = -1;
// A value read only while the walk is inside what set it (a form, a field):
// outside, it is what the last one left and is written before it is read.
constexpr int kDeadValue = -2;

// Inside a form field's text, a select or a textarea.
inline bool InField(const PageRecord& page) { return page.m_bFieldText || page.m_bInSelect || page.m_bInTextarea; }

// X(group, field, kind, live): the group of LayoutCheckpoint holding the
// field, and for lists the number of entries in use, read from the page
// record `P` (kDeadValue: not compared). Listed in the order of declaration: the layout check below
// fails the build when a field is added to one of the three structs and
// not here.
#define PV_PEN_FIELDS(X)                                                                                               \
  X(pen, m_pPageText, kText, 0) X(pen, m_nPageTextLength, kText, 0) X(pen, m_nToken, kToken, 0)                     \
  X(pen, m_nPos, kOffset, 0) X(pen, m_nTagEnd, kOffset, 0) X(pen, m_nX, kPlain, 0) X(pen, m_nY, kY, 0)              \
  X(pen, m_nMaxX, kRunningMax, 0) X(pen, m_nLineMaxX, kPlain, 0) X(pen, m_nLineTop, kPlain, 0)                      \
  X(pen, m_nLineBottom, kPlain, 0) X(pen, m_nSpaceWidth, kPlain, 0) X(pen, m_nLeftMargin, kPlain, 0)                \
  X(pen, m_nRightMargin, kPlain, 0) X(pen, m_nLineStartX, kPlain, 0) X(pen, m_nLeftFloatCount, kPlain, 0)           \
  X(pen, m_LeftFloatMargins, kPlain, P.m_nLeftFloatCount) X(pen, m_LeftFloatBottoms, kY, P.m_nLeftFloatCount)       \
  X(pen, m_nRightFloatCount, kPlain, 0) X(pen, m_RightFloatMargins, kPlain, P.m_nRightFloatCount)                   \
  X(pen, m_RightFloatBottoms, kY, P.m_nRightFloatCount) X(pen, m_nLineHeight, kPlain, 0)                            \
  X(pen, m_nAscent, kPlain, 0) X(pen, m_nAvgCharWidth, kPlain, 0) X(pen, m_bTextVisible, kPlain, 0)                 \
  X(pen, m_nHiddenTextDepth, kPlain, 0) X(pen, m_bRawText, kPlain, 0) X(pen, m_strAwaitedEndTag, kPlain, 0)         \
  X(pen, m_bWrap, kPlain, 0) X(pen, m_nFontHeight, kPlain, 0) X(pen, m_nFontWeight, kPlain, 0)                      \
  X(pen, m_nBaseFontSize, kPlain, 0) X(pen, m_bItalic, kPlain, 0) X(pen, m_bUnderline, kPlain, 0)                   \
  X(pen, m_bStrikeOut, kPlain, 0) X(pen, m_crTextColor, kPlain, 0) X(pen, m_strColorText, kPlain, 0)                \
  X(pen, m_strCreateFace, kPlain, 0) X(pen, m_strFace, kPlain, 0) X(pen, m_nStyleFlags, kPlain, 0)                  \
  X(pen, m_nSizeBits, kPlain, 0) X(pen, m_bPaintPass, kPlain, 0) X(pen, m_nAlign, kPlain, 0)                        \
  X(pen, m_nAlignSource, kPlain, 0) X(pen, m_bPrevBlockToken, kPlain, 0) X(pen, m_bBlockToken, kPlain, 0)           \
  X(pen, m_bNoBreak, kPlain, 0) X(pen, m_nLineFirstToken, kToken, 0) X(pen, m_nLineFirstTable, kTable, 0)           \
  X(pen, m_nLineAlign, kPlain, 0) X(pen, m_nLineAlignRight, kPlain, 0) X(pen, m_nWordToken, kToken, 0)              \
  X(pen, m_nWordX, kPlain, 0) X(pen, m_nWordLineMaxX, kPlain, 0) X(pen, m_nWordLineTop, kPlain, 0)                  \
  X(pen, m_nWordLineBottom, kPlain, 0) X(pen, m_ListCounterStack, kPlain, P.m_nListDepth)                           \
  X(pen, m_ListTypeStack, kPlain, P.m_nListDepth) X(pen, m_ListMarginStack, kPlain, P.m_nListDepth)                 \
  X(pen, m_ListYStack, kY, P.m_nListDepth) X(pen, m_nListDepth, kPlain, 0) X(pen, m_nListCounter, kPlain, 0)        \
  X(pen, m_nListType, kPlain, 0)

#define PV_TABLE_CURSOR_FIELDS(X)                                                                                      \
  X(table, m_nTableIndex, kTable, 0) X(table, m_nEnclosingTable, kTable, 0) X(table, m_nTablePos, kOffset, 0)       \
  X(table, m_nTableCount, kTable, 0) X(table, m_nRow, kPlain, 0) X(table, m_nColumn, kPlain, 0)                     \
  X(table, m_nRowspan, kPlain, 0) X(table, m_nColspan, kPlain, 0) X(table, m_bRowOpen, kPlain, 0)                   \
  X(table, m_bCellOpen, kPlain, 0) X(table, m_nTableBorder, kPlain, 0) X(table, m_bTableHasBorder, kPlain, 0)       \
  X(table, m_nTableCellSpacing, kPlain, 0) X(table, m_nTableCellPadding, kPlain, 0) X(table, m_nCellX, kPlain, 0)   \
  X(table, m_nRowY, kY, 0) X(table, m_nCellWidth, kPlain, 0) X(table, m_nCellHeight, kPlain, 0)                     \
  X(table, m_nCellWidestLine, kPlain, 0) X(table, m_nCellContentHeight, kPlain, 0)                                  \
  X(table, m_nCellWidestItem, kPlain, 0) X(table, m_nCellStartX, kPlain, 0) X(table, m_nCellStartY, kY, 0)          \
  X(table, m_nCellContentOffset, kPlain, 0) X(table, m_nCellVAlign, kPlain, 0) X(table, m_nCellAlign, kPlain, 0)    \
  X(table, m_bCaretInCell, kCaret, 0) X(table, m_nTableAtCaret, kCaret, 0) X(table, m_nCellAtCaretPos, kCaret, 0)   \
  X(table, m_TableColorTexts, kPlain, 0) X(table, m_strCaption, kPlain, 0) X(table, m_bCaptionBottom, kPlain, 0)    \
  X(table, m_bCollectCaption, kPlain, 0) X(table, m_bSpanMet, kPlain, 0) X(table, m_nColumnsMet, kPlain, 0)

#define PV_FONT_STACK_FIELDS(X)                                                                                        \
  X(fonts, m_FontStackCreateFace, kPlain, P.m_nFontStackDepth + 1)                                                  \
  X(fonts, m_FontStackSize, kPlain, P.m_nFontStackDepth + 1) X(fonts, m_FontStackWeight, kPlain, P.m_nFontStackDepth + 1) \
  X(fonts, m_FontStackHeight, kPlain, P.m_nFontStackDepth + 1)                                                      \
  X(fonts, m_FontStackItalic, kPlain, P.m_nFontStackDepth + 1)                                                      \
  X(fonts, m_FontStackStrikeOut, kPlain, P.m_nFontStackDepth + 1)                                                   \
  X(fonts, m_FontStackUnderline, kPlain, P.m_nFontStackDepth + 1)                                                   \
  X(fonts, m_FontStackColor, kPlain, P.m_nFontStackDepth + 1)                                                       \
  X(fonts, m_FontStackColorText, kPlain, P.m_nFontStackDepth + 1) X(fonts, m_nFontStackDepth, kPlain, 0)

// The page record's other fields a walk writes (the lists it appends to are
// WalkLists; the per-token and per-line lists follow below). The caret and
// selection end the walk is given are the walk's own (LayoutCheckpoint::caret).
#define PV_RECORD_FIELDS(X)                                                                                            \
  X(extra, m_nBgRed, kPlain, 0) X(extra, m_nBgGreen, kPlain, 0) X(extra, m_nBgBlue, kPlain, 0)                      \
  X(extra, m_nTextRed, kPlain, 0) X(extra, m_nTextGreen, kPlain, 0) X(extra, m_nTextBlue, kPlain, 0)                \
  X(extra, m_nBodyTextRed, kPlain, 0) X(extra, m_nBodyTextGreen, kPlain, 0) X(extra, m_nBodyTextBlue, kPlain, 0)    \
  X(extra, m_nLinkRed, kPlain, 0) X(extra, m_nLinkGreen, kPlain, 0) X(extra, m_nLinkBlue, kPlain, 0)                \
  X(extra, m_nVisitedRed, kPlain, 0) X(extra, m_nVisitedGreen, kPlain, 0) X(extra, m_nVisitedBlue, kPlain, 0)       \
  X(extra, m_nActiveRed, kPlain, 0) X(extra, m_nActiveGreen, kPlain, 0) X(extra, m_nActiveBlue, kPlain, 0)          \
  X(extra, m_nPageLeftMargin, kPlain, 0) X(extra, m_nPageRightMargin, kPlain, 0) X(extra, m_bInForm, kPlain, 0)     \
  X(extra, m_bFieldText, kPlain, 0) X(extra, m_bInTextarea, kPlain, 0) X(extra, m_bInSelect, kPlain, 0)             \
  X(extra, m_nLinkKindAtCaret, kCaret, 0) X(extra, m_strLinkAtCaret, kCaret, 0)                                     \
  X(extra, m_strLinkTargetAtCaret, kCaret, 0) X(extra, m_bInLinkAtCaret, kCaret, 0)                                 \
  X(extra, m_nLinkAtCaretStart, kCaret, 0) X(extra, m_nLinkAtCaretEnd, kCaret, 0)                                   \
  X(extra, m_strFixedFace, kPlain, 0) X(extra, m_strProportionalFace, kPlain, 0) X(extra, m_bListItemOpen, kPlain, 0) \
  X(extra, m_bCaretAfterTag, kCaret, 0) X(extra, m_bLineBroken, kPlain, 0) X(extra, m_bCaretDrawn, kCaret, 0)       \
  X(extra, m_nFormTop, kY, P.m_bInForm ? 0 : kDeadValue)                   \
  X(extra, m_nFormBottom, kY, P.m_bInForm ? 0 : kDeadValue) X(extra, m_nBlockquoteDepth, kPlain, 0)                \
  X(extra, m_nLine, kLine, 0) X(extra, m_nLineCount, kLine, 0) X(extra, m_nTokenCount, kToken, 0)                   \
  X(extra, m_bTagPlaced, kPlain, 0) X(extra, m_nFieldCols, kPlain, 0) X(extra, m_nFieldRows, kPlain, 0)             \
  X(extra, m_nFieldX, kPlain, 0) X(extra, m_FieldState, kPlain, InField(P) ? kWholeList : kDeadValue) X(extra, m_nFieldClipRight, kPlain, 0)           \
  X(extra, m_nFieldClipBottom, kY, InField(P) ? 0 : kDeadValue) X(extra, m_nFieldOption, kPlain, 0) X(extra, m_nFieldShownOption, kPlain, 0)  \
  X(extra, m_nHeadStart, kOffset, 0) X(extra, m_nHeadEnd, kOffset, 0) X(extra, m_nHtmlStart, kOffset, 0)            \
  X(extra, m_nHtmlEnd, kOffset, 0) X(extra, m_nTitleStart, kOffset, 0) X(extra, m_nTitleEnd, kOffset, 0)            \
  X(extra, m_nBodyStart, kOffset, 0) X(extra, m_nBodyEnd, kOffset, 0) X(extra, m_nBodyStartGt, kOffset, 0)          \
  X(extra, m_nBodyEndGt, kOffset, 0) X(extra, m_nNoframesStart, kOffset, 0) X(extra, m_nNoframesEnd, kOffset, 0)    \
  X(extra, m_nNoframesStartGt, kOffset, 0) X(extra, m_nNoframesEndGt, kOffset, 0) X(extra, m_strMapName, kPlain, 0) \
  X(extra, m_ImageMaps, kPlain, 0) X(extra, m_pReadMapAreas, kPlain, 0) X(extra, m_MapAreas, kCaret, 0) X(extra, m_AlignStack, kPlain, P.m_nAlignStackDepth + 1) \
  X(extra, m_nAlignStackDepth, kPlain, 0) X(extra, m_nSoundDevice, kPlain, 0) X(extra, m_FrameRects, kPlain, kWholeList)     \
  X(extra, m_bFramesetPage, kPlain, 0) X(extra, m_bAnimated, kPlain, 0) X(extra, m_nMarquee, kPlain, 0)             \
  X(extra, m_nMarqueeX, kPlain, 0) X(extra, m_nMarqueeY, kY, 0) X(extra, m_nAnim, kPlain, 0)                        \
  X(extra, m_rcArea, kPlain, kWholeList) X(extra, m_bRelayout, kPlain, 0) X(extra, m_nSolvedTablePos, kOffset, 0)            \
  X(extra, m_InlineStylePos, kOffset, P.m_nInlineStyleDepth)                                                        \
  X(extra, m_InlineStyleCode, kPlain, P.m_nInlineStyleDepth) X(extra, m_nInlineStyleDepth, kPlain, 0)               \
  X(extra, m_pBgRows, kPlain, 0) X(extra, m_nBgWidth, kPlain, 0) X(extra, m_nBgHeight, kPlain, 0)                   \
  X(extra, m_pBgImage, kPlain, 0) X(extra, m_strColorAtCaret, kCaret, 0) X(extra, m_strFaceAtCaret, kCaret, 0)      \
  X(extra, m_CaretInlinePos, kCaret, 0) X(extra, m_CaretInlineCode, kCaret, 0)                                      \
  X(extra, m_nCaretInlineDepth, kCaret, 0) X(extra, m_bCaretInListItem, kCaret, 0)                                  \
  X(extra, m_bCaretInOrderedList, kCaret, 0) X(extra, m_bCaretInBulletList, kCaret, 0)                              \
  X(extra, m_bCaretInDl, kCaret, 0) X(extra, m_bCaretInDd, kCaret, 0) X(extra, m_bCaretInForm, kCaret, 0)           \
  X(extra, m_bCaretInTextarea, kCaret, 0) X(extra, m_bCaretInFormField, kCaret, 0)                                  \
  X(extra, m_bCaretInSelect, kCaret, 0) X(extra, m_bItemIsInput, kCaret, 0) X(extra, m_nStyleAtCaret, kCaret, 0)    \
  X(extra, m_nSizeAtCaret, kCaret, 0) X(extra, m_nStyleAtSelEnd, kCaret, 0) X(extra, m_nSizeAtSelEnd, kCaret, 0)    \
  X(extra, m_nSelStyleAnd, kCaret, 0) X(extra, m_nSelStyleOr, kCaret, 0) X(extra, m_ptCaret, kCaret, 0)                                                 \
  X(extra, m_nCaretImageWidth, kCaret, 0) X(extra, m_nCaretImageHeight, kCaret, 0) X(extra, m_ptSelEnd, kCaret, 0)  \
  X(extra, m_rcCaret, kCaret, 0) X(extra, m_SelImageBox, kCaret, 0) X(extra, m_pEditedArea, kPlain, 0)              \
  X(extra, m_strSelImageMap, kCaret, 0) X(extra, m_strItemMenuText, kCaret, 0)                                      \
  X(extra, m_strParentMenuText, kCaret, 0) X(extra, m_strPropertiesTitle, kCaret, 0)                                \
  X(extra, m_ElementChain, kCaret, 0) X(extra, m_nElementChainDepth, kCaret, 0) X(extra, m_TableState, kPlain, 0)   \
  X(extra, CellOccupancyMap, kPlain, 0)

// All of them.
#define PV_WALK_STATE_FIELDS(X) \
  PV_PEN_FIELDS(X) PV_TABLE_CURSOR_FIELDS(X) PV_FONT_STACK_FIELDS(X) PV_RECORD_FIELDS(X)

// The per-token and per-line lists: X(list, kind). A token's y, line and
// top move only where the token was given a place (its y above 0): they are
// moved together, apart from this list (MovePlaces).
#define PV_TOKEN_LISTS(X)                                                                                              \
  X(m_TokenStart, kOffset) X(m_TokenEnd, kOffset) X(m_TokenX, kPlain) X(m_TokenY, kPlain) X(m_TokenWidth, kPlain)   \
  X(m_TokenHeight, kPlain) X(m_TokenLine, kPlain) X(m_TokenTop, kPlain) X(m_TokenBoxHeight, kPlain)                 \
  X(m_TokenStyle, kPlain) X(m_TokenLook, kPlain)
// A line's top and bottom are relative to its baseline.
#define PV_LINE_LISTS(X) X(m_LineY, kY) X(m_LineRight, kPlain) X(m_LineTop, kPlain) X(m_LineBottom, kPlain)

// The kind of every list of WalkLists, in the order of its groups. A list
// of records names the kind of the one member that is not plain:
// m_ImagePlaces its token, m_MapEnds its end offset, m_TableLineStart its
// first token and first table (kToken stands for both).
inline constexpr FieldKind kInPageOrderKinds[] = {
    FieldKind::kToken /*m_ImagePlaces*/, FieldKind::kOffset /*m_MapEnds*/, FieldKind::kOffset /*m_SoundPos*/,
    FieldKind::kPlain /*m_SoundFiles*/,  FieldKind::kPlain /*m_SoundLoops*/, FieldKind::kPlain /*m_AnimTime*/,
    FieldKind::kPlain /*m_AnimFrame*/,   FieldKind::kPlain /*m_AnimCounter*/, FieldKind::kPlain /*m_FrameX*/,
    FieldKind::kY /*m_FrameY*/,          FieldKind::kPlain /*m_FrameWidth*/, FieldKind::kPlain /*m_FrameHeight*/,
    FieldKind::kPlain /*m_FrameMarginWidth*/, FieldKind::kPlain /*m_FrameMarginHeight*/,
    FieldKind::kPlain /*m_FrameSrc*/,    FieldKind::kPlain /*m_FrameName*/};
inline constexpr FieldKind kByTableKinds[] = {
    FieldKind::kPlain /*m_TableX*/,         FieldKind::kY /*m_TableY*/,
    FieldKind::kPlain /*m_TableWidth*/,     FieldKind::kPlain /*m_TableHeight*/,
    FieldKind::kPlain /*m_TableLeftMargin*/, FieldKind::kPlain /*m_TableRightMargin*/,
    FieldKind::kOffset /*m_TableEndPos*/,   FieldKind::kPlain /*m_TableAlign*/,
    FieldKind::kPlain /*m_TableCaptionBottom*/, FieldKind::kPlain /*m_TableLineMaxX*/,
    FieldKind::kPlain /*m_TableLineTop*/,   FieldKind::kPlain /*m_TableLineBottom*/,
    FieldKind::kToken /*m_TableFirstToken*/, FieldKind::kToken /*m_TableEndToken*/,
    FieldKind::kTable /*m_TableParent*/,    FieldKind::kTable /*m_TableLastNested*/,
    FieldKind::kToken /*m_TableLineStart*/, FieldKind::kPlain /*m_TableCaptions*/,
    FieldKind::kPlain /*m_TableSpanNeeds*/, FieldKind::kPlain /*m_TableColumnWidths*/,
    FieldKind::kPlain /*m_TableRowHeights*/, FieldKind::kPlain /*m_TableMinWidths*/,
    FieldKind::kPlain /*m_TableFixedWidths*/, FieldKind::kPlain /*m_TableCells: their maps move by their tables' shifts*/};
static_assert(std::size(kInPageOrderKinds) ==
              std::tuple_size_v<decltype(std::declval<WalkLists&>().InPageOrder())>);
static_assert(std::size(kByTableKinds) == std::tuple_size_v<decltype(std::declval<WalkLists&>().ByTable())>);

namespace walk_fields {
// The end of a struct laid out with the listed members in order: equal to
// its size only while every member is listed.
constexpr size_t Next(size_t end, size_t size, size_t align) { return (end + align - 1) / align * align + size; }
template <class S>
constexpr size_t Padded(size_t end) {
  return (end + alignof(S) - 1) / alignof(S) * alignof(S);
}
#define PV_FIELD_END(group, f, kind, live) , sizeof(S::f), alignof(decltype(S::f))
template <class S, class... N>
constexpr size_t LaidOut(int, N... sizesAndAligns) {
  const size_t values[] = {static_cast<size_t>(sizesAndAligns)...};
  size_t end = 0;
  for (size_t i = 0; i + 1 < std::size(values); i += 2) end = Next(end, values[i], values[i + 1]);
  return Padded<S>(end);
}
}  // namespace walk_fields

#define PV_STRUCT_IS_LISTED(Struct, LIST)                                                                           \
  static_assert([] {                                                                                               \
    using S = Struct;                                                                                              \
    return walk_fields::LaidOut<S>(0 LIST(PV_FIELD_END));                                                          \
  }() == sizeof(Struct), #Struct " has a field its walk state list does not classify")
