/*
 * Turns image files into animation frames in two forms. Both start with the same reader, which
 * picks the image class by format. The preview form dithers each row onto the fixed colour cube
 * and stores it bottom-up; the GIF form collects full-colour rows and a map of clear pixels, then
 * has them converted to a frame with its own colours.
 */
#include "library/anim_frame_image.h"

#include "imagefiles/dither.h"
#include "imagefiles/gif_image.h"
#include "imagefiles/palette_gif.h"
#include "imagefiles/row_buffer.h"
#include "imagefiles/toolkit_image.h"

namespace {

constexpr int kMaxFrameSide = 0xFFFF;

std::unique_ptr<CDibImage> ReadImageFile(const std::string& path) {
  ToolkitFileInformation info;
  if (ToolkitFileInfo(path, info) != 1) return nullptr;
  std::unique_ptr<CDibImage> image;
  // GIF files need their own class, since LoadGifFrame asks it for the transparent index and the
  // index rows.
  if (FileTypeOfFormatCode(info.formatCode) == kFileTypeGif)
    image = std::make_unique<ZKTGif>();
  else
    image = std::make_unique<ZKTGeneric>();
  if (image->LoadFromFile(path) != 1) return nullptr;
  return image;
}

}  // namespace

bool LoadFrameImage(const std::string& path, std::shared_ptr<const FrameImage>& pixels, int& width, int& height) {
  const std::unique_ptr<CDibImage> image = ReadImageFile(path);
  if (!image) return false;
  const int w = image->GetWidth(), h = image->GetHeight();
  // Checked before width and height are assigned, so a refused image leaves the caller's values
  // alone.
  if (w < 0 || h < 0 || w > kMaxFrameSide || h > kMaxFrameSide) return false;
  width = w;
  height = h;
  // Success without pixels: the size is set but `pixels` is not, so callers that need an image
  // must test both.
  if (w == 0 || h == 0 || !image->GetBits()) return true;

  auto frame = std::make_shared<FrameImage>();
  frame->width = w;
  frame->height = h;
  frame->stride = DibStride(w, 8);
  // Widened before multiplying, as stride times height can exceed an int at the largest sizes.
  frame->bits.assign(static_cast<size_t>(frame->stride) * h, 0);
  std::vector<uint8_t> bgr(static_cast<size_t>(w) * 3);
  for (int y = 0; y < h; ++y) {
    if (!image->GetRgbRow(y, bgr.data())) continue;  // a row the file lacks stays index 0
    // Rows come top first and are stored bottom first: with a height of 10, row 0 lands in stored
    // row 9.
    DitherRowToCube(bgr.data(), w, 0, y, frame->bits.data() + static_cast<size_t>(h - 1 - y) * frame->stride);
  }
  pixels = std::move(frame);
  return true;
}

bool LoadGifFrame(const std::string& path, GifFrame& frame) {
  const std::unique_ptr<CDibImage> image = ReadImageFile(path);
  if (!image || !image->GetBits()) return false;
  const int w = image->GetWidth(), h = image->GetHeight();
  if (w < 1 || h < 1 || w > kMaxFrameSide || h > kMaxFrameSide) return false;
  RowBuffer rows = AllocRowBuffer(w, h, 3);
  if (!rows) return false;
  ClearRowBuffer(rows, w, h, 3);  // a row the file lacks stays black
  for (int y = 0; y < h; ++y) image->GetRgbRow(y, rows[y]);
  // A GIF file's transparent pixels stay transparent.
  std::vector<uint8_t> clear;
  const auto* gif = dynamic_cast<const ZKTGif*>(image.get());
  // A negative index means the GIF has no transparent colour; other formats give a null pointer
  // here.
  if (gif && gif->m_nTransparentIndex >= 0) {
    clear.assign(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
      if (gif->GetIndexRow(y, clear.data() + static_cast<size_t>(y) * w))
        for (int x = 0; x < w; ++x) {
          // Each index is replaced in place by a flag: with transparent index 7, the row 7, 3, 7
          // becomes 1, 0, 1.
          uint8_t& pixel = clear[static_cast<size_t>(y) * w + x];
          pixel = pixel == gif->m_nTransparentIndex;
        }
  }
  TransparentPixel transparent;
  // Holds `clear` by reference, so it may only be called while this function runs. Without a map
  // it stays empty.
  if (!clear.empty()) transparent = [&clear, w](int x, int y) { return clear[static_cast<size_t>(y) * w + x] != 0; };
  const bool made = RowsToGifFrame(rows, w, h, frame, transparent);
  FreeRowBuffer(rows, w, h);
  return made;
}
