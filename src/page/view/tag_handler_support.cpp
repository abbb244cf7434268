// The stacks and shared steps of the tag handlers, and the br and p handlers.
#include "page/view/tag_handler_support.h"
#include "page/engine/render_mode.h"

#include <algorithm>
#include <cctype>

#include "page/engine/ascii_text.h"
#include "page/engine/paths.h"
#include "page/engine/tag_scanner.h"
#include "page/view/paint_pass.h"
#include "page/view/quorin_view.h"
#include "page/view/tag_maps.h"

// Keeps the walk state that opening tags change and end tags put back: inline styles, alignments
// and fonts, each on a stack held mostly in the page record. A push saves the state in force, so
// it has to come before the change, and the matching pop restores it. Depth fields, not vector
// sizes, say which entries are in use; the vectors only grow here. The inline style depth is a
// count, while the alignment and font depths are the index of the top entry. The br and p handlers
// at the end combine these stacks with the shared steps for line breaks, the caret bar and format
// marks.
std::string& FaceOverride(PageRecord& page) { return page.m_strFace; }

// A face in m_strFace wins over the page's default; PopFontState empties it, so a later call falls
// back to the default again.
void SelectProportionalFace(PageRecord& page) {
  page.m_strCreateFace = page.m_strFace.empty() ? page.m_strProportionalFace : page.m_strFace;
}

void SelectFixedFace(PageRecord& page) {
  page.m_strCreateFace = page.m_strFace.empty() ? page.m_strFixedFace : page.m_strFace;
}

namespace {

// Grows with 32 entries to spare: index 0 on an empty vector makes 32, index 32 makes 64. Entries
// above the depth in use keep old values, so readers must go by the depth.
template <typename T>
void EnsureSize(std::vector<T>& v, int index) {
  if (static_cast<int>(v.size()) <= index) v.resize(static_cast<size_t>(index) + 32);
}

bool TagBeforeCaret(const PageRecord& page) { return page.m_nPos < page.m_nCaret; }

// Shifts the entries above index down by one and leaves the vector's size alone; the caller lowers
// the depth. With depth 3 and index 1, {6, 0, 1} becomes {6, 1, 1}, whose last entry is then out
// of use.
void RemoveAt(std::vector<int>& v, int index, int depth) {
  for (int i = index; i + 1 < depth && i + 1 < static_cast<int>(v.size()); ++i) v[i] = v[i + 1];
}

}  // namespace

void PushInlineStyle(CQuorinView&, PageRecord& page, int code) {
  const int depth = page.m_nInlineStyleDepth;
  // Tags before the caret are mirrored into a second stack, which stops changing once the walk
  // reaches the caret and so keeps the styles open there.
  if (TagBeforeCaret(page)) {
    EnsureSize(page.m_CaretInlinePos, depth);
    EnsureSize(page.m_CaretInlineCode, depth);
    page.m_CaretInlinePos[depth] = page.m_nPos;
    page.m_CaretInlineCode[depth] = code;
    page.m_nCaretInlineDepth = depth + 1;
  }
  EnsureSize(page.m_InlineStylePos, depth);
  EnsureSize(page.m_InlineStyleCode, depth);
  page.m_InlineStylePos[depth] = page.m_nPos;
  page.m_InlineStyleCode[depth] = code;
  page.m_nInlineStyleDepth = depth + 1;
}

