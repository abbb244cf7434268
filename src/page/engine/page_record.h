#pragma once
// The flat layout model of one page: what the layout pass writes and the
// paint pass, hit testing, caret movement and the commands read back. Every
// position, coordinate and size is a 32-bit int; per-token, per-line,
// per-table and per-frame values are vectors indexed by that number.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "page/engine/cell_line_map.h"
#include "page/engine/gap_list.h"

namespace plat {
class Font;
}
struct ImageCacheEntry;   // an image of the page (image handling)
using RowBuffer = unsigned char**;  // pixel rows of an image (as the image files declare it)
struct SavedLayoutState;  // the layout state saved per table (layout snapshots)
struct FrameScrollBar;    // the scroll bar control of a frame pane (frames)

// The page record's pen, line, font and mode fields: what going back to an
// earlier point of the walk gives back (a nobr run that moves to the next
// line, a table level laid out again), so that a snapshot is one struct copy.
struct PenState {
  // Text, layout cursor and pen
  const char* m_pPageText = nullptr;
  int m_nPageTextLength = 0;
  int m_nToken = 0, m_nPos = 0, m_nTagEnd = 0, m_nX = 0, m_nY = 0, m_nMaxX = 0;
  // Current line and margins
  int m_nLineMaxX = 0, m_nLineTop = 0, m_nLineBottom = 0, m_nSpaceWidth = 0;
  int m_nLeftMargin = 0, m_nRightMargin = 0, m_nLineStartX = 0;
  int m_nLeftFloatCount = 0;
  std::vector<int> m_LeftFloatMargins, m_LeftFloatBottoms;
  int m_nRightFloatCount = 0;
  std::vector<int> m_RightFloatMargins, m_RightFloatBottoms;
  // Current font metrics, modes and font
  int m_nLineHeight = 0, m_nAscent = 0, m_nAvgCharWidth = 0;
  int m_bTextVisible = 0, m_nHiddenTextDepth = 0, m_bRawText = 0;
  std::string m_strAwaitedEndTag;
  int m_bWrap = 0;
  int m_nFontHeight = 0, m_nFontWeight = 0, m_nBaseFontSize = 0;
  int m_bItalic = 0, m_bUnderline = 0, m_bStrikeOut = 0;
  unsigned m_crTextColor = 0;  // plat::ColorRef
  std::string m_strColorText, m_strCreateFace, m_strFace;
  int m_nStyleFlags = 0, m_nSizeBits = 0;
  // Pass, alignment and block state
  int m_bPaintPass = 0, m_nAlign = 0, m_nAlignSource = 0, m_bPrevBlockToken = 0, m_bBlockToken = 0, m_bNoBreak = 0;
  // The line being laid out: its first token and the number of the first
  // table started on it, and its alignment with the right edge it is aligned
  // against (taken where the line starts, as the line is placed once its
  // width is known).
  int m_nLineFirstToken = 0, m_nLineFirstTable = 0, m_nLineAlign = 0, m_nLineAlignRight = 0;
  // The word being laid out: text runs joined by tags without white space
  // between them break only together. Its first token (-1: none on this
  // line) and the line as it stood before the word.
  int m_nWordToken = -1, m_nWordX = 0, m_nWordLineMaxX = 0, m_nWordLineTop = 0, m_nWordLineBottom = 0;
  // Lists
  std::vector<int> m_ListCounterStack, m_ListTypeStack, m_ListMarginStack, m_ListYStack;
  int m_nListDepth = 0, m_nListCounter = 0, m_nListType = 0;
  bool operator==(const PenState&) const = default;
};

