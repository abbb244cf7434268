// List tags: indents, bullets and numbers, the per-level stacks that let
// lists of every kind nest, and the list context at the caret.
#include <algorithm>
#include <climits>

#include "page/engine/element_chain.h"
#include "page/engine/render_mode.h"
#include "page/view/font_cache.h"
#include "page/view/handlers_common.h"
#include "page/view/paint_pass.h"
#include "page/view/quorin_view.h"
#include "page/view/tag_handler_support.h"

using handlers::Attr;

namespace {

// The values are ranges that other code tests: bullets are 0 to 2, number styles start at 100, and
// a definition list is -1. A new bullet type must therefore stay below kTypeDecimal and a new
// number style at or above it.
constexpr int kTypeDecimal = 100, kTypeUpperAlpha = 101, kTypeLowerAlpha = 102, kTypeUpperRoman = 103,
              kTypeLowerRoman = 104, kTypeDefinition = -1;
// A numbered item's tag, which has no style bits of its own, keeps the low
// bits of the number it draws above where a text token's style bits go.
constexpr int kItemNumberShift = 16, kItemNumberBits = 0x7FFF;

// Makes v[index] valid for a non-negative index. The 32 spare slots save a resize at each deeper
// level: an empty vector asked for index 0 grows to 32 entries and next grows at index 32, to 64.
template <typename T>
void EnsureLevel(std::vector<T>& v, int index) {
  if (static_cast<int>(v.size()) <= index) v.resize(static_cast<size_t>(index) + 32);
}

// Opens a list level: the enclosing list's counter and type and this list's
// item margin and top y are kept at the old depth.
int OpenLevel(PageRecord& page) {
  // The depth before the increment is the new level's slot, so the innermost open list is found at
  // m_nListDepth - 1.
  const int old = page.m_nListDepth++;
  EnsureLevel(page.m_ListCounterStack, old);
  EnsureLevel(page.m_ListTypeStack, old);
  EnsureLevel(page.m_ListMarginStack, old);
  EnsureLevel(page.m_ListYStack, old);
  page.m_ListCounterStack[old] = page.m_nListCounter;
  page.m_ListTypeStack[old] = page.m_nListType;
  // Callers that indent the whole list must do so before this call. HandleTagDt and HandleTagDd
  // later compute their margins from the value saved here.
  page.m_ListMarginStack[old] = page.m_nLeftMargin;
  return old;
}

// Closes a list level, giving back the enclosing list's counter and type.
void CloseLevel(PageRecord& page) {
  // A stray end tag with no open list leaves the state alone. The left margin is not restored
  // here; each caller adjusts it itself.
  if (page.m_nListDepth <= 0) return;
  const int level = page.m_nListDepth - 1;
  page.m_nListCounter = page.m_ListCounterStack[level];
  page.m_nListType = page.m_ListTypeStack[level];
  page.m_nListDepth = level;
}

int BulletTypeForDepth(int depth) { return depth == 0 ? 0 : depth == 1 ? 1 : 2; }

// Needs the slot that OpenLevel has sized. With the pen at y 100 and a line height of 18, an
// outermost list gets 94 and a nested one 99.
void SetLevelTop(PageRecord& page, int level) {
  page.m_ListYStack[level] = level == 0 ? page.m_nY - page.m_nLineHeight / 3 : page.m_nY - 1;
}

// Navigator's type keywords: bullets compared without regard to case, the
// number styles exactly. -2 for anything else.
int TypeKeyword(const std::string& value, bool bullets, bool numbers) {
  // The upper-case copy serves the bullet words only; "A" and "a" are different number styles, so
  // those compare the raw value.
  const std::string v = handlers::Upper(value);
  if (bullets) {
    if (v == "DISC") return 0;
    if (v == "CIRCLE") return 1;
    if (v == "SQUARE") return 2;
  }
  if (numbers) {
    if (value == "1") return kTypeDecimal;
    if (value == "A") return kTypeUpperAlpha;
    if (value == "a") return kTypeLowerAlpha;
    if (value == "I") return kTypeUpperRoman;
    if (value == "i") return kTypeLowerRoman;
  }
  // Not -1, because that is kTypeDefinition.
  return -2;
}

// The empty line around an outermost ordered list in Internet Explorer mode
// is d/10 pixels lower than a full line.
void ExplorerListLine(CQuorinView& view, PageRecord& page, int d, bool ordered) {
  if (!ordered || !handlers::IsExplorerMode(view)) return;
  // Sets the extent of the line that the caller's next EndLine closes. With a line height of 20,
  // an ascent of 16 and d at 40, the line runs from -16 to 0, so it is 16 pixels high instead of
  // 20.
  page.m_nLineTop = -page.m_nAscent;
  page.m_nLineBottom = page.m_nLineHeight - d / 10 - page.m_nAscent;
}

// Settles the lines and the margin first, then opens the level, then reads the attributes. An
// outermost list gets an empty line before it unless the pen is at the line start right after a
// block token; a nested one only ends a line that already has content.
void BulletOrNumberedListStart(CQuorinView& view, PageRecord& page, plat::Dc& dc, const std::string& attrs,
                               bool ordered) {
  const int d = ScalePixels(view.m_Paint, 40, dc);
  bool ended = false;
  if (page.m_nListDepth == 0) {
    page.m_bBlockToken = 1;
    if (!(page.m_nX == page.m_nLineStartX && page.m_bPrevBlockToken)) {
      EndLineIfUsed(view, page, dc);
      // Changed only after the line in use has ended, so the text before the list keeps the old
      // margin.
      page.m_nLeftMargin += d;
      ExplorerListLine(view, page, d, ordered);
      EndLine(view, page, dc);  // the empty line already has the new margin
      ended = true;
    }
  } else if (page.m_nX > page.m_nLineStartX) {
    page.m_nLeftMargin += d;
    EndLine(view, page, dc);
    ended = true;
  }
  // No line was ended above, so the current, still empty line has to take up the new margin.
  if (!ended) {
    page.m_nLeftMargin += d;
    RestartLine(view, page, dc);
  }
  // Must follow the indent, since it records m_nLeftMargin as this list's item margin, and must
  // precede the new counter and type, since it saves the enclosing list's.
  const int old = OpenLevel(page);
  page.m_bListItemOpen = 0;
  page.m_nListCounter = 1;
  page.m_nListType = ordered ? kTypeDecimal : BulletTypeForDepth(old);
  std::string value;
  if (ordered) {
    if (Attr(attrs, "type", value)) {
      // An unknown type on an ordered list falls back to decimal, while on a bullet list it leaves
      // the bullet chosen by depth.
      const int t = TypeKeyword(value, false, true);
      page.m_nListType = t == -2 ? kTypeDecimal : t;
    }
    if (Attr(attrs, "start", value)) page.m_nListCounter = handlers::ReadDecimal(value);
  } else if (view.m_Display.m_nBrowserMode == kRenderNavigator && Attr(attrs, "type", value)) {
    const int t = TypeKeyword(value, true, false);
    if (t != -2) page.m_nListType = t;
  }
  page.m_bLineBroken = 1;
  if (page.m_nPos < page.m_nCaret) {
    PushElementChain(page, {ordered ? kElementOrderedList : kElementBulletList, page.m_nPos});
    (ordered ? page.m_bCaretInOrderedList : page.m_bCaretInBulletList) = 1;
    // The caret is inside this list but not yet in one of its items; a later li up to the caret
    // sets the flag again.
    page.m_bCaretInListItem = 0;
  }
  SetLevelTop(page, old);
}

// Undoes BulletOrNumberedListStart: it drops the chain entries, takes back the indent, ends the
// lines and only then closes the level, because the line rules still need this list's depth.
void BulletOrNumberedListEnd(CQuorinView& view, PageRecord& page, plat::Dc& dc, bool ordered) {
  const int d = ScalePixels(view.m_Paint, 40, dc);
  const bool beforeCaret = page.m_nPos < page.m_nCaret;
  if (beforeCaret) {
    // An item without its own end tag is still the innermost entry, so it goes first and the
    // list's entry after it.
    const int kind = handlers::InnermostChainKind(page);
    if (kind == kElementOrderedItem || kind == kElementBulletItem) handlers::DropInnermostChainEntry(page);
    handlers::DropInnermostChainEntry(page);
  }
  CaretMark(view, page, dc, false);
  // The clamp keeps surplus end tags from moving the text left of the page margin.
  page.m_nLeftMargin = std::max(page.m_nLeftMargin - d, page.m_nPageLeftMargin);
  if (page.m_nListDepth == 1) {
    page.m_bBlockToken = 1;
    if (!(page.m_nX == page.m_nLineStartX && page.m_bPrevBlockToken)) {
      EndLineIfUsed(view, page, dc);
      ExplorerListLine(view, page, d, ordered);
      EndLine(view, page, dc);
    }
  } else {
    EndLineIfUsed(view, page, dc);
  }
  if (beforeCaret) {
    page.m_bCaretInListItem = 0;
    (ordered ? page.m_bCaretInOrderedList : page.m_bCaretInBulletList) = 0;
  }
  if (page.m_nListDepth > 0) {
    // Taken before CloseLevel lowers the depth.
    const bool nested = page.m_nListDepth > 1;
    CloseLevel(page);
    // Back in the enclosing list, the caret is again within one of its items. m_nListType is that
    // list's type only after CloseLevel, so this cannot move above it.
    if (nested && beforeCaret) {
      page.m_bCaretInListItem = 1;
      (page.m_nListType >= kTypeDecimal ? page.m_bCaretInOrderedList : page.m_bCaretInBulletList) = 1;
    }
  }
  page.m_bLineBroken = 1;
}

// dir and menu: indented lists without element chain entries or caret flags.
void PlainListTag(CQuorinView& view, PageRecord& page, plat::Dc& dc, int closing) {
  const int d = ScalePixels(view.m_Paint, 40, dc);
  // True at the outer edge of an outermost list, when opening at depth 0 or closing at depth 1.
  // Nested lists get no paragraph break.
  if (page.m_nListDepth == (closing ? 1 : 0))
    ParagraphBreak(view, page, dc);
  else
    EndLineIfUsed(view, page, dc);
  if (!closing) {
    page.m_nLeftMargin += d;
    MovePenAfterIndent(page);
    page.m_nLineMaxX = page.m_nX;
    const int old = OpenLevel(page);
    page.m_nListCounter = 1;
    // A bullet type, so an li inside dir or menu draws a bullet.
    page.m_nListType = BulletTypeForDepth(old);
  } else {
    page.m_nLeftMargin = std::max(page.m_nLeftMargin - d, 0);
    MovePenAfterIndent(page);
    page.m_nLineMaxX = page.m_nX;
    CloseLevel(page);
  }
  page.m_bLineBroken = 1;
}

// Needs m_nListType to be 0 or more, as it indexes the artwork; HandleTagLi sends negative types
// to PaintItemNumber. The picture is a square whose bottom edge sits on the baseline.
void PaintBullet(CQuorinView& view, PageRecord& page, plat::Dc& dc) {
  const int t = ScalePixels(view.m_Paint, 16, dc);
  const auto& bullet = handlers::GetPageArtwork().bullet[std::min(page.m_nListType, 2)];
  // In a cell the bullet moves with its item's text by the cell's vertical alignment.
  const int y = LineBaseline(page) + (InTableCell(page) ? page.m_nCellContentOffset : 0) - t;
  handlers::DrawPicture(page, dc, bullet, page.m_nX, y, t, t, 0, 0, 16, 16, plat::SRCAND);
  // The same picture again through a brush of the text colour, so the
  // bullet takes the colour of the text.
  const plat::Brush old = dc.SelectBrush(plat::Brush::Solid(page.m_crTextColor));
  handlers::DrawPicture(page, dc, bullet, page.m_nX, y, t, t, 0, 0, 16, 16, 0x00BA0B09);
  // The Dc goes on to draw other content, so the previous brush is put back.
  dc.SelectBrush(old);
}

// Draws the marker without moving the pen; HandleTagLi advances it afterwards in both passes.
void PaintItemNumber(CQuorinView& view, PageRecord& page, plat::Dc& dc, int w, int n) {
  const int top = CellTextTop(page);
  const int type = page.m_nListType;
  std::string text;
  bool letters = false;
  // Letters cover 1 to 676, which is 26 * 26. Beyond that range, such as 0 or 677, a letter list
  // draws decimal numbers, aligned as numbers are.
  if ((type == kTypeUpperAlpha || type == kTypeLowerAlpha) && n >= 1 && n <= 676) {
    text = handlers::LetterItemText(n, type == kTypeLowerAlpha);
    letters = true;
  } else if (type == kTypeUpperRoman || type == kTypeLowerRoman) {
    text = handlers::RomanItemText(n, type == kTypeLowerRoman);
  } else {
    text = handlers::DecimalItemText(n);
  }
  constexpr unsigned kFormat = plat::DT_SINGLELINE | plat::DT_NOPREFIX;
  if (letters) {
    plat::Rect box{page.m_nX, top, page.m_nX + ScalePixels(view.m_Paint, 100, dc), top + page.m_nLineHeight};
    DrawPageTextInRect(page, dc, text, box, kFormat | plat::DT_LEFT);
  } else {
    // Right alignment makes numbers of different lengths end at the same x. With the pen at 60 and
    // w at 20, the box spans 40 to 70, while a letter would start at 60.
    plat::Rect box{page.m_nX - w, top, page.m_nX + w / 2, top + page.m_nLineHeight};
    DrawPageTextInRect(page, dc, text, box, kFormat | plat::DT_RIGHT);
  }
}

}  // namespace

