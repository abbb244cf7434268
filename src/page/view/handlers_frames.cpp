// Frameset, frame and noframes tags: the frameset splits the free rectangle
// it stands in into slots, each frame takes the next slot, and in the edit
// view the slots are drawn as sunken wells with the frame's source name.
#include <algorithm>
#include <climits>

#include "page/engine/element_chain.h"
#include "page/view/frameset_layout.h"
#include "page/view/handlers_common.h"
#include "page/view/paint_pass.h"
#include "page/view/quorin_view.h"
#include "page/view/tag_handler_support.h"
#include "page/view/tag_maps.h"

using handlers::Attr;

// ---- The frame rectangle stack

void PushFrameRect(PageRecord& page, const FrameRect& r) {
  // The stack is one flat list of ints, six per rectangle, in the order slot, offset, x, y, width,
  // height. PeekFrameRect and PopFrameRect count on the same order and stride.
  page.m_FrameRects.insert(page.m_FrameRects.end(), {r.slot, r.offset, r.x, r.y, r.width, r.height});
}

// Returns 0 and leaves r untouched when the stack holds no complete rectangle.
int PeekFrameRect(const PageRecord& page, FrameRect& r) {
  const size_t n = page.m_FrameRects.size();
  if (n < 6) return 0;
  const int* v = &page.m_FrameRects[n - 6];
  r = {v[0], v[1], v[2], v[3], v[4], v[5]};
  return 1;
}

// Pass null for r to drop the top rectangle unread.
int PopFrameRect(PageRecord& page, FrameRect* r) {
  FrameRect top;
  if (!PeekFrameRect(page, top)) return 0;
  if (r) *r = top;
  page.m_FrameRects.resize(page.m_FrameRects.size() - 6);
  return 1;
}

// ---- Splitting a rows or cols list

std::vector<int> SplitFrameSizes(std::string_view list, int total, bool columns) {
  // The cap stops long digit runs from overflowing: a total times a million still fits a long
  // long, and a capped weight still fits an int.
  constexpr long long kNumberCap = 1000000;
  total = std::max(0, total);
  std::vector<int> sizes, weights;  // weight 0: a fixed entry
  // What no entry has claimed yet. Sizes plus left add up to total throughout, because every size
  // handed out is taken off it.
  long long left = total, number = 0, weightSum = 0;
  bool digits = false;
  auto append = [&](long long size, long long weight) {
    if (static_cast<int>(sizes.size()) >= kMaxFrameSlots) return;
    sizes.push_back(static_cast<int>(size));
    weights.push_back(static_cast<int>(weight));
    weightSum += weight;
  };
  // Fixed entries get no more than is left: "300,300" in 400 gives 300 and 100. The slot limit is
  // tested here as well as in append, so that a dropped entry takes no room.
  auto appendFixed = [&](long long size) {
    if (static_cast<int>(sizes.size()) >= kMaxFrameSlots) return;
    size = std::min(size, left);
    append(size, 0);
    left -= size;
  };
  for (char c : list) {
    if (c >= '0' && c <= '9') {
      number = std::min(number * 10 + (c - '0'), kNumberCap);
      digits = true;
      continue;
    }
    if (c == ',') {
      // The number is back at 0 after '%' or '*', so the comma that follows adds no second entry.
      // A plain 0 adds none either.
      if (number >= 1) appendFixed(number);
    } else if (c == '%') {
      appendFixed(total * number / 100);
    } else if (c == '*') {
      // A bare "*" weighs 1 and "2*" weighs 2. "0*" gets weight 0 and so stays at size 0 like a
      // fixed entry.
      append(0, digits ? number : 1);
    } else {
      // Skipping keeps the number read so far, so "50 %" still means 50%.
      continue;  // other characters are skipped
    }
    number = 0, digits = false;
  }
  // The last entry has no comma behind it to close it.
  if (number >= 1) appendFixed(number);
  if (weightSum > 0 && left > 0) {
    // The share is frozen here because left shrinks inside the loop.
    const long long share = left;
    for (size_t i = 0; i < sizes.size(); ++i) {
      if (weights[i] == 0) continue;
      // Columns multiply before dividing and rows divide first, so the rounding differs: "*,2*" in
      // 200 gives columns 66 and 133 but rows 66 and 132.
      const long long part = columns ? share * weights[i] / weightSum : share / weightSum * weights[i];
      sizes[i] = static_cast<int>(part);
      left -= part;
    }
  }
  // Whatever rounding or a short list leaves over goes to the first slot that has a size, so that
  // the slots fill the total: "30%,30%" in 100 becomes 70 and 30.
  if (left > 0)
    for (int& s : sizes)
      if (s > 0) {
        s += static_cast<int>(left);
        break;
      }
  return sizes;
}

