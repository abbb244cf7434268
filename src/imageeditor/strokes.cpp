/*
 * Applies one step of a brush or click tool at an image point, through functions that share one
 * signature so that a line or shape walker can call them at each point. Pixel effects run through
 * ForEachDabPixel, which clips, backs rows up and tests the area, colour mask and brush shape;
 * EndDab then marks the image modified and asks for a redraw. Many effects read the undo copy of a
 * row, so overlapping dabs of a stroke do not build up, while smudge and shuffle work on the
 * current pixels. Trim and blend change the current object's alpha bytes instead, and the
 * highlight and selection plots change the area mask.
 */
#include "imageeditor/strokes.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "imageeditor/blend_table.h"
#include "imageeditor/image_doc.h"
#include "imageeditor/image_view.h"
#include "imagefilters/adjust_color.h"

using filters::HslToRgb;
using filters::RgbToHsl;

namespace {

// One generator serves all random effects. It starts from a fixed seed, so the sequence repeats
// until SeedStrokeRandom changes it.
std::minstd_rand& StrokeRandom() {
  static std::minstd_rand gen(1);
  return gen;
}

int Rand32767() { return static_cast<int>(StrokeRandom()() % 32768u); }

uint8_t Mix(int colourWeight, int colour, int pixel) {
  // The two weights add up to 127, so colourWeight must lie in 0..127. The sum is cut to a byte,
  // which relies on the two table entries together staying within 255.
  return static_cast<uint8_t>(kBlendTable.rows[colourWeight][colour] + kBlendTable.rows[127 - colourWeight][pixel]);
}

// The row as it was before the stroke: its undo copy when one was taken.
const uint8_t* RowBeforeStroke(CImageView* view, CImageDoc* doc, int y) {
  const auto& saved = view->Undo().m_undoRows;
  // A row without an undo copy, whether past the end of the list or empty, falls back to the live
  // row.
  if (static_cast<size_t>(y) < saved.size() && !saved[static_cast<size_t>(y)].empty())
    return saved[static_cast<size_t>(y)].data();
  return doc->m_image[y];
}

enum class TestColour { BeforeStroke, Current };

// The frame every brush shares: clip the brush rectangle at (x, y) to the
// image, back the rows up, and hand each qualifying pixel to `effect(pixel,
// before, x, y, dx, dy)` (dx, dy relative to the brush's corner). Pixels
// qualify when the area and the colour mask allow them and the brush covers
// them. Returns whether the clipped rectangle was not empty.
template <class Effect>
bool ForEachDabPixel(CImageView* view, int x, int y, TestColour test, bool backup, Effect&& effect) {
  CImageDoc* doc = view->GetImageDocument();
  if (!doc || !doc->m_image) return false;
  // x and y may be negative. A brush 5 wide at x = -2 covers image columns 0..2, and col - x then
  // picks brush columns 2..4.
  const int left = std::max(x, 0), top = std::max(y, 0);
  const int right = std::min(x + view->m_brushWidth, doc->m_imageWidth);
  const int bottom = std::min(y + view->m_brushHeight, doc->m_imageHeight);
  if (left >= right || top >= bottom) return false;
  const AreaSelection& area = view->Area();
  RowBuffer mask = area.Mask();
  for (int row = top; row < bottom; ++row) {
    // Has to come before RowBeforeStroke and before the effect writes; otherwise `before` could
    // point at the live row and change along with it.
    if (backup) view->BackupRowForUndo(row);
    const uint8_t* maskRow = mask ? mask[row] : nullptr;
    if (maskRow && (maskRow[0] & MASK_EXCLUDED)) continue;
    const bool perPixel = maskRow && maskRow[0] == 0;
    uint8_t* pixels = doc->m_image[row];
    const uint8_t* before = RowBeforeStroke(view, doc, row);
    for (int col = left; col < right; ++col) {
      // Brush rows are 24 bytes apart whatever the brush's width, so a brush can be at most 24
      // pixels wide.
      if (!view->m_brushMask[static_cast<size_t>((row - y) * 24 + (col - x))]) continue;
      if (perPixel && (maskRow[1 + col] & MASK_EXCLUDED)) continue;
      // BeforeStroke keeps a pixel qualified although this stroke has already recoloured it;
      // Current judges the colour it has now.
      const uint8_t* t = (test == TestColour::Current ? pixels : before) + col * 3;
      if (!area.ColorMaskAllows(t[2], t[1], t[0])) continue;
      effect(pixels + col * 3, before + col * 3, col, row, col - x, row - y);
    }
  }
  // True means only that the brush overlapped the image; the masks may still have ruled out each
  // pixel.
  return true;
}

// The common ending of a dab that changes pixels.
void EndDab(CImageView* view, int x, int y, bool touched) {
  if (!touched) return;
  view->GetImageDocument()->SetImageModified();
  const plat::Rect r{x, y, x + view->m_brushWidth, y + view->m_brushHeight};
  view->InvalidateImageRect(&r, true);
}

// A dab whose effect depends only on the pixel before the stroke.
template <class Map>
void MapDab(CImageView* view, int x, int y, Map&& map) {
  // The map gets the old pixel as b. As long as it computes from b alone, a second dab over the
  // same place writes the same bytes again.
  const bool touched = ForEachDabPixel(view, x, y, TestColour::BeforeStroke, true,
                                       [&](uint8_t* p, const uint8_t* b, int, int, int, int) { map(p, b); });
  EndDab(view, x, y, touched);
}

// Hue and saturation of (r, g, b) with the lightness of the pixel `b`.
void Recolour(uint8_t* p, const uint8_t* b, int hue, int saturation) {
  int h, l, s, r, g, bl;
  // Only the lightness l is used from the old pixel; its hue and saturation are replaced by the
  // ones passed in.
  RgbToHsl(b[2], b[1], b[0], h, l, s);
  HslToRgb(hue, l, saturation, r, g, bl);
  p[0] = static_cast<uint8_t>(bl), p[1] = static_cast<uint8_t>(g), p[2] = static_cast<uint8_t>(r);
}

// Neighbour sums of the 3 x 3 block around (x, y) of the rows before the
// stroke, counting only neighbours inside the image.
template <class Visit>
void VisitNeighbours(CImageView* view, CImageDoc* doc, int x, int y, Visit&& visit) {
  for (int dy = -1; dy <= 1; ++dy) {
    const int ny = y + dy;
    if (ny < 0 || ny >= doc->m_imageHeight) continue;
    const uint8_t* row = RowBeforeStroke(view, doc, ny);
    for (int dx = -1; dx <= 1; ++dx) {
      const int nx = x + dx;
      // The flag is true for the diagonal neighbours. In an image corner only three neighbours are
      // visited, two straight and one diagonal, so callers have to add up the weights they really
      // got.
      if ((dx || dy) && nx >= 0 && nx < doc->m_imageWidth) visit(row + nx * 3, dx != 0 && dy != 0);
    }
  }
}

void BackupNeighbourRows(CImageView* view, int y) {
  // The 3 x 3 block reaches one row above and one below the brush. At the image edge these are row
  // -1 or the row after the last, so BackupRowForUndo has to accept rows outside the image.
  view->BackupRowForUndo(y - 1);
  view->BackupRowForUndo(y + view->m_brushHeight);
}

enum class ObjectPick { Tiled, Random };

// The object pixel a stamp or texture uses for image pixel (x, y); false
// when there is no usable object.
bool PickObjectPixel(const CLayer* o, ObjectPick pick, int x, int y, const uint8_t*& colour, int& alpha) {
  if (!o || !o->m_rows || o->m_width <= 0 || o->m_height <= 0) return false;
  int ox, oy;
  if (pick == ObjectPick::Tiled) {
    // The tiling counts from the image's origin, not from the brush, so neighbouring dabs join
    // without a seam: with an object 10 wide, x = 23 uses column 3. Image coordinates are never
    // negative here, as the dab was clipped.
    ox = x % o->m_width, oy = y % o->m_height;
  } else {
    ox = Rand32767() % o->m_width;
    oy = Rand32767() % o->m_height;
  }
  colour = o->m_rows[oy] + ox * 3;
  // An object without an alpha buffer counts as fully opaque, alpha 0.
  alpha = o->m_alpha ? o->m_alpha[oy][ox] : 0;
  return true;
}

void StampDab(CImageView* view, int x, int y, ObjectPick pick, bool recolour) {
  const CLayer* o = view->GetCurrentObject();
  if (!o || !o->m_rows) return;
  const bool touched = ForEachDabPixel(view, x, y, TestColour::BeforeStroke, true,
                                       [&](uint8_t* p, const uint8_t* b, int px, int py, int, int) {
                                         const uint8_t* c;
                                         int a;
                                         if (!PickObjectPixel(o, pick, px, py, c, a)) return;
                                         if (recolour) {
                                           // Recolouring uses fully opaque object pixels only; any
                                           // trim or blend bit leaves the image pixel alone.
                                           if (a != 0) return;
                                           int h, l, s;
                                           RgbToHsl(c[2], c[1], c[0], h, l, s);
                                           Recolour(p, b, h, s);
                                         } else if (!(a & 0x80)) {
                                           // Bit 0x80 marks a trimmed pixel, which is skipped. The
                                           // blend starts from p, not from the row before the
                                           // stroke, so overlapping dabs blend onto each other's
                                           // result.
                                           for (int i = 0; i < 3; ++i) p[i] = BlendBelow(a, p[i], c[i]);
                                         }
                                       });
  EndDab(view, x, y, touched);
}

}  // namespace

