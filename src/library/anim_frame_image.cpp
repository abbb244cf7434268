#include "library/anim_frame_image.h"

#include "imagefiles/dither.h"
#include "imagefiles/gif_image.h"
#include "imagefiles/toolkit_image.h"

namespace {

constexpr int kMaxFrameSide = 0xFFFF;

std::unique_ptr<CDibImage> ReadImageFile(const std::string& path) {
  ToolkitFileInformation info;
  if (ToolkitFileInfo(path, info) != 1) return nullptr;
  std::unique_ptr<CDibImage> image;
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
  if (w < 0 || h < 0 || w > kMaxFrameSide || h > kMaxFrameSide) return false;
  width = w;
  height = h;
  if (w == 0 || h == 0 || !image->GetBits()) return true;

  auto frame = std::make_shared<FrameImage>();
  frame->width = w;
  frame->height = h;
  frame->stride = DibStride(w, 8);
  frame->bits.assign(static_cast<size_t>(frame->stride) * h, 0);
  std::vector<uint8_t> bgr(static_cast<size_t>(w) * 3);
  for (int y = 0; y < h; ++y) {
    if (!image->GetRgbRow(y, bgr.data())) continue;  // a row the file lacks stays index 0
    DitherRowToCube(bgr.data(), w, 0, y, frame->bits.data() + static_cast<size_t>(h - 1 - y) * frame->stride);
  }
  pixels = std::move(frame);
  return true;
}