// Closes the innermost open style with this code, even when others were opened after it; a code
// that is not open changes nothing.
void PopInlineStyle(CQuorinView&, PageRecord& page, int code) {
  const int depth = page.m_nInlineStyleDepth;
  if (depth <= 0) return;
  if (page.m_InlineStyleCode[depth - 1] == code) {
    page.m_nInlineStyleDepth = depth - 1;
    if (TagBeforeCaret(page)) page.m_nCaretInlineDepth = depth - 1;
    return;
  }
  // Badly nested tags: with codes 6, 0, 1 open, closing 6 matches at k = 0 and leaves 0, 1 with
  // depth 2. The styles opened later stay open.
  for (int k = depth - 2; k >= 0; --k) {
    if (page.m_InlineStyleCode[k] != code) continue;
    if (TagBeforeCaret(page)) {
      RemoveAt(page.m_CaretInlinePos, k, depth);
      RemoveAt(page.m_CaretInlineCode, k, depth);
      page.m_nCaretInlineDepth = depth - 1;
    }
    RemoveAt(page.m_InlineStylePos, k, depth);
    RemoveAt(page.m_InlineStyleCode, k, depth);
    page.m_nInlineStyleDepth = depth - 1;
    return;
  }
}

void PushAlignment(CQuorinView&, PageRecord& page) {
  const int top = ++page.m_nAlignStackDepth;
  if (top >= static_cast<int>(page.m_AlignStack.size())) page.m_AlignStack.resize(static_cast<size_t>(top) + 32);
  // Alignment and source share one entry: the low two bits hold the alignment, the rest the
  // source. Alignment 2 with source 4 is stored as 6, and PopAlignment splits it again with 3 and
  // 0xFC, so a source must keep its low two bits clear.
  page.m_AlignStack[top] = (page.m_nAlign & 3) | page.m_nAlignSource;
}

void PopAlignment(CQuorinView&, PageRecord& page, plat::Dc&) {
  // The centre and right flags are not on the stack; they are cleared here and set again from the
  // restored alignment, so that the two agree.
  page.m_nStyleFlags &= ~(kStyleCenter | kStyleRight);
  if (page.m_nAlignStackDepth < 0) {
    page.m_nAlign = 0;
    return;
  }
  const int entry = page.m_AlignStack[page.m_nAlignStackDepth];
  page.m_nAlignSource = entry & 0xFC;
  page.m_nAlign = entry & 3;
  --page.m_nAlignStackDepth;
  if (page.m_nAlign == 2)
    page.m_nStyleFlags |= kStyleRight;
  else if (page.m_nAlign != 0)
    page.m_nStyleFlags |= kStyleCenter;
}

void PushFontState(CQuorinView& view, PageRecord& page) {
  const int top = ++page.m_nFontStackDepth;
  // The size of the colour stack stands for all the page's font stacks, so they must be resized
  // together.
  if (top >= static_cast<int>(page.m_FontStackColor.size())) {
    const size_t n = static_cast<size_t>(top) + 32;
    ForEachFontStack(page, [n](auto& stack) { stack.resize(n); });
  }
  // The selected fonts lie on a stack in the view's layout, apart from the page's, and need their
  // own size check.
  auto& fonts = view.m_Layout.m_FontStackFonts;
  if (top >= static_cast<int>(fonts.size())) fonts.resize(static_cast<size_t>(top) + 32);
  fonts[static_cast<size_t>(top)] = view.m_Layout.m_pStyleFont;
  page.m_FontStackColor[top] = static_cast<int>(page.m_crTextColor);
  page.m_FontStackHeight[top] = page.m_nFontHeight;
  page.m_FontStackSize[top] = page.m_nSizeBits & 7;
  page.m_FontStackCreateFace[top] = page.m_strCreateFace;
  page.m_FontStackColorText[top] = page.m_strColorText;
  page.m_FontStackWeight[top] = page.m_nFontWeight;
  page.m_FontStackItalic[top] = page.m_bItalic;
  page.m_FontStackStrikeOut[top] = page.m_bStrikeOut;
  page.m_FontStackUnderline[top] = page.m_bUnderline;
}