namespace {

// Goes by the first character alone: "0" switches borders off, while a word such as "no" does not.
bool BorderOffValue(const std::string& attrs) {
  std::string v;
  return Attr(attrs, "frameborder", v) && !v.empty() && v[0] == '0';
}

void SetTokenBox(PageRecord& page, int x, int y, int w, int h) {
  if (page.m_bPaintPass) return;  // the layout's boxes are final
  const int t = page.m_nToken;
  GrowTokenArrays(page, t);
  page.m_TokenX[t] = x, page.m_TokenY[t] = y, page.m_TokenWidth[t] = w, page.m_TokenHeight[t] = h;
}

// The token of the tag starting at `offset` (searched backwards from the current one); -1 none.
int TokenAt(const PageRecord& page, int offset) {
  // The start is held inside m_TokenStart because the current token may lie beyond the end of that
  // list.
  for (int t = std::min(page.m_nToken, static_cast<int>(page.m_TokenStart.size()) - 1); t >= 0; --t)
    if (page.m_TokenStart[t] == offset) return t;
  return -1;
}

// The inset moves all four sides inwards, so calls with insets 0 and 1 together give a line two
// pixels thick.
void OutlineBox(PageRecord& page, plat::Dc& dc, plat::ColorRef color, int x, int y, int w, int h, int inset) {
  const plat::Pen old = dc.SelectPen({plat::PS_SOLID, 1, color});
  DrawPageFrameRect(page, dc, x + inset, y + inset, x + w - 1 - inset, y + h - 1 - inset);
  dc.SelectPen(old);
}

void OutlineTokenBox(PageRecord& page, plat::Dc& dc, int token) {
  if (token < 0) return;
  const int x = page.m_TokenX[token], y = page.m_TokenY[token];
  const int w = page.m_TokenWidth[token], h = page.m_TokenHeight[token];
  OutlineBox(page, dc, plat::RGB(0, 255, 0), x, y, w, h, 0);
  OutlineBox(page, dc, plat::RGB(0, 255, 0), x, y, w, h, 1);
}

// A sunken well: two light grey edges, dark grey, black, then the white
// edge on the right and bottom.
void DrawWell(PageRecord& page, plat::Dc& dc, const FrameRect& r) {
  const int x = r.x, y = r.y, w = r.width, h = r.height;
  struct Edge {
    plat::ColorRef color;
    int x1, y1, x2, y2;
  };
  // Corners are listed so that one call serves every edge: the grey and black rows start at the
  // lower left, the white row at the upper right, which puts it on the opposite sides.
  const Edge edges[] = {{plat::RGB(192, 192, 192), x, y + h - 2, x + w, y},
                        {plat::RGB(192, 192, 192), x + 1, y + h - 3, x + w - 1, y + 1},
                        {plat::RGB(128, 128, 128), x + 2, y + h - 4, x + w - 2, y + 2},
                        {plat::RGB(0, 0, 0), x + 3, y + h - 5, x + w - 3, y + 3},
                        {plat::RGB(255, 255, 255), x + w - 3, y + 2, x + 2, y + h - 3}};
  for (const Edge& e : edges) {
    const plat::Pen old = dc.SelectPen({plat::PS_SOLID, 1, e.color});
    DrawPageEdgesLeftBottom(page, dc, e.x1, e.y1, e.x2, e.y2);
    dc.SelectPen(old);
  }
}

bool OutlinesShown(const CQuorinView& view) { return !view.m_Browse.m_bBrowseMode && !view.m_Paint.m_bPrinting; }

}  // namespace

