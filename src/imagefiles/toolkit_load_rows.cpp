// LoadImageRows: any supported image file as 24-bit rows, top row first.
#include <algorithm>
#include <cstring>

#include "imagefiles/gif_image.h"
#include "imagefiles/toolkit_image.h"

namespace {

// Copies the object's picture (rows counted from the top) into the part of
// `rows` both cover.
void CopyObjectRows(const CDibImage& object, RowBuffer rows, int width, int height) {
  const int w = std::min(width, object.GetWidth());
  const int h = std::min(height, object.GetHeight());
  if (w <= 0 || h <= 0) return;
  std::vector<uint8_t> line(static_cast<size_t>(object.GetWidth()) * 3);
  for (int r = 0; r < h; ++r)
    if (object.GetRgbRow(r, line.data())) std::memcpy(rows[r], line.data(), static_cast<size_t>(w) * 3);
}

}  // namespace

int LoadImageRows(const std::string& path, RowBuffer* rows, int* width, int* height, int* fileType,
                  int* bitsPerPixel, plat::PostScriptRead postScript) {
  ToolkitFileInformation info;
  if (!ToolkitFileInfo(path, info, postScript)) return -1;
  RowBuffer buffer = AllocRowBuffer(info.width, info.height, 3);
  // A picture too large for the program counts as unreadable.
  if (!buffer) return -1;
  FillRowBuffer(buffer, info.width, info.height, 255, 255, 255);
  const int type = FileTypeOfFormatCode(info.formatCode);
  if (type == kFileTypeGif) {
    ZKTGif gif;
    if (gif.LoadFromFile(path) > 0) CopyObjectRows(gif, buffer, info.width, info.height);
  } else {
    ZKTGeneric generic(postScript);
    if (generic.LoadFromFile(path) > 0) CopyObjectRows(generic, buffer, info.width, info.height);
  }
  *rows = buffer;
  *width = info.width;
  *height = info.height;
  *fileType = type;
  *bitsPerPixel = info.bitsPerPixel;
  return 0;
}