RowBuffer EnsureObjectAlpha(CLayer* o) {
  if (!o->m_alpha) {
    // When the object still shows its original rows, both alpha fields get the same buffer, so a
    // trim shows in either. Code that frees them must not free that buffer twice.
    const bool shared = o->m_rows == o->m_origRows;
    o->m_alpha = AllocRowBuffer(o->m_width, o->m_height, 1);
    ClearRowBuffer(o->m_alpha, o->m_width, o->m_height, 1);
    if (shared) o->m_origAlpha = o->m_alpha;
  }
  return o->m_alpha;
}

namespace {

// Trim and blend: the brush over the current object's alpha bytes.
template <class Change>
void ObjectAlphaDab(CImageView* view, int x, int y, Change&& change) {
  CImageDoc* doc = view->GetImageDocument();
  CLayer* o = view->GetCurrentObject();
  if (!doc || !o || o->m_width <= 0 || o->m_height <= 0) return;
  // Only the part common to brush, image and object is changed. The area and the colour mask play
  // no part here.
  plat::Rect r{x, y, x + view->m_brushWidth, y + view->m_brushHeight};
  r = r.Intersected({0, 0, doc->m_imageWidth, doc->m_imageHeight}).Intersected(o->GetRect());
  if (r.IsEmpty()) return;
  // Comes after the empty test, so a dab that misses the object does not allocate an alpha buffer.
  RowBuffer alpha = EnsureObjectAlpha(o);
  for (int iy = r.top; iy < r.bottom; ++iy)
    for (int ix = r.left; ix < r.right; ++ix)
      if (view->m_brushMask[static_cast<size_t>((iy - y) * 24 + (ix - x))]) {
        // Alpha is indexed from the object's own corner: with m_x = 100, image column 103 is alpha
        // column 3. The current byte is changed, so repeated dabs add up.
        uint8_t& a = alpha[iy - o->m_y][ix - o->m_x];
        a = change(a);
      }
  doc->SetModifiedFlag(true);
  const plat::Rect whole{x, y, x + view->m_brushWidth, y + view->m_brushHeight};
  view->InvalidateImageRect(&whole, true);
}

void UntrimDab(CImageView* view, int x, int y) {
  // Clears the trim bit and keeps the lower seven, so the blend level set earlier shows again.
  ObjectAlphaDab(view, x, y, [](uint8_t a) { return static_cast<uint8_t>(a & 0x7F); });
}

void UnblendDab(CImageView* view, int x, int y) {
  ObjectAlphaDab(view, x, y, [](uint8_t a) {
    // The trim bit is kept while the level drops by 4 and stops at 0: 6, 2, 0.
    return static_cast<uint8_t>((a & 0x80) | std::max((a & 0x7F) - 4, 0));
  });
}

// The result points into the view's brush mask, so it must be used before that mask changes.
MaskBrush ViewBrush(CImageView* view) { return {view->m_brushMask.data(), view->m_brushWidth, view->m_brushHeight}; }

void MarkBrushRect(CImageView* view, int x, int y, int w, int h, bool set) {
  // Comes before the mask is created, since CreateSelectionMask takes no size and relies on the
  // one the area holds.
  view->SyncAreaImage();
  AreaSelection& area = view->Area();
  if (!area.HasMask()) area.CreateSelectionMask();
  // The default MaskBrush has no rows and counts as inside everywhere, so a single pixel is marked
  // whatever the shape of the current brush.
  const MaskBrush brush = w == 1 && h == 1 ? MaskBrush{} : ViewBrush(view);
  if (set)
    area.OrMaskBits(x, y, MASK_HIGHLIGHT, w, h, brush);
  else
    area.AndMaskBits(x, y, static_cast<uint8_t>(~MASK_HIGHLIGHT), w, h, brush);
  const plat::Rect r{x, y, x + w, y + h};
  view->InvalidateImageRect(&r, false);
}

}  // namespace