void CQuorinView::ResetFrameState(PageRecord& page, const plat::Rect& pageRect) {
  page.m_FrameRects.clear();
  // The whole page is the bottom entry, with slot 0 and offset 0, so the outermost frameset takes
  // its rectangle the same way a nested one does.
  PushFrameRect(page, {0, 0, 0, 0, pageRect.Width(), pageRect.Height()});
  page.m_bFramesetPage = 0;
  page.m_nMarquee = -1;
  // The frame lists are rebuilt by every layout walk (cut back with the walk's other lists).
  if (!page.m_bPaintPass) page.m_nFrameCount = 0;
  // m_FrameEdit belongs to the view and describes the main page, so walking another page must not
  // reset it.
  if (&page == &m_Page) m_FrameEdit.m_nFramesetPos = -1;
}

// The start tag swaps the top rectangle for a marker with negated width and lays its slots above
// it. Frames and nested framesets then take slots from the top, and the end tag clears the
// leftovers and the marker.
void CQuorinView::HandleTagFrameset(PageRecord& page, plat::Dc& dc, const plat::Rect&, const std::string&,
                                    int closing, const std::string& attrs) {
  if (!m_Display.m_bFramesShown) return;
  const int pos = page.m_nPos;
  if (closing) {
    // A frameset that ends before the caret does not enclose it, so the entry pushed at its start
    // tag comes off the chain again.
    if (pos < page.m_nCaret) handlers::DropInnermostChainEntry(page);
    FrameRect top;
    if (!PeekFrameRect(page, top)) return;
    // Slots that no frame took still have a positive width. The negated width of the marker is
    // what stops this loop.
    if (top.width > 0)
      while (PeekFrameRect(page, top) && top.width > 0) PopFrameRect(page, nullptr);
    FrameRect own;
    if (!PopFrameRect(page, &own)) return;
    const bool bordersOn = own.slot < kFrameNoBorder;
    // The outline was already drawn at the start tag, but wells of nested framesets painted since
    // then may lie over it.
    if (page.m_bPaintPass && own.offset == page.m_nCaret && OutlinesShown(*this) && bordersOn)
      OutlineTokenBox(page, dc, TokenAt(page, own.offset));
    return;
  }
  page.m_bFramesetPage = 1;
  if (pos <= page.m_nCaret) PushElementChain(page, {kElementFrameset, pos});
  FrameRect r;
  if (!PeekFrameRect(page, r)) return;
  // A border switched off travels as kFrameNoBorder added to the slot number. It is inherited from
  // the enclosing slot, and no attribute value here turns the border on again.
  bool bordersOff = r.slot >= kFrameNoBorder;
  if (bordersOff) r.slot -= kFrameNoBorder;
  if (BorderOffValue(attrs)) bordersOff = true;
  PopFrameRect(page, nullptr);
  r.slot += bordersOff ? kFrameNoBorder : 0;
  PushFrameRect(page, r);
  // Without a width there is nothing to split, as when the enclosing frameset has run out of slots
  // and its marker is on top. The entry stays and the token gets an empty box.
  if (r.width < 1) {
    SetTokenBox(page, r.x, r.y, 0, 0);
    return;
  }
  PopFrameRect(page, nullptr);
  SetTokenBox(page, r.x, r.y, r.width, r.height);
  // With no caret in the text the frameset takes it, and so becomes the selected element.
  if (page.m_nCaret == -1 || page.m_nCaret == kCaretBehindText) {
    page.m_nCaret = pos;
    PushElementChain(page, {kElementFrameset, pos});
    page.m_bActiveEndIsStart = 0;
  }
  const int borderBit = bordersOff ? kFrameNoBorder : 0;
  PushFrameRect(page, {borderBit, pos, r.x, r.y, -r.width, r.height});
  std::string list;
  // With both attributes given, cols wins and rows is not read, so a frameset splits in one
  // direction.
  const bool columns = Attr(attrs, "cols", list);
  if (!columns && !Attr(attrs, "rows", list)) {
    PushSlot(page, dc, {borderBit, pos, r.x, r.y, r.width, r.height}, !bordersOff);
  } else {
    const std::vector<int> sizes = SplitFrameSizes(list, columns ? r.width : r.height, columns);
    int edge = columns ? r.x + r.width : r.y + r.height;
    // Slots are pushed from last to first so that the first one ends on top for the next frame.
    // For cols "100,*" in a width of 400, the slot at x 100 goes in first, then the one at x 0.
    for (int i = static_cast<int>(sizes.size()) - 1; i >= 0; --i) {
      edge -= sizes[i];
      FrameRect slot = columns ? FrameRect{i + borderBit, pos, edge, r.y, sizes[i], r.height}
                               : FrameRect{i + borderBit, pos, r.x, edge, r.width, sizes[i]};
      PushSlot(page, dc, slot, !bordersOff);
    }
  }
  if (pos == page.m_nCaret) {
    // Here r is still the slot this frameset stands in, so offset and index name the enclosing
    // frameset and the place in it. For the outermost one both are 0.
    if (&page == &m_Page)
      m_FrameEdit.m_nFramesetPos = r.offset, m_FrameEdit.m_nCaretFrameIndex = r.slot % kFrameNoBorder;
    if (page.m_bPaintPass && OutlinesShown(*this) && !bordersOff) {
      OutlineBox(page, dc, plat::RGB(0, 255, 0), r.x, r.y, r.width, r.height, 0);
      OutlineBox(page, dc, plat::RGB(0, 255, 0), r.x, r.y, r.width, r.height, 1);
    }
  }
}

