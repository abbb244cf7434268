/*
 * Turns 24-bit rows into 8-bit indices and a 256-entry colour table, for a GIF frame or a whole
 * GIF. Both public functions prepare the pixel memory and leave the work to IndexRows, which
 * starts from the application palette and lets OwnColours try to fit the picture's exact colours
 * into it. If they do not fit, the table stays the plain palette and the rows are dithered. The
 * transparency function is asked about the same pixel more than once, so it must answer the same
 * way each time.
 */
#include "imagefiles/palette_gif.h"

#include <array>
#include <cstdint>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "imagefiles/app_palette.h"
#include "imagefiles/dither.h"
#include "imagefiles/image_limits.h"

namespace {

using Table = std::array<RgbQuad, 256>;

// Packs blue into the low byte, then green, then red: the bytes FF 33 00 give 0x0033FF. QuadOf
// undoes it.
uint32_t Key(const uint8_t* bgr) { return bgr[0] | (uint32_t{bgr[1]} << 8) | (uint32_t{bgr[2]} << 16); }

RgbQuad QuadOf(uint32_t key) {
  return RgbQuad{static_cast<uint8_t>(key), static_cast<uint8_t>(key >> 8), static_cast<uint8_t>(key >> 16), 0};
}

// The place the colour has in the palette's cube, or -1.
int CubePlace(uint32_t key) {
  const int blue = key & 0xFF, green = (key >> 8) & 0xFF, red = (key >> 16) & 0xFF;
  // Cube colours have each channel at a multiple of 51 (0, 51, ... 255). Key 0x0033FF is red 0,
  // green 51, blue 255, so its steps are 0, 1 and 5; a channel of 50 gives -1.
  if (blue % 51 || green % 51 || red % 51) return -1;
  return CubeIndex(red / 51, green / 51, blue / 51);
}

// Each colour of the picture (transparent pixels aside) and its index, laid
// on the application palette in `table`; false when they do not fit.
bool OwnColours(RowBuffer rows, int width, int height, const TransparentPixel& transparent, Table& table,
                std::unordered_map<uint32_t, uint8_t>& index) {
  // Index 0 is kept for transparent pixels, which leaves 255 places.
  const size_t room = transparent ? 255 : 256;
  std::vector<uint32_t> met;  // in the order met
  std::unordered_set<uint32_t> seen;
  for (int y = 0; y < height; ++y) {
    const uint8_t* p = rows[y];
    uint32_t last = 0;
    bool any = false;
    for (int x = 0; x < width; ++x, p += 3) {
      if (transparent && transparent(x, y)) continue;
      const uint32_t key = Key(p);
      // Runs of one colour skip the set lookup. The flag is needed because 0 is also the key of
      // black, which would otherwise be missed at the start of a row.
      if (any && key == last) continue;
      last = key;
      any = true;
      if (!seen.insert(key).second) continue;
      // Leaves before the table or the index is touched, so the caller can still dither with the
      // unchanged palette.
      if (met.size() == room) return false;
      met.push_back(key);
    }
  }
  std::array<bool, 256> taken{};
  taken[0] = transparent != nullptr;
  // Cube colours claim their places first; otherwise a colour from outside the cube could
  // overwrite an entry that a later one needs.
  for (uint32_t key : met)
    if (const int place = CubePlace(key); place >= 0) {
      index[key] = static_cast<uint8_t>(place);
      taken[static_cast<size_t>(place)] = true;
    }
  // The search only moves forward, and the limit on colours met ensures a free place is found.
  // Going through the colours in the order met, not in hash order, makes the result repeatable.
  size_t free = 0;
  for (uint32_t key : met) {
    if (index.count(key)) continue;
    while (taken[free]) ++free;
    taken[free] = true;
    index[key] = static_cast<uint8_t>(free);
    table[free] = QuadOf(key);
  }
  return true;
}

// Writes the picture's indices into bottom-up rows `stride` bytes apart and
// its colours into `table`.
void IndexRows(RowBuffer rows, int width, int height, const TransparentPixel& transparent, uint8_t* bits,
               size_t stride, Table& table) {
  if (g_AppLogPalette.palNumEntries == 0) BuildAppPalette();
  for (size_t i = 0; i < table.size(); ++i) {
    const PaletteEntry& e = g_AppLogPalette.palPalEntry[i];
    table[i] = RgbQuad{e.peBlue, e.peGreen, e.peRed, 0};
  }
  std::unordered_map<uint32_t, uint8_t> index;
  const bool own = OwnColours(rows, width, height, transparent, table, index);
  for (int y = 0; y < height; ++y) {
    // Rows are written bottom-up: with height 3 and stride 8, row 0 goes to offset 16.
    uint8_t* out = bits + static_cast<size_t>(height - 1 - y) * stride;
    if (own) {
      const uint8_t* p = rows[y];
      uint32_t lastKey = 0;
      uint8_t last = 0;
      bool any = false;
      for (int x = 0; x < width; ++x, p += 3) {
        // Transparent pixels were not counted, so their colour may have no index to find.
        if (transparent && transparent(x, y)) continue;
        const uint32_t key = Key(p);
        if (!any || key != lastKey) {
          // Every colour met was counted above.
          last = index.find(key)->second;
          lastKey = key;
          any = true;
        }
        out[x] = last;
      }
    } else {
      DitherRowToCube(rows[y], width, 0, y, out);
    }
    // Needed after dithering too, which gives transparent pixels an index like any other.
    if (transparent)
      for (int x = 0; x < width; ++x)
        if (transparent(x, y)) out[x] = 0;
  }
}

}  // namespace

bool RowsToGifFrame(RowBuffer rows, int width, int height, GifFrame& frame, const TransparentPixel& transparent) {
  if (!rows || width < 1 || height < 1 || !ImageSizeAllowed(width, height)) return false;
  const size_t stride = static_cast<size_t>(DibStride(width, 8));
  Table table;
  try {
    // Zeroing also sets the padding at the end of each row. The frame's old pixels may already be
    // gone if false is returned later.
    frame.bits.assign(stride * static_cast<size_t>(height), 0);
    IndexRows(rows, width, height, transparent, frame.bits.data(), stride, table);
  } catch (const std::bad_alloc&) {
    return false;
  }
  frame.left = frame.top = 0;
  frame.width = width;
  frame.height = height;
  frame.interlace = 0;
  frame.colors.assign(table.begin(), table.end());
  frame.transparentIndex = transparent ? 0 : -1;
  return true;
}

bool RowsToGif(RowBuffer rows, int width, int height, ZKTGif& gif, const TransparentPixel& transparent) {
  if (!rows || !gif.Create(width, height, 8)) return false;
  Table table;
  try {
    IndexRows(rows, width, height, transparent, gif.GetBits(), static_cast<size_t>(gif.RowStride()), table);
  } catch (const std::bad_alloc&) {
    return false;
  }
  gif.SetColorEntries(256);
  std::copy(table.begin(), table.end(), gif.GetColorTable());
  gif.m_nTransparentIndex = transparent ? 0 : -1;
  gif.m_nInterlace = 0;
  return true;
}