// The open table's running state: what a nested table's end, a restart or a
// table level gives back, as one struct copy.
struct TableCursor {
  int m_nTableIndex = 0, m_nEnclosingTable = 0, m_nTablePos = 0, m_nTableCount = 0;
  int m_nRow = 0, m_nColumn = 0, m_nRowspan = 0, m_nColspan = 0, m_bRowOpen = 0, m_bCellOpen = 0;
  int m_nTableBorder = 0, m_bTableHasBorder = 0, m_nTableCellSpacing = 0, m_nTableCellPadding = 0;
  int m_nCellX = 0, m_nRowY = 0, m_nCellWidth = 0, m_nCellHeight = 0;
  int m_nCellWidestLine = 0, m_nCellContentHeight = 0, m_nCellWidestItem = 0;
  int m_nCellStartX = 0, m_nCellStartY = 0, m_nCellContentOffset = 0, m_nCellVAlign = 0, m_nCellAlign = 0;
  int m_bCaretInCell = 0, m_nTableAtCaret = 0, m_nCellAtCaretPos = 0;
  std::string m_TableColorTexts[7];
  // The caption of the open table, collected as words while it is laid out.
  std::string m_strCaption;
  int m_bCaptionBottom = 0, m_bCollectCaption = 0;
  // A cell of the open table's run spanned rows or columns: only then may a
  // position of it be covered (a covering cell comes before what it covers).
  int m_bSpanMet = 0;
  // The columns the cells of the open table's run reached so far (the end of
  // the widest row): what content met between rows spreads over. The column
  // lists hold the previous run's columns too, so they cannot tell.
  int m_nColumnsMet = 0;
  bool operator==(const TableCursor&) const = default;
};

// The font stacks: what each open font-changing tag gives back at its end,
// one entry per open tag, m_nFontStackDepth the top.
struct FontStacks {
  std::vector<std::string> m_FontStackCreateFace;
  std::vector<int> m_FontStackSize, m_FontStackWeight, m_FontStackHeight, m_FontStackItalic,
      m_FontStackStrikeOut, m_FontStackUnderline, m_FontStackColor;
  std::vector<std::string> m_FontStackColorText;
  int m_nFontStackDepth = 0;
  bool operator==(const FontStacks&) const = default;
};

// Calls fn(a's stack, b's stack) for each stack of two FontStacks; with one,
// fn(stack) for each.
template <class A, class B, class Fn>
void ForEachFontStack(A& a, B& b, Fn fn) {
  fn(a.m_FontStackCreateFace, b.m_FontStackCreateFace), fn(a.m_FontStackSize, b.m_FontStackSize);
  fn(a.m_FontStackWeight, b.m_FontStackWeight), fn(a.m_FontStackHeight, b.m_FontStackHeight);
  fn(a.m_FontStackItalic, b.m_FontStackItalic), fn(a.m_FontStackStrikeOut, b.m_FontStackStrikeOut);
  fn(a.m_FontStackUnderline, b.m_FontStackUnderline), fn(a.m_FontStackColor, b.m_FontStackColor);
  fn(a.m_FontStackColorText, b.m_FontStackColorText);
}
template <class Fn>
void ForEachFontStack(FontStacks& stacks, Fn fn) {
  ForEachFontStack(stacks, stacks, [&](auto& stack, auto&) { fn(stack); });
}

// Every list the layout walk appends to or fills by table number as it goes.
// A layout starts by cutting them all back to nothing, and a walk going on
// from a resumable point cuts them back to where they stood there, both
// through one function (CutWalkLists): a list kept here is covered by both.
// Each one is named in one of the three groups below, by how it is cut back;
// the size check after the struct fails while one is missing.
struct WalkLists {
  // Every image the layout placed: its token, its box's margins inside the
  // token, its size and the map it names in usemap (if it has the attribute).
  // The selected image's box is read from here whenever a selection lands
  // on an image.
  struct ImagePlace {
    int token, hspace, vspace, width, height, usesMap;
    std::string map;
    bool operator==(const ImagePlace&) const = default;
  };
  std::vector<ImagePlace> m_ImagePlaces;
  // Every named map's end tag the layout met: the map's name and the offset
  // of its end tag (where new areas of a selected image's map go).
  std::vector<std::pair<std::string, int>> m_MapEnds;
  // Background sounds: each tag's offset; the file and loop count of each with a source.
  std::vector<int> m_SoundPos;
  std::vector<std::string> m_SoundFiles;
  std::vector<int> m_SoundLoops;
  // Animated images, in page order.
  std::vector<int> m_AnimTime, m_AnimFrame, m_AnimCounter;
  // Frames, in page order.
  std::vector<int> m_FrameX, m_FrameY, m_FrameWidth, m_FrameHeight, m_FrameMarginWidth, m_FrameMarginHeight;
  std::vector<std::string> m_FrameSrc, m_FrameName;