void PopFontState(CQuorinView& view, PageRecord& page, plat::Dc& dc) {
  const int top = page.m_nFontStackDepth;
  if (top < 0) return;
  page.m_bUnderline = page.m_FontStackUnderline[top];
  page.m_bStrikeOut = page.m_FontStackStrikeOut[top];
  page.m_bItalic = page.m_FontStackItalic[top];
  page.m_nFontWeight = page.m_FontStackWeight[top];
  page.m_strCreateFace = page.m_FontStackCreateFace[top];
  // The override is not on the stack. Left in place, it would win over the page's default at the
  // next face selection.
  page.m_strFace.clear();
  // The size index as SetFontSize keeps it; the height is the pushed one.
  page.m_nSizeBits = (page.m_nSizeBits & ~7) | (std::clamp(page.m_FontStackSize[top], 0, 6) & 7);
  page.m_nFontHeight = page.m_FontStackHeight[top];
  const auto& fonts = view.m_Layout.m_FontStackFonts;
  // Runs after the face, weight, height and styles are back in the page. A level the view's font
  // stack does not reach passes null instead of reading past its end.
  view.SelectStyleFont(page, dc, top < static_cast<int>(fonts.size()) ? fonts[static_cast<size_t>(top)] : nullptr);
  page.m_strColorText = page.m_FontStackColorText[top];
  const auto color = static_cast<plat::ColorRef>(page.m_FontStackColor[top]);
  page.m_crTextColor = color;
  page.m_nTextRed = plat::GetRValue(color), page.m_nTextGreen = plat::GetGValue(color);
  page.m_nTextBlue = plat::GetBValue(color);
  dc.SetTextColor(CurrentTextColor(page));
  // True when the tag's range overlaps the selection. The And field keeps the flags common to what
  // was selected, the Or field those found anywhere in it.
  if (page.m_nPos < page.m_nSelEnd && page.m_nCaret < page.m_nTagEnd) {
    page.m_nSelStyleAnd &= page.m_nStyleFlags;
    page.m_nSelStyleOr |= page.m_nStyleFlags;
  }
  // Entry 0 is never dropped: further end tags restore the base state again and the depth stays at
  // 0.
  if (top > 0) page.m_nFontStackDepth = top - 1;
}

void CloseInnermostInlineStyle(CQuorinView& view, PageRecord& page, plat::Dc& dc, const plat::Rect& clip,
                               const std::string&, int closing, const std::string& attrs) {
  if (page.m_nInlineStyleDepth <= 0) return;
  // Indexed by inline style code, so the order must match the codes the handlers push: code 6
  // gives "b". Code 3 has no tag, and the check below returns for it.
  static const char* const kTagOfCode[22] = {"i",   "u",   "s",    "",       "sub",   "sup",    "b",    "blink",
                                             "big", "cite", "dfn", "var",    "kbd",   "marquee", "small", "strong",
                                             "code", "em",  "tt",  "font",   "listing", "samp"};
  const int code = page.m_InlineStyleCode[page.m_nInlineStyleDepth - 1];
  if (code < 0 || code >= 22 || !*kTagOfCode[code]) return;
  // The own map holds every inline handler with its Navigator variant (s for
  // code 2 although Navigator does not lay s out).
  const auto& map = g_TagHandlerMap;
  auto it = map.find(kTagOfCode[code]);
  if (it == map.end() || !it->second.handler) {
    // A tag without a handler here still closes: drop its entry.
    PopInlineStyle(view, page, code);
    return;
  }
  (view.*(it->second.handler))(page, dc, clip, kTagOfCode[code], closing, attrs);
}

// For an end tag that does not match the innermost open style, closes that innermost one instead
// and returns true. With b and then i open, an end tag of b (ownCode 6) finds code 0 on top and
// runs the handler of i. False means the caller's own style is on top or the rule does not apply.
bool NavigatorEndTagRule(CQuorinView& view, PageRecord& page, plat::Dc& dc, const plat::Rect& clip,
                         const std::string& name, int closing, const std::string& attrs, int ownCode) {
  if (view.m_Display.m_nBrowserMode != kRenderNavigator || !closing || page.m_nInlineStyleDepth <= 0) return false;
  if (page.m_InlineStyleCode[page.m_nInlineStyleDepth - 1] == ownCode) return false;
  CloseInnermostInlineStyle(view, page, dc, clip, name, closing, attrs);
  return true;
}