void CQuorinView::HandleTagUl(PageRecord& page, plat::Dc& dc, const plat::Rect&, const std::string&, int closing,
                              const std::string& attrs) {
  if (closing)
    BulletOrNumberedListEnd(*this, page, dc, false);
  else
    BulletOrNumberedListStart(*this, page, dc, attrs, false);
}

void CQuorinView::HandleTagOl(PageRecord& page, plat::Dc& dc, const plat::Rect&, const std::string&, int closing,
                              const std::string& attrs) {
  if (closing)
    BulletOrNumberedListEnd(*this, page, dc, true);
  else
    BulletOrNumberedListStart(*this, page, dc, attrs, true);
}

void CQuorinView::HandleTagDir(PageRecord& page, plat::Dc& dc, const plat::Rect&, const std::string&, int closing,
                               const std::string&) {
  PlainListTag(*this, page, dc, closing);
}

void CQuorinView::HandleTagMenu(PageRecord& page, plat::Dc& dc, const plat::Rect&, const std::string&, int closing,
                                const std::string&) {
  PlainListTag(*this, page, dc, closing);
}

void CQuorinView::HandleTagLi(PageRecord& page, plat::Dc& dc, const plat::Rect&, const std::string&, int closing,
                              const std::string& attrs) {
  // The end tag touches only the caret state. The line is left open and m_bListItemOpen stays set;
  // the next li or the list's end tag finishes the line.
  if (closing) {
    if (page.m_nPos < page.m_nCaret) {
      page.m_bCaretInListItem = 0;
      handlers::DropInnermostChainEntry(page);
    }
    return;
  }
  if (page.m_nPos <= page.m_nCaret) {
    // A preceding item without an end tag is closed here, so sibling items do not pile up in the
    // chain.
    const int kind = handlers::InnermostChainKind(page);
    if (kind == kElementOrderedItem || kind == kElementBulletItem) handlers::DropInnermostChainEntry(page);
    PushElementChain(page, {page.m_nListType < kTypeDecimal ? kElementBulletItem : kElementOrderedItem, page.m_nPos});
  }
  std::string value;
  if (m_Display.m_nBrowserMode == kRenderNavigator && Attr(attrs, "type", value)) {
    const int t = TypeKeyword(value, true, true);
    // Stays in force for the following items too, until another type or the end of the level. It
    // can also turn a bullet item into a numbered one, so it must come before the type is tested
    // below.
    if (t != -2) page.m_nListType = t;
  }
  if (Attr(attrs, "start", value)) page.m_nListCounter = handlers::ReadDecimal(value);
  CaretMark(*this, page, dc, true);
  // The first item uses the line the list tag prepared. Later items start a new one even when the
  // item before them was empty, which the pen position alone would not show.
  if (page.m_nX > page.m_nLineStartX || page.m_bListItemOpen) EndLine(*this, page, dc);
  page.m_bListItemOpen = 1;
  const int w = ScalePixels(m_Paint, 20, dc);
  const int floor = InTableCell(page) ? page.m_nCellX : page.m_nPageLeftMargin;
  // The marker hangs to the left of the text: with the pen at 80 and w at 20 it is drawn at 60,
  // and AdvancePen brings the text back to 80. At the floor there is no room to hang, so the text
  // moves right instead.
  page.m_nX = std::max(page.m_nX - w, floor);
  // The layout counts the items as the paint numbers them: the number an
  // item draws is kept with its tag, so that a walk that numbers it anew
  // (an item added above it) tells its line changed though nothing moved.
  const bool numbered = !(page.m_nListType >= 0 && page.m_nListType < kTypeDecimal);
  const int number = page.m_nListCounter;
  // Runs in the layout and the paint pass alike, so both arrive at the same numbers. The limit
  // avoids signed overflow after a huge start value.
  if (numbered && page.m_nListCounter < INT_MAX) ++page.m_nListCounter;
  if (page.m_bPaintPass) {
    if (numbered)
      PaintItemNumber(*this, page, dc, w, number);
    else
      PaintBullet(*this, page, dc);
  } else if (numbered && page.m_nToken < static_cast<int>(page.m_TokenStyle.size())) {
    // Item 3 is stored as 0x30000. The 15-bit mask keeps the shifted value within a positive int,
    // so numbers that differ by a multiple of 32768 are stored alike.
    page.m_TokenStyle[page.m_nToken] = (number & kItemNumberBits) << kItemNumberShift;
  }
  // The full ascent and descent give even an empty item the height of a text line.
  AdvancePen(page, dc, w, -page.m_nAscent, page.m_nLineHeight - page.m_nAscent);
  page.m_bLineBroken = 1;
  if (page.m_nPos <= page.m_nCaret) page.m_bCaretInListItem = 1;
}