  // By table number.
  std::vector<int> m_TableX, m_TableY, m_TableWidth, m_TableHeight, m_TableLeftMargin, m_TableRightMargin,
      m_TableEndPos, m_TableAlign, m_TableCaptionBottom, m_TableLineMaxX, m_TableLineTop, m_TableLineBottom;
  // Per table: its tokens (from behind its start tag to its end, exclusive),
  // the table it is nested in (-1 none), the last table nested in it, and
  // the cells of its last run.
  std::vector<int> m_TableFirstToken, m_TableEndToken, m_TableParent, m_TableLastNested;
  // The line the table stands on, as it started (PenState::m_nLineFirstToken and the three after it).
  std::vector<std::array<int, 4>> m_TableLineStart;
  std::vector<std::string> m_TableCaptions;
  std::vector<std::map<int, int>> m_TableSpanNeeds;
  // Their entries cut back are kept for their room (LayoutCaches::m_TableListSpares).
  std::vector<std::vector<int>> m_TableColumnWidths, m_TableRowHeights, m_TableMinWidths, m_TableFixedWidths;
  std::vector<std::vector<CellLineMap*>> m_TableCells;

  // Named anchors: offset by name.
  std::unordered_map<std::string, int> m_Anchors;

  // Appended in page order: cut back to their lengths.
  auto InPageOrder() {
    return std::tie(m_ImagePlaces, m_MapEnds, m_SoundPos, m_SoundFiles, m_SoundLoops, m_AnimTime, m_AnimFrame,
                    m_AnimCounter, m_FrameX, m_FrameY, m_FrameWidth, m_FrameHeight, m_FrameMarginWidth,
                    m_FrameMarginHeight, m_FrameSrc, m_FrameName);
  }
  // By table number: cut back to the number of tables (the last four keep
  // what they cut for a later table's room).
  auto ByTable() {
    return std::tie(m_TableX, m_TableY, m_TableWidth, m_TableHeight, m_TableLeftMargin, m_TableRightMargin,
                    m_TableEndPos, m_TableAlign, m_TableCaptionBottom, m_TableLineMaxX, m_TableLineTop,
                    m_TableLineBottom, m_TableFirstToken, m_TableEndToken, m_TableParent, m_TableLastNested,
                    m_TableLineStart, m_TableCaptions, m_TableSpanNeeds, m_TableColumnWidths, m_TableRowHeights,
                    m_TableMinWidths, m_TableFixedWidths, m_TableCells);
  }
  // By offset: cut back to the entries before it.
  auto ByOffset() { return std::tie(m_Anchors); }
};

template <class... T>
constexpr size_t SizeOfAll(std::tuple<T&...>*) {
  return (sizeof(T) + ...);
}
static_assert(sizeof(WalkLists) == SizeOfAll(static_cast<decltype(std::declval<WalkLists&>().InPageOrder())*>(nullptr)) +
                                       SizeOfAll(static_cast<decltype(std::declval<WalkLists&>().ByTable())*>(nullptr)) +
                                       SizeOfAll(static_cast<decltype(std::declval<WalkLists&>().ByOffset())*>(nullptr)),
              "every list of WalkLists is named in one of its groups");

// The pen, the open table's cursor, the font stacks and the walk's lists are
// held as the structs above (their fields keep their names on the record).
struct PageRecord : PenState, TableCursor, FontStacks, WalkLists {
  // Identity
  int m_nFrameIndex = 0;
  // A frame's sub-page: the page holding that frame, and the file or address
  // its text came from, without any "#fragment" (null and empty on the
  // view's main page). Together they are the chain of pages framing it.
  PageRecord* m_pFramingPage = nullptr;
  std::string m_strFrameSource;

  // Colours
  // Grey, each component, until a body tag gives the page its own colour.
  static constexpr int kDefaultBackground = 192;
  int m_nBgRed = kDefaultBackground, m_nBgGreen = kDefaultBackground, m_nBgBlue = kDefaultBackground;
  int m_nTextRed = 0, m_nTextGreen = 0, m_nTextBlue = 0;
  int m_nBodyTextRed = 0, m_nBodyTextGreen = 0, m_nBodyTextBlue = 0;
  int m_nLinkRed = 0, m_nLinkGreen = 0, m_nLinkBlue = 0;
  int m_nVisitedRed = 0, m_nVisitedGreen = 0, m_nVisitedBlue = 0;
  int m_nActiveRed = 0, m_nActiveGreen = 0, m_nActiveBlue = 0;

  // Page margins
  int m_nPageLeftMargin = 0, m_nPageRightMargin = 0;
  int m_rcClient[4] = {};