std::string GetUrlFolder(const std::string& path) {
  // The separator is dropped: "pics/a.gif" gives "pics". A path without one, or with its only one
  // in front, as "/a.gif", gives an empty string.
  const size_t cut = path.find_last_of("/:\\");
  if (cut == std::string::npos || cut == 0) return {};
  return path.substr(0, cut);
}

void RememberReferencedFolder(CQuorinView& view, std::string_view path) {
  if (path.size() > 5 && StartsWithNoCase(path, "http:")) return;
  LinkFolders& known = view.m_Layout.m_LinkFolders;
  // Looked up by the path as written, so a path met before is not made absolute again.
  const std::string* found = known.Find(path);
  const std::string& folder =
      found ? *found : known.Add(path, GetUrlFolder(view.MakeAbsolutePathForPage(std::string(path))));
  auto& list = view.m_Layout.m_ReferencedFolders;
  if (std::find(list.begin(), list.end(), folder) == list.end()) list.push_back(folder);
}

// ---- Shared steps

void CaretMark(CQuorinView& view, PageRecord& page, plat::Dc& dc, bool exactlyAtCaret) {
  if (!page.m_bPaintPass || page.m_bCaretDrawn || page.m_nCaret < 0) return;
  // Without exactlyAtCaret, a tag at or past the caret takes the bar, which covers a caret that
  // lies before the tag.
  if (exactlyAtCaret ? page.m_nPos != page.m_nCaret : page.m_nPos < page.m_nCaret) return;
  PlaceCaretBar(view.m_Paint, view.m_Caret, page, dc, page.m_nLineHeight);
}

void EndLine(CQuorinView& view, PageRecord& page, plat::Dc& dc) { view.BreakLine(page, dc, 1, 0); }

void EndLineIfUsed(CQuorinView& view, PageRecord& page, plat::Dc& dc) {
  if (page.m_nX > page.m_nLineStartX) EndLine(view, page, dc);
}

void RestartLine(CQuorinView& view, PageRecord& page, plat::Dc& dc) { view.BreakLine(page, dc, 0, 0); }

// Ends the line if it holds something, then breaks once more for the gap. On an empty line behind
// a block tag it does nothing, so block tags in a row do not add up their gaps.
void ParagraphBreak(CQuorinView& view, PageRecord& page, plat::Dc& dc) {
  page.m_bBlockToken = 1;
  if (page.m_nX == page.m_nLineStartX && page.m_bPrevBlockToken) return;
  EndLineIfUsed(view, page, dc);
  EndLine(view, page, dc);
}

void PlacePenForAlignment(PageRecord& page) {
  if (!page.m_bPaintPass) {
    // The layout aligns a line once it ends: the line starts at the margin, with this alignment.
    page.m_nX = page.m_nLeftMargin;
    // Only a line that is still empty takes the new alignment; one already begun keeps its own.
    if (page.m_nLineMaxX <= page.m_nLineStartX) page.m_nLineAlign = page.m_nAlign;
    return;
  }
  // The paint walk places the pen from the line's measured m_nLineMaxX. With left margin 10, right
  // margin 500 and a line maximum of 300, a centred line starts at 110 and a right-aligned one at
  // 210.
  if (page.m_nAlign == 1)
    page.m_nX = page.m_nLeftMargin + (page.m_nRightMargin - page.m_nLineMaxX) / 2;
  else if (page.m_nAlign == 2)
    page.m_nX = page.m_nLeftMargin + page.m_nRightMargin - page.m_nLineMaxX;
  else
    page.m_nX = page.m_nLeftMargin;
}

void MovePenAfterIndent(PageRecord& page) {
  // A centred or right-aligned pen stays where it is once the left margin has reached the line's
  // maximum.
  if (page.m_nAlign == 0 || page.m_nLeftMargin < page.m_nLineMaxX) PlacePenForAlignment(page);
}