// A zero seed is replaced by 1, so both give the same sequence.
void SeedStrokeRandom(unsigned seed) { StrokeRandom().seed(seed ? seed : 1); }

void PaintDab(CImageView* view, int x, int y, int red, int green, int blue, int) {
  MapDab(view, x, y, [&](uint8_t* p, const uint8_t*) {
    p[0] = static_cast<uint8_t>(blue), p[1] = static_cast<uint8_t>(green), p[2] = static_cast<uint8_t>(red);
  });
}

void AirbrushDab(CImageView* view, int x, int y, int red, int green, int blue, int) {
  MapDab(view, x, y, [&](uint8_t* p, const uint8_t* b) {
    // The brush colour gets weight 31 against 96 for the old pixel. Holding the brush still does
    // not strengthen it, because b stays the same throughout the stroke.
    p[0] = Mix(31, blue, b[0]), p[1] = Mix(31, green, b[1]), p[2] = Mix(31, red, b[2]);
  });
}

void GrabColorDab(CImageView* view, int x, int y, int, int, int, int button) {
  RgbColor& slot = button == 1 ? view->m_color1 : button == 2 ? view->m_color2 : view->m_color3;
  // Each qualifying pixel overwrites the slot, so the last one in row order, lowest and then
  // rightmost, decides the colour. Nothing is written to the image, hence no backup.
  const bool any = ForEachDabPixel(view, x, y, TestColour::Current, false,
                                   [&](uint8_t* p, const uint8_t*, int, int, int, int) { slot = {p[2], p[1], p[0]}; });
  if (any) view->OnColorsChanged();
}

