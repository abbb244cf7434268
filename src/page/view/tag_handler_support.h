#pragma once
// What every tag handler relies on: the stacks that carry state from a start
// tag to its end tag (font state, alignment, inline styles) and the shared
// steps handlers repeat (caret mark, line ends, paragraph breaks, alignment).

#include <string>
#include <string_view>

#include "page/engine/page_record.h"
#include "page/view/font_cache.h"
#include "platform/gdi/dc.h"

class CQuorinView;
struct PageRecord;

// The code of each inline tag whose start and end pair up.
enum InlineStyleCode {
  kInlineI = 0, kInlineU = 1, kInlineS = 2, kInlineSub = 4, kInlineSup = 5, kInlineB = 6, kInlineBlink = 7,
  kInlineBig = 8, kInlineCite = 9, kInlineDfn = 10, kInlineVar = 11, kInlineKbd = 12, kInlineMarquee = 13,
  kInlineSmall = 14, kInlineStrong = 15, kInlineCode = 16, kInlineEm = 17, kInlineTt = 18, kInlineFont = 19,
  kInlineListing = 20, kInlineSamp = 21
};

void SelectProportionalFace(PageRecord& page);
void SelectFixedFace(PageRecord& page);
// The face override of the current font element (empty: none).
std::string& FaceOverride(PageRecord& page);

void PushInlineStyle(CQuorinView& view, PageRecord& page, int code);
void PopInlineStyle(CQuorinView& view, PageRecord& page, int code);
void PushAlignment(CQuorinView& view, PageRecord& page);
void PopAlignment(CQuorinView& view, PageRecord& page, plat::Dc& dc);
void PushFontState(CQuorinView& view, PageRecord& page);
void PopFontState(CQuorinView& view, PageRecord& page, plat::Dc& dc);
// Closes the innermost open inline tag as if its own end tag had come.
void CloseInnermostInlineStyle(CQuorinView& view, PageRecord& page, plat::Dc& dc, const plat::Rect& clip,
                               const std::string& name, int closing, const std::string& attrs);

// The part of a path before its last '/', ':' or '\'.
std::string GetUrlFolder(const std::string& path);
void RememberReferencedFolder(CQuorinView& view, std::string_view path);

// The token is laid out inside a table cell (its contents are drawn moved
// down by the cell offset).
inline bool InTableCell(const PageRecord& page) { return page.m_nTableIndex >= 0 && page.m_bCellOpen; }

// The pen's line: its baseline (m_nY less the line's extent above the
// baseline, m_nLineTop, which is 0 or negative), and the top of a box of the
// current font standing on it; CellTextTop moves that top by the cell's
// vertical offset inside a table cell.
inline int LineBaseline(const PageRecord& page) { return page.m_nY - page.m_nLineTop; }
inline int LineTextTop(const PageRecord& page) { return LineBaseline(page) - page.m_nAscent; }
// Paint walk, where a line starts outside table cells: takes the line the
// layout recorded at the pen's y (its extent above and below the baseline,
// its right end), placed for the alignment; the pen's x.
int StartRecordedLine(PageRecord& page);
inline int CellTextTop(const PageRecord& page) {
  return LineTextTop(page) + (InTableCell(page) ? page.m_nCellContentOffset : 0);
}

// Link text is drawn in the link colour: text with the link flag whose
// underline is the link's own.
inline bool IsLinkText(const PageRecord& page) { return (page.m_nStyleFlags & kStyleLink) && page.m_bUnderline; }
// The colour text is drawn in after a style change: the link colour for link text.
inline plat::ColorRef CurrentTextColor(const PageRecord& page) {
  if (IsLinkText(page)) return plat::RGB(page.m_nLinkRed, page.m_nLinkGreen, page.m_nLinkBlue);
  return page.m_crTextColor;
}

// ---- Shared steps
void CaretMark(CQuorinView& view, PageRecord& page, plat::Dc& dc, bool exactlyAtCaret);
void EndLine(CQuorinView& view, PageRecord& page, plat::Dc& dc);
void EndLineIfUsed(CQuorinView& view, PageRecord& page, plat::Dc& dc);
void RestartLine(CQuorinView& view, PageRecord& page, plat::Dc& dc);
void ParagraphBreak(CQuorinView& view, PageRecord& page, plat::Dc& dc);
void PlacePenForAlignment(PageRecord& page);
void MovePenAfterIndent(PageRecord& page);
void FormatMark(CQuorinView& view, PageRecord& page, plat::Dc& dc, char letter);
// Navigator rule: an end tag closes the innermost open inline tag when that
// has another code. True when it did (the handler then does nothing else).
bool NavigatorEndTagRule(CQuorinView& view, PageRecord& page, plat::Dc& dc, const plat::Rect& clip,
                         const std::string& name, int closing, const std::string& attrs, int ownCode);