void FormatMark(CQuorinView& view, PageRecord& page, plat::Dc& dc, char letter) {
  if (!page.m_bPaintPass || !view.m_Display.m_bShowLineBreaks || view.m_Paint.m_bPrinting ||
      view.m_Browse.m_bBrowseMode)
    return;
  // A select shows its options in its box: what stands between its tags
  // is laid out out of sight, and its marks would land over the page below.
  if (page.m_bInSelect) return;
  int x = page.m_nX, y = 0;
  if (page.m_bInTextarea) {
    x += 4, y = page.m_nY + 4;
  } else if (page.m_nTableIndex < 0) {
    y = LineTextTop(page);
  } else {
    // No marks inside tables: in a cell, nor between cells or in a caption,
    // where the pen waits at the table's top and a mark would land over
    // its first row.
    return;
  }
  dc.SetTextColor(plat::RGB(0, 255, 255));
  // No terminating zero, so the length has to be passed along.
  const char text[1] = {letter};
  DrawPageText(view, page, dc, x, y, std::string_view(text, 1));
  DrawPageText(view, page, dc, x, y, "-");
  dc.SetTextColor(CurrentTextColor(page));
}

// ---- The simplest block handlers

void CQuorinView::HandleTagBr(PageRecord& page, plat::Dc& dc, const plat::Rect&, const std::string&, int closing,
                              const std::string& attrs) {
  if (closing) return;
  page.m_bLineBroken = 1;
  FormatMark(*this, page, dc, 'B');
  CaretMark(*this, page, dc, false);
  std::string clear;
  int bits = 0;
  if (FindListValue(attrs, "clear", clear)) {
    for (char& c : clear) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Bit 1 stands for left and bit 2 for right, so ALL is both, 3. Other values clear nothing.
    bits = clear == "LEFT" ? 1 : clear == "RIGHT" ? 2 : clear == "ALL" ? 3 : 0;
  }
  BreakLine(page, dc, 1, bits);
}

void CQuorinView::HandleTagP(PageRecord& page, plat::Dc& dc, const plat::Rect&, const std::string&, int closing,
                             const std::string& attrs) {
  page.m_bLineBroken = 1;
  page.m_bBlockToken = 1;
  if (!closing) {
    std::string align;
    if (FindListValue(attrs, "align", align)) {
      // Source 0 marks an alignment set by a p tag. Only one from another source is saved, so a
      // second p with align replaces the first and one pop is enough. With alignment 1 and source
      // 4 in force, a p aligned right pushes 5, and its end tag brings back 1 and 4.
      if (page.m_nAlignSource != 0) PushAlignment(*this, page);
      page.m_nAlignSource = 0;
      for (char& c : align) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      page.m_nStyleFlags &= ~(kStyleCenter | kStyleRight);
      if (align == "CENTER") {
        page.m_nAlign = 1, page.m_nStyleFlags |= kStyleCenter;
      } else if (align == "RIGHT") {
        page.m_nAlign = 2, page.m_nStyleFlags |= kStyleRight;
      } else {
        page.m_nAlign = 0;
      }
    } else if (page.m_nAlign != 0 && page.m_nAlignSource == 0) {
      PopAlignment(*this, page, dc);
    }
  }
  if (closing && page.m_nAlign != 0 && page.m_nAlignSource == 0) PopAlignment(*this, page, dc);
  if (page.m_nX == page.m_nLineStartX && page.m_bPrevBlockToken) {
    // The line is still empty where the paint walk aligns it: a paragraph
    // tag behind this one finds it so and breaks no line, as in the layout.
    PlacePenForAlignment(page);
    page.m_nLineStartX = page.m_nX;
    return;
  }
  // The marks use the pen's place on the current line, so they must be drawn before the breaks
  // below move it.
  FormatMark(*this, page, dc, 'P');
  CaretMark(*this, page, dc, closing != 0);
  EndLineIfUsed(*this, page, dc);
  EndLine(*this, page, dc);
}