void RecolorDab(CImageView* view, int x, int y, int red, int green, int blue, int) {
  int h, l, s;
  // Converted once for the whole dab; l is not used, because Recolour takes the lightness from
  // each pixel.
  RgbToHsl(red, green, blue, h, l, s);
  MapDab(view, x, y, [&](uint8_t* p, const uint8_t* b) { Recolour(p, b, h, s); });
}

void BlurDab(CImageView* view, int x, int y, int, int, int, int) {
  CImageDoc* doc = view->GetImageDocument();
  if (!doc) return;
  BackupNeighbourRows(view, y);
  const bool touched =
      ForEachDabPixel(view, x, y, TestColour::BeforeStroke, true, [&](uint8_t* p, const uint8_t* b, int px, int py, int, int) {
        // The centre weighs 24, straight neighbours 2 and diagonal ones 1, in all 36 inside the
        // image and 29 in a corner. Dividing by the weight gathered keeps flat areas unchanged at
        // the edges. A centre of 100 among neighbours of 160 gives (2400 + 1920) / 36 = 120.
        int sum[3] = {b[0] * 24, b[1] * 24, b[2] * 24}, weight = 24;
        VisitNeighbours(view, doc, px, py, [&](const uint8_t* n, bool diagonal) {
          const int w = diagonal ? 1 : 2;
          for (int i = 0; i < 3; ++i) sum[i] += n[i] * w;
          weight += w;
        });
        for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(std::min(sum[i] / weight, 255));
      });
  EndDab(view, x, y, touched);
}

