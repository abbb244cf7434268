#include "library/thumb_make.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "imagefiles/dither.h"
#include "imagefiles/gif_image.h"
#include "imagefiles/toolkit_image.h"
#include "page/engine/color_text.h"

void DrawIntoThumbnail(ThumbBlock& block, int width, int height,
                       const std::function<const uint8_t*(int y)>& row) {
  if (width <= 0 || height <= 0) return;
  int tw = kThumbSize, th = kThumbSize;
  if (width <= kThumbSize && height <= kThumbSize) {
    tw = width;
    th = height;
  } else if (width > height) {
    th = static_cast<int>(int64_t{height} * kThumbSize / width);
  } else if (height > width) {
    tw = static_cast<int>(int64_t{width} * kThumbSize / height);
  }
  const int start = ((kThumbSize - th) / 2) * kThumbSize + (kThumbSize - tw) / 2;
  for (int r = 0; r < th; ++r) {
    const int sy = static_cast<int>(std::min<int64_t>(int64_t{r} * height / th, height - 1));
    const uint8_t* source = row(sy);
    if (!source) continue;
    uint8_t* out = block.data() + start + r * kThumbSize;
    for (int c = 0; c < tw; ++c) {
      const int sx = static_cast<int>(std::min<int64_t>(int64_t{c} * width / tw, width - 1));
      const uint8_t* p = source + static_cast<size_t>(sx) * 3;
      // The dither runs from the scaled picture's own first row and column.
      out[c] = DitherToCube(p[0], p[1], p[2], c, r);
    }
  }
}

std::string ThumbSizeText(int64_t length) { return std::to_string((std::max<int64_t>(length, 0) + 512) / 1024) + "KB"; }

namespace {

// The type name of a file the generic decoder read, from what the toolkit
// said of it before decoding (asking again would read the file once more
// for the same answer).
void NameGenericType(const ToolkitFileInformation& info, std::string& typeName) {
  const int type = FileTypeOfFormatCode(info.formatCode);
  if (type >= kFileTypeTga && type <= kFileTypePct) typeName = FileTypeName(type);
}

// Decodes the file (GIF files with the program's own reader first) and
// names its type; null when neither decoder reads it.
std::unique_ptr<CDibImage> DecodeForThumbnail(const std::string& path, const ToolkitFileInformation& info,
                                              plat::PostScriptRead postScript, std::string& typeName) {
  if (IsGifFile(path)) {
    typeName = "GIF Image";
    auto gif = std::make_unique<ZKTGif>();
    if (gif->Load(path) > 0) return gif;
  }
  auto generic = std::make_unique<ZKTGeneric>(postScript);
  if (generic->Load(path) <= 0) return nullptr;
  NameGenericType(info, typeName);
  return generic;
}

}  // namespace

bool ReadThumbFacts(const std::string& path, ThumbFacts& facts, plat::PostScriptRead postScript) {
  ToolkitFileInformation info;
  if (ToolkitFileInfo(path, info, postScript) != 1) return false;
  facts.thumbnail.fill(kThumbWhite);
  std::unique_ptr<CDibImage> image = DecodeForThumbnail(path, info, postScript, facts.typeName);
  if (image && image->GetBits() && image->GetWidth() > 0 && image->GetHeight() > 0) {
    const int w = image->GetWidth(), h = image->GetHeight();
    facts.widthText = std::to_string(w);
    facts.heightText = std::to_string(h);
    std::vector<uint8_t> line(static_cast<size_t>(w) * 3);
    DrawIntoThumbnail(facts.thumbnail, w, h,
                      [&](int y) -> const uint8_t* { return image->GetRgbRow(y, line.data()) ? line.data() : nullptr; });
  }
  std::error_code ec;
  const uintmax_t length = std::filesystem::file_size(path, ec);
  facts.sizeText = ThumbSizeText(ec ? 0 : static_cast<int64_t>(std::min<uintmax_t>(length, INT64_MAX)));
  return true;
}