void PushSlot(PageRecord& page, plat::Dc& dc, const FrameRect& slot, bool drawWell) {
  PushFrameRect(page, slot);
  if (drawWell && page.m_bPaintPass) DrawWell(page, dc, slot);
}

void CQuorinView::HandleTagFrame(PageRecord& page, plat::Dc& dc, const plat::Rect&, const std::string&, int closing,
                                 const std::string& attrs) {
  if (!m_Display.m_bFramesShown || closing) return;
  FrameRect r;
  if (!PeekFrameRect(page, r)) return;
  bool borderOn = r.slot < kFrameNoBorder;
  r.slot %= kFrameNoBorder;
  if (BorderOffValue(attrs)) borderOn = false;
  int marginWidth = 0, marginHeight = 0;
  // Margins stay 0 outside Explorer mode, whatever the tag says.
  if (handlers::IsExplorerMode(*this)) {
    marginWidth = std::clamp(handlers::AttrNumber(attrs, "marginwidth", 0), 0, 1000);
    marginHeight = std::clamp(handlers::AttrNumber(attrs, "marginheight", 0), 0, 1000);
  }
  // A frame beyond the last slot finds the marker on top. Leaving it there keeps the stack right
  // for the end tag.
  if (r.width <= 0) return;
  PopFrameRect(page, nullptr);
  const int pos = page.m_nPos;
  SetTokenBox(page, r.x, r.y, r.width, r.height);
  std::string src, frameName;
  handlers::AttrAddress(attrs, "src", src);
  Attr(attrs, "name", frameName);
  if (!page.m_bPaintPass) {
    // Both walks record the frame at the caret: the properties read the layout's chain.
    if (pos == page.m_nCaret) {
      PushElementChain(page, {kElementFrame, pos});
      if (&page == &m_Page) m_FrameEdit.m_nFramesetPos = r.offset, m_FrameEdit.m_nCaretFrameIndex = r.slot;
    }
    // A frame without a source has used up its slot by now but gets no entry in the frame lists.
    if (src.empty()) return;
    RememberReferencedFolder(*this, src);
    // These lists run in parallel and m_nFrameCount is their length, so they must grow together.
    // The frame is set 6 pixels in on each side: a slot at x 10, 200 wide, gives x 16 and width
    // 188.
    page.m_FrameX.push_back(r.x + 6), page.m_FrameY.push_back(r.y + 6);
    page.m_FrameWidth.push_back(r.width - 12), page.m_FrameHeight.push_back(r.height - 12);
    page.m_FrameMarginWidth.push_back(marginWidth), page.m_FrameMarginHeight.push_back(marginHeight);
    page.m_FrameSrc.push_back(src), page.m_FrameName.push_back(frameName);
    ++page.m_nFrameCount;
    return;
  }
  if (page.m_nCaret == -1 || page.m_nCaret == kCaretBehindText) page.m_nCaret = pos;
  if (pos == page.m_nCaret) {
    PushElementChain(page, {kElementFrame, pos});
    if (&page == &m_Page) m_FrameEdit.m_nFramesetPos = r.offset, m_FrameEdit.m_nCaretFrameIndex = r.slot;
    // Red marks the frame itself, 4 pixels in, and green marks the frameset it belongs to, found
    // through the offset kept in the slot.
    if (OutlinesShown(*this) && borderOn) {
      OutlineBox(page, dc, plat::RGB(255, 0, 0), r.x, r.y, r.width, r.height, 4);
      OutlineBox(page, dc, plat::RGB(255, 0, 0), r.x, r.y, r.width, r.height, 5);
      OutlineTokenBox(page, dc, TokenAt(page, r.offset));
    }
  }
  if (src.empty()) return;
  // A browsed frame refused for naming its own page shows as one without a source.
  if (m_Browse.m_bBrowseMode && FrameNamesAPageAbove(page, FrameSourceIdentity(src))) return;
  plat::Rect box{r.x, r.y, r.x + r.width, r.y + r.height};
  plat::Rect measured = box;
  const unsigned format = plat::DT_WORDBREAK | plat::DT_NOPREFIX;
  const DrawnText shown = DrawnCharacters(src);
  // This call just measures. The differences are then halved to centre the name: a text of 80 by
  // 20 in a slot of 200 by 100 moves by 60 and 40.
  DrawPageTextInRect(page, dc, shown, measured, format | plat::DT_CALCRECT);
  const int dx = (r.width - measured.Width()) / 2, dy = (r.height - measured.Height()) / 2;
  plat::Rect placed{box.left + dx, box.top + dy, box.right, box.bottom};
  DrawPageTextInRect(page, dc, shown, placed, format);
}

void CQuorinView::HandleTagNoframes(PageRecord& page, plat::Dc&, const plat::Rect&, const std::string&, int closing,
                                    const std::string&) {
  if (closing) {
    page.m_nNoframesEnd = page.m_nPos, page.m_nNoframesEndGt = page.m_nTagEnd;
    // The start tag hid nothing when frames are not shown, so there is nothing to undo. The
    // positions are recorded either way.
    if (!m_Display.m_bFramesShown) return;
    // A stray end tag must not take the depth below 0.
    page.m_nHiddenTextDepth = std::max(0, page.m_nHiddenTextDepth - 1);
    page.m_bRawText = 0;
    page.m_strAwaitedEndTag.clear();
    return;
  }
  page.m_nNoframesStart = page.m_nPos, page.m_nNoframesStartGt = page.m_nTagEnd;
  if (!m_Display.m_bFramesShown) return;
  page.m_bRawText = 1;
  page.m_strAwaitedEndTag = "/noframes";
  ++page.m_nHiddenTextDepth;
}