void SharpenDab(CImageView* view, int x, int y, int, int, int, int) {
  CImageDoc* doc = view->GetImageDocument();
  if (!doc) return;
  BackupNeighbourRows(view, y);
  const bool touched =
      ForEachDabPixel(view, x, y, TestColour::BeforeStroke, true, [&](uint8_t* p, const uint8_t* b, int px, int py, int, int) {
        // 25 times the centre minus each neighbour, divided by what remains of 25: 17 inside the
        // image, 22 in a corner. A centre of 120 among neighbours of 100 gives 2200 / 17 = 129,
        // and a flat area stays as it is. The clamp is needed since a dark centre can make the sum
        // negative.
        int sum[3] = {b[0] * 25, b[1] * 25, b[2] * 25}, count = 0;
        VisitNeighbours(view, doc, px, py, [&](const uint8_t* n, bool) {
          for (int i = 0; i < 3; ++i) sum[i] -= n[i];
          ++count;
        });
        for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(std::clamp(sum[i] / (25 - count), 0, 255));
      });
  EndDab(view, x, y, touched);
}

void GrayscaleDab(CImageView* view, int x, int y, int, int, int, int) {
  MapDab(view, x, y, [](uint8_t* p, const uint8_t* b) { p[0] = p[1] = p[2] = static_cast<uint8_t>((b[0] + b[1] + b[2]) / 3); });
}

void PosterizeDab(CImageView* view, int x, int y, int, int, int, int) {
  const auto& t = view->m_posterizeTable;
  MapDab(view, x, y, [&](uint8_t* p, const uint8_t* b) {
    for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(t[b[i]]);
  });
}

void AdjustColorDab(CImageView* view, int x, int y, int, int, int, int) {
  // The tables are indexed by the byte before the stroke, so crossing a pixel twice does not
  // adjust it twice.
  MapDab(view, x, y, [&](uint8_t* p, const uint8_t* b) {
    p[0] = static_cast<uint8_t>(view->m_gammaBlue[b[0]]);
    p[1] = static_cast<uint8_t>(view->m_gammaGreen[b[1]]);
    p[2] = static_cast<uint8_t>(view->m_gammaRed[b[2]]);
  });
}

void SmudgeDab(CImageView* view, int x, int y, int, int, int, int) {
  auto& carry = view->m_smudgeCarry;
  // The first dab of a stroke only picks up the colours under the brush and paints nothing, so it
  // returns without EndDab.
  if (view->m_strokeStart) {
    ForEachDabPixel(view, x, y, TestColour::Current, true, [&](uint8_t* p, const uint8_t*, int, int, int dx, int dy) {
      std::memcpy(&carry[static_cast<size_t>((dy * 24 + dx) * 3)], p, 3);
    });
    view->m_strokeStart = 0;
    return;
  }
  const bool touched =
      ForEachDabPixel(view, x, y, TestColour::Current, true, [&](uint8_t* p, const uint8_t*, int, int, int dx, int dy) {
        // The carried colours are indexed by position within the brush, so they travel with it
        // from dab to dab.
        uint8_t* c = &carry[static_cast<size_t>((dy * 24 + dx) * 3)];
        for (int i = 0; i < 3; ++i) {
          // Both old values are copied first because each result needs the two of them. A pixel of
          // 90 and a carried 0 become 10 and 80: the pixel takes mostly the carried colour, and
          // the brush picks up mostly the old pixel.
          const int pv = p[i], cv = c[i];
          p[i] = static_cast<uint8_t>(std::clamp((pv + 8 * cv) / 9, 0, 255));
          c[i] = static_cast<uint8_t>(std::clamp((cv + 8 * pv) / 9, 0, 255));
        }
      });
  EndDab(view, x, y, touched);
}