void CQuorinView::HandleTagDl(PageRecord& page, plat::Dc& dc, const plat::Rect&, const std::string&, int closing,
                              const std::string&) {
  const int d = ScalePixels(m_Paint, 40, dc);
  if (!closing) {
    // Computed from the enclosing list's saved margin, not the current one, so a dd indent already
    // in force is not added twice. With a saved margin of 10 and d at 40, the result is 50 either
    // way.
    if (page.m_nListDepth > 0) page.m_nLeftMargin = d + page.m_ListMarginStack[page.m_nListDepth - 1];
  } else {
    CaretMark(*this, page, dc, true);
    // In a definition list the counter is nonzero after a dd, and only then is there an indent to
    // take back. It has to be read before CloseLevel restores the enclosing list's counter.
    if (page.m_nListCounter) page.m_nLeftMargin = std::max(page.m_nLeftMargin - d, page.m_nPageLeftMargin);
  }
  page.m_bBlockToken = 1;
  bool ended = false;
  if (!(page.m_nX == page.m_nLineStartX && page.m_bPrevBlockToken)) {
    if (page.m_nX > page.m_nLineStartX) EndLine(*this, page, dc), ended = true;
    // An outermost list gets an extra line end for the empty line around it; a nested one ends
    // only a line with content.
    if (page.m_nListDepth == (closing ? 1 : 0)) EndLine(*this, page, dc), ended = true;
  }
  if (!ended) RestartLine(*this, page, dc);
  page.m_bLineBroken = 1;
  if (closing) {
    CloseLevel(page);
    if (page.m_nPos < page.m_nCaret) page.m_bCaretInDl = 0;
    return;
  }
  // Saves the margin of the dt terms, from which each dd is indented.
  const int old = OpenLevel(page);
  page.m_nListCounter = 0;  // the dd indent flag of a definition list
  page.m_nListType = kTypeDefinition;
  if (page.m_nPos < page.m_nCaret) page.m_bCaretInDd = 0, page.m_bCaretInDl = 1;
  SetLevelTop(page, old);
}

