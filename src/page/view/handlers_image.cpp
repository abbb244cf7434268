// The img tag: finding the picture, its size, spacing, alignment and floats,
// drawing it (scaled, transparent pixels showing the page background,
// inverted inside a selection, with a border), the selection frame and the
// image-map areas of the selected image, and animated GIFs in browse mode.
#include <algorithm>
#include <cctype>
#include <vector>

#include "imagefiles/gif_image.h"
#include "page/engine/element_chain.h"
#include "page/view/font_cache.h"
#include "page/view/handlers_common.h"
#include "page/view/page_images.h"
#include "page/view/paint_pass.h"
#include "page/view/quorin_view.h"
#include "page/view/tag_handler_support.h"
#include "page/view/tag_maps.h"

using handlers::Attr;

namespace {

// Sizes and spaces from pages are held to what can be drawn.
constexpr int kMaxImageSide = 8192, kMaxImageSpace = 1000, kMaxBorder = 100;

// The two float kinds narrow a margin and leave the line's height alone. The other kinds stand in
// the line and take part in its height.
enum Placement { kOnBaseline = 0, kTop = 1, kMiddle = 2, kFloatLeft = 3, kFloatRight = 4 };

struct ImageBox {
  // The 64 by 64 size stands when neither a picture nor an attribute gives one. After ReadSizes,
  // hspace and vspace include the border.
  int w = 64, h = 64, hspace = 0, vspace = 0, border = 0;
  // yoff is the top of the picture measured from the baseline, negative upwards. fx is how far a
  // right float lies from the pen.
  int yoff = 0, mode = kOnBaseline, fx = 0;
  bool absBottom = false;  // hangs from the line's bottom
  // The top left corner of the picture itself, inside spacing and border, as set by PlaceToken.
  int x0 = 0, y0 = 0;
  bool usemap = false;
  std::string mapName, alt;
};

int Clamped(int v, int hi) { return std::clamp(v, 0, hi); }

void ReadSizes(CQuorinView& view, PageRecord& page, plat::Dc& dc, const std::string& attrs, ImageBox& b) {
  // The size already in b is the fallback, so the caller must put the picture's own size there
  // first. Giving just a width leaves the height as it is, without keeping the proportions.
  b.w = Clamped(handlers::AttrNumber(attrs, "width", b.w), kMaxImageSide);
  b.h = Clamped(handlers::AttrNumber(attrs, "height", b.h), kMaxImageSide);
  b.hspace = Clamped(handlers::AttrNumber(attrs, "hspace", 0), kMaxImageSpace);
  b.vspace = Clamped(handlers::AttrNumber(attrs, "vspace", 0), kMaxImageSpace);
  std::string value;
  const bool hasBorder = Attr(attrs, "border", value);
  const int given = Clamped(handlers::ReadDecimal(value), kMaxBorder);
  b.usemap = Attr(attrs, "usemap", b.mapName);
  // Pictures in a link or with a map get a border of 2 unless told otherwise. For other pictures
  // Explorer mode ignores the attribute and the border stays 0.
  if ((page.m_nStyleFlags & kStyleLink) || b.usemap)
    b.border = hasBorder ? given : 2;
  else if (!handlers::IsExplorerMode(view))
    b.border = hasBorder ? given : 0;
  // The border is drawn within the spacing, so it is added here once: hspace 5 and border 2 make
  // 7, and a picture 100 wide takes up 114.
  b.hspace += b.border, b.vspace += b.border;
  // Scaling comes last so that attribute values, defaults and the picture's own size all turn into
  // printer units together.
  if (view.m_Paint.m_bPrinting) {
    for (int* v : {&b.w, &b.h, &b.hspace, &b.vspace, &b.border}) *v = ScalePixels(view.m_Paint, *v, dc);
  }
}

// Saves the margin as it was before the float, together with the y where the float ends. It must
// therefore run before Advance narrows that margin.
void PushFloat(PageRecord& page, bool left, int bottom) {
  int& count = left ? page.m_nLeftFloatCount : page.m_nRightFloatCount;
  auto& margins = left ? page.m_LeftFloatMargins : page.m_RightFloatMargins;
  auto& bottoms = left ? page.m_LeftFloatBottoms : page.m_RightFloatBottoms;
  if (static_cast<int>(margins.size()) <= count) margins.resize(static_cast<size_t>(count) + 16);
  if (static_cast<int>(bottoms.size()) <= count) bottoms.resize(static_cast<size_t>(count) + 16);
  margins[count] = left ? page.m_nLeftMargin : page.m_nRightMargin;
  bottoms[count] = bottom;
  ++count;
}

// A cell being measured does not know its width yet.
bool MeasuringCell(const PageRecord& page) { return InTableCell(page) && page.m_nCellWidth <= 0; }

// Settles the vertical offset and may end the line, which moves the pen. PlaceToken has to come
// afterwards for that reason.
void Align(CQuorinView& view, PageRecord& page, plat::Dc& dc, const std::string& attrs, ImageBox& b) {
  std::string align;
  // By default the bottom edge rests on the baseline.
  b.mode = kOnBaseline, b.yoff = -b.h;
  if (Attr(attrs, "align", align)) {
    align = handlers::Upper(align);
    // A float starts at the higher of the line's top and the text's ascent: a line top of -20 with
    // an ascent of 12 gives -20.
    const int floatTop = std::min(page.m_nLineTop, -page.m_nAscent);
    if (align == "ABSBOTTOM") {
      b.absBottom = true;
      // The line's bottom is not settled during layout, so the layout keeps the baseline offset
      // and the paint walk uses the final value.
      if (page.m_bPaintPass) b.yoff = page.m_nLineBottom - b.h;
    } else if (align == "TOP" || align == "TEXTTOP") {
      b.mode = kTop, b.yoff = -page.m_nAscent;
    } else if (align == "MIDDLE" || align == "ABSMIDDLE") {
      b.mode = kMiddle, b.yoff = -b.h / 2;
    } else if (align == "LEFT") {
      b.mode = kFloatLeft, b.yoff = floatTop;
    } else if (align == "RIGHT") {
      b.mode = kFloatRight, b.yoff = floatTop;
    }
  }
  const int boxW = b.w + 2 * b.hspace;
  // While a cell is being measured there is no usable right edge to hang from, so the picture is
  // treated as a left float.
  if (b.mode == kFloatRight && MeasuringCell(page)) {
    b.mode = kFloatLeft;
  } else if (b.mode == kFloatRight) {
    // Ending the line moves the pen, so this has to happen before fx is worked out from m_nX.
    if (page.m_nX > page.m_nLeftMargin && page.m_nRightMargin < page.m_nX + boxW) EndLine(view, page, dc);
    // With the right margin at 600, the pen at 10, hspace 5 and a width of 100, fx is 480: the box
    // runs from 490 to 600.
    b.fx = page.m_nRightMargin - 2 * b.hspace - page.m_nX - b.w;
    PushFloat(page, false, page.m_nY + 2 * b.vspace + b.h);
    return;
  } else if (b.mode == kFloatLeft) {
    EndLineIfUsed(view, page, dc);
  }
  if (b.mode == kFloatLeft) {
    PushFloat(page, true, page.m_nY + 2 * b.vspace + b.h);
    return;
  }
  // The line is ended just when something already stands on it. A picture wider than the whole
  // line would otherwise leave an empty line above itself.
  if (page.m_nX > page.m_nLineStartX && page.m_nRightMargin < page.m_nX + boxW && page.m_bWrap)
    EndLine(view, page, dc);
}

void PlaceToken(PageRecord& page, ImageBox& b) {
  // The top of the picture before spacing: the baseline plus an offset that is normally negative.
  int d = LineBaseline(page) + b.yoff;
  if (InTableCell(page)) d += page.m_nCellContentOffset;
  const int token = page.m_nToken;
  if (!page.m_bPaintPass && token < static_cast<int>(page.m_TokenX.size())) {
    // A line ended for the picture: the token belongs to the new line.
    page.m_TokenY[token] = page.m_nY;
    page.m_TokenLine[token] = page.m_nLine;
    page.m_TokenX[token] = page.m_nX + b.fx;
    // Both vertical spaces are taken above d, and the picture is drawn one space down from there.
    // With d 60, vspace 5 and height 40 the box spans 50 to 100 and the picture 55 to 95.
    page.m_TokenTop[token] = d - 2 * b.vspace;
    page.m_TokenWidth[token] = b.w + 2 * b.hspace;
    page.m_TokenHeight[token] = page.m_TokenBoxHeight[token] = b.h + 2 * b.vspace;
    // Its top is final once the line's height is.
    const int kind = b.mode == kFloatLeft || b.mode == kFloatRight ? PageRecord::kFloatBox
                     : b.absBottom                                 ? PageRecord::kBottomBox
                                                                   : PageRecord::kObjectBox;
    // A float is entered by the text's ascent alone and a bottom box by its own height. Everything
    // else keeps the offset chosen in Align.
    const int top = kind == PageRecord::kFloatBox ? -page.m_nAscent : kind == PageRecord::kBottomBox ? -b.h : b.yoff;
    page.m_LineBoxes.push_back({token, top, kind, -2 * b.vspace});
  }
  // Derived from the pen, this holds for the layout. The paint walk replaces it below with the
  // token's stored place.
  b.x0 = page.m_nX + b.hspace + b.fx;
  b.y0 = d - b.vspace;
  // The paint walk draws the picture where the layout left its token (the
  // line's end aligned it, the line's height set its top): its pen need not
  // stand where the layout's stood (in text that is not shown, where no run
  // moves either pen alike).
  if (page.m_bPaintPass && token < static_cast<int>(page.m_TokenX.size())) {
    b.x0 = page.m_TokenX[token] + b.hspace;
    // The stored top lies two spaces above d and the picture one, so adding a single vspace gives
    // the same place as the layout's formula.
    b.y0 = page.m_TokenTop[token] + b.vspace;
  }
}

void Advance(CQuorinView& view, PageRecord& page, plat::Dc& dc, const ImageBox& b) {
  const int boxW = b.w + 2 * b.hspace;
  if (b.mode == kFloatLeft) {
    // Following text starts to the right of the float, so the margin and the pen both move past
    // the box.
    page.m_nLeftMargin = page.m_nX + boxW;
    page.m_nX = page.m_nLeftMargin;
    view.AdvancePen(page, dc, 0, 0, 0);
  } else if (b.mode == kFloatRight) {
    // The pen stays where it is, since a right float takes its room from the far end of the line.
    page.m_nRightMargin -= boxW;
    view.AdvancePen(page, dc, 0, 0, 0);
  } else {
    // The line must make room from the top spacing down to the picture's lower edge. With yoff
    // -40, height 40 and vspace 5 that is -50 to 0.
    view.AdvancePen(page, dc, boxW, b.yoff - 2 * b.vspace, b.yoff + b.h);
  }
}

// ---- Animated GIFs

// Limits a block to the screen image; false when nothing is left.
bool LimitRect(const CDibImage& screen, int& x, int& y, int& w, int& h) {
  // The far edges are worked out before x and y are raised to 0, so the hidden part is cut off: x
  // -10 with width 30 becomes x 0 with width 20.
  const int x2 = std::min(x + w, screen.GetWidth()), y2 = std::min(y + h, screen.GetHeight());
  x = std::max(x, 0), y = std::max(y, 0);
  w = x2 - x, h = y2 - y;
  return w > 0 && h > 0;
}

void FillScreenRect(ZKTGif& gif, int index, int x, int y, int w, int h) {
  // Writing an index per byte is right for 8-bit storage alone, so other depths are left
  // untouched.
  if (gif.StorageBits() != 8 || !gif.GetBits() || !LimitRect(gif, x, y, w, h)) return;
  for (int r = y; r < y + h; ++r)
    std::fill_n(gif.ScanLine(gif.GetHeight() - 1 - r) + x, w, static_cast<uint8_t>(index));
}

void CopyFrame(ZKTGif& gif, const GifFrame& f) {
  int x = f.left, y = f.top, w = f.width, h = f.height;
  if (gif.StorageBits() != 8 || !gif.GetBits() || !LimitRect(gif, x, y, w, h)) return;
  const size_t stride = static_cast<size_t>(DibStride(f.width, 8));
  // Checked before any row is read: a frame with too few bytes is skipped whole.
  if (f.bits.size() < stride * static_cast<size_t>(f.height)) return;
  for (int r = 0; r < h; ++r) {
    // When the frame begins above the screen, y was raised to 0, and the difference skips the rows
    // that fell away.
    const int sr = y - f.top + r;  // frame row from the frame's top
    // Frame rows are stored bottom up, so the row number is flipped. The last term skips columns
    // cut off at the left: f.left -3 starts at column 3.
    const uint8_t* src = f.bits.data() + stride * static_cast<size_t>(f.height - 1 - sr) + (x - f.left);
    std::copy_n(src, w, gif.ScanLine(gif.GetHeight() - 1 - (y + r)) + x);
  }
}

// One frame step when the current frame's delay has passed.
void StepAnimation(PageRecord& page, ZKTGif& gif) {
  const int n = page.m_nAnim;
  // A single frame has nothing to step to, and an index without a time slot is passed over.
  if (n < 0 || n >= static_cast<int>(page.m_AnimTime.size()) || gif.m_Frames.size() < 2) return;
  const unsigned now = PageClockMs();
  // Milliseconds are divided by 10 to match the delay's hundredths of a second, and the delay must
  // be exceeded: 10 steps after 110 ms. Unsigned subtraction keeps this right when the clock
  // wraps.
  if (!(static_cast<unsigned>(gif.m_nDelay) < (now - static_cast<unsigned>(page.m_AnimTime[n])) / 10)) return;
  page.m_AnimTime[n] = static_cast<int>(now);
  const int current = std::clamp(page.m_AnimFrame[n], 0, static_cast<int>(gif.m_Frames.size()) - 1);
  // Disposal 2 in a GIF clears the frame's area to the background before the next one. m_nLeft and
  // m_nTop still describe the frame being left, so this must precede their update.
  if (gif.m_nDisposal == 2) {
    const GifFrame& f = gif.m_Frames[static_cast<size_t>(current)];
    FillScreenRect(gif, gif.m_nBackgroundIndex, gif.m_nLeft, gif.m_nTop, f.width, f.height);
  }
  int next = current + 1;
  // Going back to the first frame counts one round and clears the whole screen, so nothing of the
  // last round shows through.
  if (next >= static_cast<int>(gif.m_Frames.size())) {
    page.m_AnimCounter[n] += 1;
    FillScreenRect(gif, gif.m_nBackgroundIndex, 0, 0, gif.GetWidth(), gif.GetHeight());
    next = 0;
  }
  page.m_AnimFrame[n] = next;
  const GifFrame& f = gif.m_Frames[static_cast<size_t>(next)];
  CopyFrame(gif, f);
  // The next call reads its delay, position and disposal from these fields, so they must describe
  // the frame just copied.
  gif.m_nLeft = f.left, gif.m_nTop = f.top, gif.m_nDelay = f.delay, gif.m_nDisposal = f.disposal;
  gif.m_nUserInput = f.userInput, gif.m_nInterlace = f.interlace;
}

// ---- Drawing

struct Background {
  const CQuorinView& view;
  const PageRecord& page;
  plat::DibRows tile;
  uint8_t colour[3];  // blue, green, red
  void At(int x, int y, uint8_t* out) const {
    // On paper the page background counts as white, whatever tile or colour the page has.
    if (view.m_Paint.m_bPrinting) {
      out[0] = out[1] = out[2] = 255;
    } else if (tile.bits && tile.width > 0 && tile.height > 0) {
      // The second modulo brings negative coordinates into range: x -3 with a tile 16 wide gives
      // 13.
      const int tx = ((x % tile.width) + tile.width) % tile.width, ty = ((y % tile.height) + tile.height) % tile.height;
      const uint8_t* p = tile.bits + static_cast<size_t>(ty) * tile.RowBytes() + 3 * static_cast<size_t>(tx);
      out[0] = p[0], out[1] = p[1], out[2] = p[2];
    } else {
      out[0] = colour[0], out[1] = colour[1], out[2] = colour[2];
    }
  }
};

bool RowVisible(const plat::Rect& clip, int y) { return y >= clip.top && y < clip.bottom; }

// Builds one output row at a time in 24-bit colour, already scaled to the target width, and draws
// it one pixel high. Source pixels are picked, not blended.
void DrawPaletteImage(CQuorinView& view, PageRecord& page, plat::Dc& dc, const plat::Rect& clip,
                      const ImageCacheEntry& e, const ImageBox& b, uint32_t rop) {
  const CDibImage& img = *e.m_pImage;
  const RgbQuad* colors = img.GetBitmapInfo() ? img.GetBitmapInfo()->bmiColors.data() : nullptr;
  const auto* gif = dynamic_cast<const ZKTGif*>(&img);
  // -1 matches no palette index, so pictures without a transparent colour are drawn in full.
  const int transparent = gif ? gif->m_nTransparentIndex : -1;
  Background bg{view, page, view.m_Paint.m_BgTile,
                {static_cast<uint8_t>(page.m_nBgBlue), static_cast<uint8_t>(page.m_nBgGreen),
                 static_cast<uint8_t>(page.m_nBgRed)}};
  // The tile kept in the view is used for the main page alone; any other page falls back to its
  // plain colour.
  if (&page != &view.m_Page) bg.tile = {};
  const int sw = img.GetWidth(), sh = img.GetHeight();
  std::vector<uint8_t> indices(static_cast<size_t>(sw)), out(static_cast<size_t>(b.w) * 3);
  for (int j = 0; j < b.h; ++j) {
    if (!RowVisible(clip, b.y0 + j)) continue;
    // A source 10 rows high drawn 25 high takes row 24 * 10 / 25 = 9 for the last line. The
    // product is formed in 64 bits so that it cannot overflow.
    const int sy = std::min(static_cast<int>(static_cast<int64_t>(j) * sh / b.h), sh - 1);
    if (!img.GetIndexRow(sy, indices.data())) return;
    for (int i = 0; i < b.w; ++i) {
      const int sx = std::min(static_cast<int>(static_cast<int64_t>(i) * sw / b.w), sw - 1);
      uint8_t* p = out.data() + 3 * static_cast<size_t>(i);
      const int index = indices[static_cast<size_t>(sx)];
      if (index == transparent) {
        // The rows are drawn opaque, so the background is written into them. Page coordinates are
        // passed to keep the tile in step with the page around the picture.
        bg.At(b.x0 + i, b.y0 + j, p);
      } else if (colors) {
        p[0] = colors[index].rgbBlue, p[1] = colors[index].rgbGreen, p[2] = colors[index].rgbRed;
      }
    }
    const plat::DibRows row{b.w, 1, 24, out.data(), b.w * 3, nullptr, 0, false};
    DrawPageDib(page, dc, b.x0, b.y0 + j, b.w, 1, 0, 0, b.w, 1, row, rop);
  }
}

// Rows are chosen here for the height, while the width is left to DrawPageDib, which stretches sw
// pixels to b.w.
void DrawRgbImage(PageRecord& page, plat::Dc& dc, const plat::Rect& clip, const ImageCacheEntry& e,
                  const ImageBox& b, uint32_t rop) {
  const int sw = e.m_nWidth, sh = e.m_nHeight;
  std::vector<uint8_t> row(static_cast<size_t>(sw) * 3);
  for (int j = 0; j < b.h; ++j) {
    if (!RowVisible(clip, b.y0 + j)) continue;
    const int sy = std::min(static_cast<int>(static_cast<int64_t>(j) * sh / b.h), sh - 1);
    const uint8_t* bits = row.data();
    // Decoded rows are used first. Without them m_pImage must be set, which the callers'
    // conditions see to.
    if (e.m_pRows && *e.m_pRows)
      bits = (*e.m_pRows)[sy];
    else if (!e.m_pImage->GetRgbRow(sy, row.data()))
      return;
    const plat::DibRows rows{sw, 1, 24, bits, sw * 3, nullptr, 0, false};
    DrawPageDib(page, dc, b.x0, b.y0 + j, b.w, 1, 0, 0, sw, 1, rows, rop);
  }
}

void InvertFrame(PageRecord& page, plat::Dc& dc, const ImageBox& b) {
  // Bands 2 pixels wide that meet but never overlap (an overlap would invert twice).
  if (b.w <= 0 || b.h <= 0) return;
  // For small boxes the far band starts right behind the near one and gets narrower: a height of 3
  // gives bands of 2 and 1.
  const int bottom = std::max(2, b.h - 2), right = std::max(2, b.w - 2);
  PatBltPage(page, dc, b.x0, b.y0, b.w, std::min(2, b.h), plat::DSTINVERT);
  if (b.h > 2) PatBltPage(page, dc, b.x0, b.y0 + bottom, b.w, b.h - bottom, plat::DSTINVERT);
  // Up to a height of 4 the top and bottom bands cover every row, so nothing is left for the
  // sides.
  if (b.h <= 4) return;
  PatBltPage(page, dc, b.x0, b.y0 + 2, std::min(2, b.w), b.h - 4, plat::DSTINVERT);
  if (b.w > 2) PatBltPage(page, dc, b.x0 + right, b.y0 + 2, b.w - right, b.h - 4, plat::DSTINVERT);
}

void DrawPlaceholder(PageRecord& page, plat::Dc& dc, const ImageBox& b) {
  PatBltPage(page, dc, b.x0, b.y0, b.w, b.h, plat::WHITENESS);
  InvertFrame(page, dc, b);
  plat::Rect box{b.x0, b.y0, b.x0 + b.w, b.y0 + b.h};
  // As a browser shows it: an '&' there is no mnemonic mark.
  DrawPageTextInRect(page, dc, DrawnValue(b.alt), box,
                     plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
}

std::vector<int> Numbers(const std::string& list) {
  std::vector<int> out;
  size_t at = 0;
  // The test includes the end position so that an empty last item still counts, which keeps the
  // coordinates in their places.
  while (at <= list.size()) {
    const size_t comma = std::min(list.find(',', at), list.size());
    out.push_back(handlers::ReadDecimal(std::string_view(list).substr(at, comma - at)));
    at = comma + 1;
    if (out.size() > 10000) break;  // coordinates from pages are bounded
  }
  return out;
}

void Handle(PageRecord& page, plat::Dc& dc, int x, int y) {
  DrawPageRectangle(page, dc, x - 2, y - 2, x + 2, y + 2);
}

// An area is written as shape, colon, coordinates, and perhaps a further colon with more text,
// which is ignored. Unknown shapes and lists with too few numbers draw nothing.
void OutlineArea(PageRecord& page, plat::Dc& dc, const std::string& area, bool selected, int x0, int y0) {
  const size_t c1 = area.find(':');
  if (c1 == std::string::npos) return;
  const size_t c2 = area.find(':', c1 + 1);
  std::string shape = area.substr(0, c1);
  for (char& c : shape) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::vector<int> v = Numbers(area.substr(c1 + 1, c2 == std::string::npos ? std::string::npos : c2 - c1 - 1));
  if (shape == "rect" && v.size() >= 4) {
    // The two corners may come in either order, so they are sorted before drawing.
    DrawPageRectangle(page, dc, x0 + std::min(v[0], v[2]), y0 + std::min(v[1], v[3]), x0 + std::max(v[0], v[2]),
                      y0 + std::max(v[1], v[3]));
    if (selected)
      for (auto [hx, hy] : {std::pair{v[0], v[1]}, {v[2], v[1]}, {v[0], v[3]}, {v[2], v[3]}})
        Handle(page, dc, x0 + hx, y0 + hy);
  } else if (shape == "circle" && v.size() >= 3) {
    const int cx = x0 + v[0], cy = y0 + v[1], r = v[2];
    DrawPageEllipse(page, dc, cx - r, cy - r, cx + r, cy + r);
    if (selected)
      for (auto [hx, hy] : {std::pair{cx - r, cy}, {cx + r, cy}, {cx, cy - r}, {cx, cy + r}}) Handle(page, dc, hx, hy);
  } else if (shape == "poly" && v.size() >= 2) {
    MoveToPage(page, dc, x0 + v[0], y0 + v[1]);
    // Points are taken in pairs and an odd number at the end is ignored. The line after the loop
    // closes the outline.
    for (size_t k = 2; k + 1 < v.size(); k += 2) LineToPage(page, dc, x0 + v[k], y0 + v[k + 1]);
    LineToPage(page, dc, x0 + v[0], y0 + v[1]);
    if (selected)
      for (size_t k = 0; k + 1 < v.size(); k += 2) Handle(page, dc, x0 + v[k], y0 + v[k + 1]);
  }
}

void OutlineAreas(PageRecord& page, plat::Dc& dc, const ImageBox& b) {
  if (!page.m_pEditedArea) return;
  const plat::Pen oldPen = dc.SelectPen({plat::PS_SOLID, 1, plat::RGB(255, 255, 255)});
  const plat::Brush oldBrush = dc.SelectBrush(plat::Brush::Hollow());
  // Inverting what is underneath keeps the outlines visible on light and dark pictures alike; the
  // pen's colour has no effect in this mode.
  dc.SetROP2(plat::R2_NOT);
  const int saved = dc.SaveDC();
  const int ox = page.m_ptScrollOrigin[0], oy = page.m_ptScrollOrigin[1];
  // Outlines are cut off at the picture's edges. The clip rectangle is not in page coordinates
  // like the drawing calls, so the scroll origin is taken off.
  dc.IntersectClipRect({b.x0 - ox, b.y0 - oy, b.x0 + b.w - ox, b.y0 + b.h - oy});
  const auto& areas = *page.m_pEditedArea;
  for (size_t i = 0; i < areas.size(); ++i)
    OutlineArea(page, dc, areas[i], static_cast<int>(i) == page.m_nSelHotspot, b.x0, b.y0);
  dc.RestoreDC(saved);
  // RestoreDC brings back the state saved after the mode was set, so normal drawing has to be
  // switched on again here.
  dc.SetROP2(plat::R2_COPYPEN);
  dc.SelectBrush(oldBrush);
  dc.SelectPen(oldPen);
}

void DrawBorder(PageRecord& page, plat::Dc& dc, const ImageBox& b) {
  if (b.border <= 0) return;
  const plat::ColorRef color = (page.m_nStyleFlags & kStyleLink) || b.usemap
                                   ? plat::RGB(page.m_nLinkRed, page.m_nLinkGreen, page.m_nLinkBlue)
                                   : static_cast<plat::ColorRef>(page.m_crTextColor);
  const plat::Pen old = dc.SelectPen({plat::PS_SOLID, 1, color});
  for (int k = 0; k < b.border; ++k) {
    // The first ring lies directly outside the picture and each further one a pixel beyond, in the
    // room ReadSizes added to the spacing.
    const int l = b.x0 - 1 - k, t = b.y0 - 1 - k, r = b.x0 + b.w + k, btm = b.y0 + b.h + k;
    MoveToPage(page, dc, l, t);
    LineToPage(page, dc, r, t);
    LineToPage(page, dc, r, btm);
    LineToPage(page, dc, l, btm);
    LineToPage(page, dc, l, t);
  }
  dc.SelectPen(old);
}

void MarkSelection(CQuorinView& view, PageRecord& page, plat::Dc& dc, const ImageBox& b) {
  if (!view.m_Browse.m_bBrowseMode) {
    InvertFrame(page, dc, b);
    // Four grips of 8 by 8 in the corners. Where they cover the frame's bands the pixels are
    // inverted a second time and show the picture's own colours.
    for (auto [x, y] : {std::pair{b.x0, b.y0}, {b.x0 + b.w - 8, b.y0}, {b.x0, b.y0 + b.h - 8},
                        {b.x0 + b.w - 8, b.y0 + b.h - 8}})
      PatBltPage(page, dc, x, y, 8, 8, plat::DSTINVERT);
  }
  RecordCaretPlace(view.m_Paint, page);
  if (page.m_pEditedArea && !view.m_Browse.m_bBrowseMode) OutlineAreas(page, dc, b);
}

// The layout keeps every image's box inside its token and its map: a
// selection that lands on the image later is boxed from them.
void RecordImagePlace(PageRecord& page, const ImageBox& b) {
  std::string map;
  // "#map" is stored as "map". The flag beside it tells a picture whose map name is empty from one
  // without a map.
  if (b.usemap) map = b.mapName.empty() || b.mapName[0] != '#' ? b.mapName : b.mapName.substr(1);
  page.m_ImagePlaces.push_back({page.m_nToken, b.hspace, b.vspace, b.w, b.h, b.usemap ? 1 : 0, std::move(map)});
}

// The caret standing at the image (no selection): drawn once the image is,
// so that the picture does not cover it.
void CaretAtImage(CQuorinView& view, PageRecord& page, plat::Dc& dc) {
  if (!page.m_bCaretDrawn) PlaceCaretBar(view.m_Paint, view.m_Caret, page, dc, page.m_nLineHeight);
}

void PaintImage(CQuorinView& view, PageRecord& page, plat::Dc& dc, const plat::Rect& clip, ImageCacheEntry* e,
                const ImageBox& b) {
  // Exact means the selection covers this tag and nothing else: it starts at the tag and ends
  // right behind its last character. A wider selection that takes in the tag counts as inside.
  const bool exact = page.m_nPos == page.m_nCaret && page.m_nSelEnd == page.m_nTagEnd + 1;
  const bool inside = !exact && page.m_nCaret >= 0 && page.m_nSelEnd >= 0 && page.m_nPos >= page.m_nCaret &&
                      page.m_nSelEnd >= page.m_nTagEnd;
  const uint32_t rop = inside ? plat::SRCINVERT : plat::SRCCOPY;
  CDibImage* img = e ? e->m_pImage.get() : nullptr;
  auto* gif = e && e->m_bGif ? dynamic_cast<ZKTGif*>(img) : nullptr;
  // Stepping before drawing makes this paint show the new frame.
  if (view.m_Browse.m_bBrowseMode && gif && gif->m_Frames.size() > 1) StepAnimation(page, *gif);
  if (b.w > 0 && b.h > 0) {
    // The stored depth picks the way to draw. A picture without such storage but with decoded rows
    // still goes through DrawRgbImage, and the placeholder is the last resort.
    if (img && img->StorageBits() == 8 && img->GetBits())
      DrawPaletteImage(view, page, dc, clip, *e, b, rop);
    else if (img && img->StorageBits() == 24 && img->GetBits())
      DrawRgbImage(page, dc, clip, *e, b, rop);
    else if (e && e->m_pRows && *e->m_pRows)
      DrawRgbImage(page, dc, clip, *e, b, rop);
    else
      DrawPlaceholder(page, dc, b);
  }
  if (exact) {
    MarkSelection(view, page, dc, b);
  } else if (page.m_nPos == page.m_nCaret && page.m_nSelEnd < 0) {
    CaretAtImage(view, page, dc);
  }
  DrawBorder(page, dc, b);
}

}  // namespace

// The order of the steps matters: the picture's size feeds ReadSizes, Align needs the sizes and
// may start a new line, PlaceToken uses the pen as Align left it, and Advance moves it last.
void CQuorinView::HandleTagImg(PageRecord& page, plat::Dc& dc, const plat::Rect& clip, const std::string&,
                               int closing, const std::string& attrs) {
  if (closing) return;
  if (page.m_nPos == page.m_nCaret) PushElementChain(page, {kElementImage, page.m_nPos});
  page.m_bBlockToken = 1;
  ImageBox b;
  Attr(attrs, "alt", b.alt);
  std::shared_ptr<ImageCacheEntry> entry;
  std::string key;
  // A dynsrc address takes precedence, and src is not looked up when there is one.
  if (handlers::AttrAddress(attrs, "dynsrc", key))
    entry = FindPageImage(*this, page, key, true, true);
  else if (handlers::AttrAddress(attrs, "src", key) && !key.empty())
    entry = FindPageImage(*this, page, key, false, true);
  if (entry) b.w = entry->m_nWidth, b.h = entry->m_nHeight;
  auto* gif = entry && entry->m_bGif ? dynamic_cast<ZKTGif*>(entry->m_pImage.get()) : nullptr;
  if (gif && gif->m_Frames.size() > 1) {
    page.m_bAnimated = 1;
    // Every animated picture met moves this index on, and StepAnimation uses it to find the
    // picture's time and frame. The layout alone creates those slots.
    ++page.m_nAnim;
    if (!page.m_bPaintPass) {
      const size_t n = static_cast<size_t>(page.m_nAnim) + 1;
      page.m_AnimTime.resize(n), page.m_AnimFrame.resize(n), page.m_AnimCounter.resize(n);
      // The first delay is counted from the layout, with the animation at frame 0.
      page.m_AnimTime[n - 1] = static_cast<int>(PageClockMs());
      page.m_AnimFrame[n - 1] = page.m_AnimCounter[n - 1] = 0;
    }
  }
  ReadSizes(*this, page, dc, attrs, b);
  Align(*this, page, dc, attrs, b);
  PlaceToken(page, b);
  if (!page.m_bPaintPass) RecordImagePlace(page, b);
  if (page.m_bPaintPass) PaintImage(*this, page, dc, clip, entry.get(), b);
  Advance(*this, page, dc, b);
}