  // Form and link modes
  int m_bInForm = 0, m_bFieldText = 0, m_bInTextarea = 0, m_bInSelect = 0;
  int m_nLinkKindAtCaret = 0;
  std::string m_strLinkAtCaret, m_strLinkTargetAtCaret;
  int m_bInLinkAtCaret = 0, m_nLinkAtCaretStart = 0, m_nLinkAtCaretEnd = 0;

  // Faces and block state
  std::string m_strFixedFace, m_strProportionalFace;
  int m_bListItemOpen = 0;
  int m_bCaretAfterTag = 0, m_bLineBroken = 0, m_bCaretDrawn = 0;
  int m_nFormTop = 0, m_nFormBottom = 0;
  int m_nBlockquoteDepth = 0;
  int m_rcClip[4] = {}, m_rcUpdate[4] = {};
  std::shared_ptr<plat::Font> m_Font, m_pOldFont;

  // Character metrics, per text offset (an edit moves them with their bytes).
  GapList<int> m_CharWidths, m_CharHeights;

  // Tokens
  std::vector<int> m_TokenStart, m_TokenEnd, m_TokenX, m_TokenY, m_TokenWidth, m_TokenHeight,
      m_TokenLine, m_TokenTop, m_TokenBoxHeight, m_TokenStyle;
  // How the token is drawn beside its place: a number the view gives each
  // font, colour and form frame the walk met a token with (equal numbers,
  // equal looks, from one layout of a view to the next).
  std::vector<int> m_TokenLook;
  // Entries every token array holds (GrowTokenArrays; 0 once any of them is emptied).
  int m_nTokenRoom = 0;
  int m_nLine = 0, m_nLineCount = 0, m_nTokenCount = 0;
  // Tokens of the line being laid out whose box stands on the line: their
  // tops relative to the line's baseline (or, for boxes hung from the
  // line's bottom, to that bottom); the line's end turns them into
  // m_TokenTop, and a text run's height into the line's height.
  // A float stands at the line's top when that is above `top` (then moved by `extra`).
  enum LineBoxKind { kTextBox = 0, kObjectBox = 1, kBottomBox = 2, kFloatBox = 3 };
  struct LineBox {
    int token, top, kind, extra;
  };
  std::vector<LineBox> m_LineBoxes;
  // The current token's place was recorded before its tag's handler ran
  // (what the handler opens starts behind it).
  int m_bTagPlaced = 0;

  // Lines
  std::vector<int> m_LineY, m_LineRight, m_LineTop, m_LineBottom;

  // Table layout (the per-table lists are WalkLists)
  std::unordered_map<long long, std::shared_ptr<CellLineMap>> CellRecordMap;
  // Per table met by the layout: the stamp its current cell maps carry, how
  // many carry it, and how far the edits since its layout moved what they
  // recorded. A table laid out afresh takes a new stamp (its older maps read
  // as stale); a table an edit leaves keeps its stamp and its maps untouched.
  struct TableCellMaps {
    int stamp = 0;  // 0: none given yet
    int maps = 0;
    CellMapShift shift;
  };
  std::vector<TableCellMaps> m_TableCellMaps;
  // The last stamp given.
  int m_nCellMapGeneration = 0;
  // Where the layout found each table's cells in CellRecordMap, in the order
  // the table's run asked for them: a table laid out again asks for the same
  // cells in the same order and finds each without a search of the map.
  // They point into the map they were taken from (m_pCellMapHintsOf) only.
  struct CellMapHint {
    long long key = -1;
    std::shared_ptr<CellLineMap>* slot = nullptr;
  };
  std::vector<std::vector<CellMapHint>> m_CellMapHints;
  const void* m_pCellMapHintsOf = nullptr;
  std::vector<int> m_SavedEnclosingIndex, m_SavedRow,
      m_SavedColumn, m_SavedStartPos, m_SavedCellX, m_SavedRowY, m_SavedWidestLine,
      m_SavedContentHeight, m_SavedCellWidth, m_SavedCellHeight, m_SavedColspan, m_SavedVAlign,
      m_SavedCellAlign, m_SavedContentOffset;
  std::vector<std::string> m_SavedColorTexts1, m_SavedColorTexts2, m_SavedColorTexts3,
      m_SavedColorTexts4, m_SavedColorTexts5, m_SavedColorTexts6, m_SavedColorTexts7;
  std::vector<int> m_SavedBorder, m_SavedHasBorder, m_SavedCellSpacing, m_SavedCellPadding;
  struct TableState {
    std::vector<int>* columnWidths = nullptr;
    std::map<int, int>* spanNeeds = nullptr;
    std::vector<int>* rowHeights = nullptr;
    std::vector<int>* minWidths = nullptr;
    std::vector<int>* fixedWidths = nullptr;
    CellLineMap* cellLines = nullptr;
    // Tables open beyond the nesting bound, laid out as plain content of the
    // innermost table within it.
    int flatTables = 0;
    bool operator==(const TableState&) const = default;
  } m_TableState;
  std::unordered_map<long long, int> CellOccupancyMap;
  int m_nFieldCols = 0, m_nFieldRows = 0, m_nFieldX = 0;
  int m_FieldState[4] = {};
  int m_nFieldClipRight = 0, m_nFieldClipBottom = 0;
  // The open select's options: the number of the current one (-1 before the
  // first) and the one a drop-down list shows (the selected one, else the first).
  int m_nFieldOption = -1, m_nFieldShownOption = 0;