void CQuorinView::HandleTagDt(PageRecord& page, plat::Dc& dc, const plat::Rect&, const std::string&, int closing,
                              const std::string&) {
  if (closing) return;
  // Only a preceding dd has moved the margin, so only then is it reset. This comes before the line
  // change so that the term starts at the list's own margin.
  if (page.m_nListCounter && page.m_nListDepth > 0)
    page.m_nLeftMargin = page.m_ListMarginStack[page.m_nListDepth - 1];
  page.m_nListCounter = 0;
  if (page.m_nX > page.m_nLineStartX)
    EndLine(*this, page, dc);
  else
    RestartLine(*this, page, dc);
  page.m_bLineBroken = 1;
  if (page.m_nPos < page.m_nCaret) page.m_bCaretInDd = 0;
}

void CQuorinView::HandleTagDd(PageRecord& page, plat::Dc& dc, const plat::Rect&, const std::string&, int closing,
                              const std::string&) {
  if (closing) return;
  // Set from the saved margin, not added to the current one, so several dd in a row all land on
  // the same indent. Outside any list the margin stays as it is.
  if (page.m_nListDepth > 0)
    page.m_nLeftMargin = ScalePixels(m_Paint, 40, dc) + page.m_ListMarginStack[page.m_nListDepth - 1];
  if (page.m_nX > page.m_nLineStartX)
    EndLine(*this, page, dc);
  else
    RestartLine(*this, page, dc);
  // Tells the next dt, or the end of the list, that an indent is in force.
  page.m_nListCounter = 1;
  page.m_bLineBroken = 1;
  if (page.m_nPos < page.m_nCaret) page.m_bCaretInDd = 1;
}