void ShuffleDab(CImageView* view, int x, int y, int, int, int, int) {
  std::vector<uint8_t> gathered;
  gathered.reserve(24 * 24 * 3);
  ForEachDabPixel(view, x, y, TestColour::Current, true,
                  [&](uint8_t* p, const uint8_t*, int, int, int, int) { gathered.insert(gathered.end(), p, p + 3); });
  const size_t n = gathered.size() / 3;
  for (size_t i = 0; i < n; ++i) {
    // A Fisher-Yates shuffle: j lies in i..n - 1, so each gathered colour is placed exactly once.
    // n - i is at least 1 here, so the modulo never divides by 0.
    const size_t j = i + static_cast<size_t>(Rand32767()) % (n - i);
    for (int k = 0; k < 3; ++k) std::swap(gathered[i * 3 + k], gathered[j * 3 + k]);
  }
  // The second walk passes no backup because the first has already backed up the same rows.
  size_t next = 0;
  // The same walk: a pixel that qualified before still does, since the
  // shuffled colours are written only after it was tested.
  const bool touched = ForEachDabPixel(view, x, y, TestColour::Current, false,
                                       [&](uint8_t* p, const uint8_t*, int, int, int, int) {
                                         if (next < n) std::memcpy(p, &gathered[next++ * 3], 3);
                                       });
  EndDab(view, x, y, touched && n > 0);
}

// These four combine two choices: object pixels tiled or drawn at random, and their full colour or
// only their hue and saturation.
void StampObjectDab(CImageView* view, int x, int y, int, int, int, int) { StampDab(view, x, y, ObjectPick::Tiled, false); }
void StampRecolorDab(CImageView* view, int x, int y, int, int, int, int) { StampDab(view, x, y, ObjectPick::Tiled, true); }
void TextureObjectDab(CImageView* view, int x, int y, int, int, int, int) { StampDab(view, x, y, ObjectPick::Random, false); }
void TextureRecolorDab(CImageView* view, int x, int y, int, int, int, int) { StampDab(view, x, y, ObjectPick::Random, true); }

void TrimDab(CImageView* view, int x, int y, int, int, int, int button) {
  if (button == 3) return UntrimDab(view, x, y);
  // Sets the trim bit and leaves the blend level in place, which is why UntrimDab can bring it
  // back.
  ObjectAlphaDab(view, x, y, [](uint8_t a) { return static_cast<uint8_t>(a | 0x80); });
}

void BlendDab(CImageView* view, int x, int y, int, int, int, int button) {
  if (button == 3) return UnblendDab(view, x, y);
  ObjectAlphaDab(view, x, y, [](uint8_t a) {
    // The level rises by 4 per dab and stops at 126, so 124 becomes 126. A level of 127 is left
    // alone rather than lowered.
    const int low = a & 0x7F;
    return static_cast<uint8_t>((a & 0x80) | (low >= 126 ? low : std::min(low + 4, 126)));
  });
}

void ZoomClick(CImageView* view, int x, int y, int, int, int, int button) {
  // Levels run from -8 to -2 and from 1 to 8. Stepping between -2 and 1 is a special case, so 0
  // and -1 do not come up.
  int zoom = view->m_zoom;
  if (button == 1)
    zoom = zoom == -2 ? 1 : zoom < 8 ? zoom + 1 : zoom;
  else
    zoom = zoom == 1 ? -2 : zoom > -8 ? zoom - 1 : zoom;
  view->ZoomAt(zoom, x, y);
}