  // Document structure offsets (-1 none)
  int m_nHeadStart = 0, m_nHeadEnd = 0, m_nHtmlStart = 0, m_nHtmlEnd = 0, m_nTitleStart = 0, m_nTitleEnd = 0;
  int m_nBodyStart = 0, m_nBodyEnd = 0, m_nBodyStartGt = 0, m_nBodyEndGt = 0;
  int m_nNoframesStart = 0, m_nNoframesEnd = 0, m_nNoframesStartGt = 0, m_nNoframesEndGt = 0;

  // Image maps: map name to its area descriptors
  std::map<std::string, std::vector<std::string>> m_ImageMaps;
  std::string m_strMapName;
  std::vector<std::string>* m_pReadMapAreas = nullptr;
  std::map<std::string, int> m_MapAreas;

  // Alignment stack (the font stacks are FontStacks)
  std::vector<int> m_AlignStack;
  int m_nAlignStackDepth = 0;

  // Background sounds (their lists are WalkLists)
  int m_nSoundDevice = 0;

  // Frames
  std::vector<int> m_FrameRects;
  int m_bFramesetPage = 0, m_bAnimated = 0;
  std::vector<std::shared_ptr<FrameScrollBar>> m_FrameScrollBars;
  std::vector<int> m_FrameScrollPos;
  int m_nFrameCount = 0, m_nHitFrame = 0;

  // Marquees and animated images
  std::vector<int> m_MarqueeWidth, m_MarqueeHeight, m_MarqueeTextWidth, m_MarqueeOffset, m_MarqueeStep,
      m_MarqueeBehavior, m_MarqueeTime, m_MarqueeDelay, m_MarqueeLoops, m_MarqueeHspace, m_MarqueeVspace;
  int m_nMarquee = 0, m_nMarqueeX = 0, m_nMarqueeY = 0;
  int m_nAnim = 0;
  int m_rcArea[4] = {};
  int m_bRelayout = 0, m_nSolvedTablePos = 0;

  // Inline styles and background image
  std::vector<int> m_InlineStylePos, m_InlineStyleCode;
  int m_nInlineStyleDepth = 0;
  const RowBuffer* m_pBgRows = nullptr;
  int m_nBgWidth = 0, m_nBgHeight = 0;
  ImageCacheEntry* m_pBgImage = nullptr;

  // Table-level store: the layout state saved at each open table's start
  // tag, indexed by nesting depth (filled and read by the snapshot code).
  std::vector<std::shared_ptr<SavedLayoutState>> m_TableLevelStore;

  // Caret, selection and editing state
  std::string m_strColorAtCaret, m_strFaceAtCaret;
  std::vector<int> m_CaretInlinePos, m_CaretInlineCode;
  int m_nCaretInlineDepth = 0;
  int m_bCaretInListItem = 0, m_bCaretInOrderedList = 0, m_bCaretInBulletList = 0;
  int m_bCaretInDl = 0, m_bCaretInDd = 0, m_bCaretInForm = 0, m_bCaretInTextarea = 0;
  int m_bCaretInFormField = 0, m_bCaretInSelect = 0, m_bItemIsInput = 0;
  int m_nStyleAtCaret = 0, m_nSizeAtCaret = 0, m_nStyleAtSelEnd = 0, m_nSizeAtSelEnd = 0;
  int m_nSelStyleAnd = 0, m_nSelStyleOr = 0;
  int m_nCaret = 0, m_nSelEnd = 0, m_nHitPos = 0;
  // Where the caret and the selection end stand on the page (the caret at a
  // selected image: its top-left corner, with the image's size), placed from
  // the layout whenever it or the caret changes; painting only reads them.
  int m_ptCaret[2] = {};
  int m_nCaretImageWidth = 0, m_nCaretImageHeight = 0;
  int m_ptSelEnd[2] = {};
  int m_rcCaret[4] = {};
  int m_nGoalX = 0;
  int m_rcPage[4] = {};
  int m_bActiveEndIsStart = 0;
  char* m_pOwnText = nullptr;
  int m_nOwnTextLength = 0;
  int m_bScrollToCaret = 0, m_nResizeCorner = 0;
  // The selected image (x, y, width, height; width 0: none), placed with the
  // caret from the layout; kept apart from the caret rectangle, which also
  // serves the 2-pixel drop caret.
  int m_SelImageBox[4] = {};
  int m_rcResize[4] = {};
  int m_bAddCircleArea = 0, m_bAddPolygonArea = 0, m_bAddPolyPoint = 0, m_bAddRectArea = 0, m_bDeletePolyPoint = 0;
  int m_bDragMove = 0, m_nRectEdit = 0, m_nCircleEdit = 0, m_nPolyEdit = 0;
  int m_rcHotspot[4] = {};
  int m_ptLastDrag[2] = {};
  std::string m_strHotspotHref;
  std::vector<int> m_PolyX, m_PolyY;
  const std::vector<std::string>* m_pEditedArea = nullptr;
  std::string m_strSelImageMap, m_strItemMenuText, m_strParentMenuText, m_strPropertiesTitle;
  int m_ptScrollOrigin[2] = {};
  int m_nSelHotspot = 0;
  std::vector<std::unique_ptr<PageRecord>> m_SubPages;
  std::vector<int> m_ElementChain;
  int m_nElementChainDepth = 0;

  PageRecord();
  PageRecord& operator=(PageRecord&&);
  ~PageRecord();
  PageRecord(const PageRecord&) = delete;
  PageRecord& operator=(const PageRecord&) = delete;
};

// A cell map of table `table` as the page stands now.
inline PlacedCell PlacedCellOf(const PageRecord& page, int table, const CellLineMap* map) {
  const bool listed = table >= 0 && static_cast<size_t>(table) < page.m_TableCellMaps.size();
  return {map, listed ? page.m_TableCellMaps[static_cast<size_t>(table)].shift : CellMapShift{}};
}

// Starting values of a new or reused page record.
void SetPageDefaults(PageRecord& page);

// Makes `page` what a new record with SetPageDefaults is, but keeps the room
// of the arrays every layout grows again (tokens, lines, character metrics,
// the stacks, the lists by table number), emptied as a new record's are:
// growing them again costs more than laying out a short page. For a view
// that shows page after page, and for a frameset's records taken again for
// later frames.
void ResetPageKeepingRoom(PageRecord& page);

// The token and line arrays grow 1024 entries at a time: called with the
// index about to be written, they make sure it exists.
void GrowTokenArraysTo(PageRecord& page, int index);
// Takes at once the room GrowTokenArraysTo would reach, step by step, to hold
// token `index`, so that a long page's first walk copies no array.
void ReserveTokenArrays(PageRecord& page, int index);
inline void GrowTokenArrays(PageRecord& page, int index) {
  // Called for every token of every layout: the arrays are checked only once they may be too short.
  if (index >= page.m_nTokenRoom) GrowTokenArraysTo(page, index);
}
void GrowLineArrays(PageRecord& page, int index);
// Grows the per-byte character metrics to hold a text of `length` bytes.
inline void GrowCharMetrics(PageRecord& page, int length) {
  if (static_cast<int>(page.m_CharWidths.size()) >= length) return;
  page.m_CharWidths.resize(static_cast<size_t>(length));
  page.m_CharHeights.resize(static_cast<size_t>(length));
}

// The program-wide record holding the layout state saved at the start of a nobr run.
PageRecord& StyleSavePage();

// For the element property dialogs: the label of their Parent button (empty:
// no Parent button) and the result of the last one (1028: its Parent button).
extern std::string g_ParentButtonText;
extern int g_LastDialogResult;