void FloodFill(CImageView* view, int x, int y, int red, int green, int blue, int) {
  CImageDoc* doc = view->GetImageDocument();
  if (!doc || !doc->m_image || x < 0 || y < 0 || x >= doc->m_imageWidth || y >= doc->m_imageHeight) return;
  const int w = doc->m_imageWidth, h = doc->m_imageHeight;
  const uint8_t fill[3] = {static_cast<uint8_t>(blue), static_cast<uint8_t>(green), static_cast<uint8_t>(red)};
  uint8_t seed[3];
  std::memcpy(seed, doc->m_image[y] + x * 3, 3);
  // Without this test a filled pixel would still match the seed colour, and the fill would never
  // end.
  if (std::memcmp(seed, fill, 3) == 0) return;
  const AreaSelection& area = view->Area();
  // Does no bounds check, so callers test px and py first. The colour mask is not consulted, only
  // the area.
  auto matches = [&](int px, int py) {
    const uint8_t* p = doc->m_image[py] + px * 3;
    return p[0] == seed[0] && p[1] == seed[1] && p[2] == seed[2] && (!area.HasMask() || !(area.PixelValue(px, py) & MASK_EXCLUDED));
  };
  // The start pixel has the seed colour by definition, so this rejects only a start outside the
  // area.
  if (!matches(x, y)) return;
  // Spans waiting to be filled, each given by its rightmost pixel. The stack
  // grows as needed, so a fill of any shape completes.
  std::vector<plat::Point> stack;
  view->BackupRowForUndo(y);
  while (x + 1 < w && matches(x + 1, y)) ++x;
  // x has been moved to the right end of its run, as the stack entries require.
  stack.push_back({x, y});
  while (!stack.empty()) {
    const plat::Point s = stack.back();
    stack.pop_back();
    view->BackupRowForUndo(s.y);
    // left starts one past the span. If an earlier span has already filled this run, the loop
    // below stops at once, left stays greater than s.x and the neighbouring rows are skipped.
    int left = s.x + 1;
    for (int px = s.x; px >= 0 && matches(px, s.y); --px) {
      std::memcpy(doc->m_image[s.y] + px * 3, fill, 3);
      left = px;
    }
    for (int ny : {s.y + 1, s.y - 1}) {
      if (ny < 0 || ny >= h || left > s.x) continue;
      view->BackupRowForUndo(ny);
      for (int px = s.x; px >= left; --px) {
        if (!matches(px, ny)) continue;
        // A run may reach beyond the span on the right, so its true right end is pushed; on the
        // left it is followed only as far as the span, since the pop fills the rest. For a span
        // 3..6 above a run 5..9, 9 is pushed and the scan goes on at column 4.
        int end = px;
        while (end + 1 < w && matches(end + 1, ny)) ++end;
        stack.push_back({end, ny});
        while (px - 1 >= left && matches(px - 1, ny)) --px;
      }
    }
  }
  doc->SetImageModified();
  view->InvalidateImageRect(nullptr, false);
}

void TextAddPlot(CImageView* view, int x, int y, int, int, int, int) { view->AddTextObjectAt(x, y); }

void FloodTrimPlot(CImageView* view, int x, int y, int, int, int, int) { view->FloodTrimAt(x, y); }

void HighlightBrushPlot(CImageView* view, int x, int y, int, int, int, int) {
  MarkBrushRect(view, x, y, view->m_brushWidth, view->m_brushHeight, true);
}
void UnhighlightBrushPlot(CImageView* view, int x, int y, int, int, int, int) {
  MarkBrushRect(view, x, y, view->m_brushWidth, view->m_brushHeight, false);
}
void HighlightPixelPlot(CImageView* view, int x, int y, int, int, int, int) { MarkBrushRect(view, x, y, 1, 1, true); }
void UnhighlightPixelPlot(CImageView* view, int x, int y, int, int, int, int) { MarkBrushRect(view, x, y, 1, 1, false); }
void FreehandPathPlot(CImageView* view, int x, int y, int, int, int, int) { MarkBrushRect(view, x, y, 1, 1, true); }

void BrushSelectPlot(CImageView* view, int x, int y, int, int, int, int) {
  view->SyncAreaImage();
  const unsigned keys = view->m_gestureKeys;
  // The keys come from the gesture's stored state rather than from the keyboard. BrushSelect
  // returns the rectangle whose outline changed, and only that is redrawn.
  const plat::Rect r = view->Area().BrushSelect(x, y, ViewBrush(view), (keys & plat::MK_CONTROL) != 0, (keys & plat::MK_SHIFT) != 0);
  view->InvalidateImageRect(&r, true);
}

void MagicWandPlot(CImageView* view, int x, int y, int, int, int, int) {
  view->SyncAreaImage();
  view->Area().MagicWand(x, y);
  // A wand selection can reach any part of the image, so no rectangle is given.
  view->InvalidateImageRect(nullptr, true);
}
