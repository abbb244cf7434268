/*
 * Builds template files: a square preview of dithered pixels, four text fields of fixed size, then
 * the page text. MakeTemplatePreview loads an image as rows and hands them to PreviewFromRows;
 * without a usable image the preview is plain background.
 */
#include "page/commands/template_file.h"

#include <algorithm>

#include "imagefiles/dither.h"
#include "imagefiles/gif_image.h"
#include "imagefiles/row_buffer.h"
#include "imagefiles/toolkit_image.h"
#include "platform/os/cp1252.h"

std::vector<uint8_t> PreviewFromRows(int width, int height, const std::vector<const uint8_t*>& rows) {
  std::vector<uint8_t> preview(kTemplatePreviewBytes, kTemplateBackground);
  if (width <= 0 || height <= 0 || static_cast<int>(rows.size()) < height) return preview;
  const int side = kTemplatePreviewSide;
  // The longer side fills the square and the shorter one keeps the proportion, at least one pixel:
  // 200 by 100 takes the full width and the upper half. The rest stays background.
  const int scaledW = width >= height ? side : std::max(1, width * side / height);
  const int scaledH = width >= height ? std::max(1, height * side / width) : side;
  for (int i = 0; i < scaledH; ++i) {
    const int y = std::min(height - 1, i * height / scaledH);
    // A row that could not be read leaves its line in the background colour.
    if (!rows[y]) continue;
    for (int j = 0; j < scaledW; ++j) {
      const int x = std::min(width - 1, j * width / scaledW);
      const uint8_t* p = rows[y] + x * 3;
      preview[i * side + j] = DitherToCube(p[0], p[1], p[2], j, i);
    }
  }
  return preview;
}

std::vector<uint8_t> MakeTemplatePreview(const std::string& path) {
  if (path.empty()) return std::vector<uint8_t>(kTemplatePreviewBytes, kTemplateBackground);
  ToolkitFileInformation info{};
  if (!ToolkitFileInfo(path, info)) return std::vector<uint8_t>(kTemplatePreviewBytes, kTemplateBackground);
  // A GIF is read by the program's own reader with its own size and colours.
  ZKTGif gif;
  if (ToolkitFormatCode("GIF") == info.formatCode && gif.LoadFromFile(path) > 0) {
    // All lines are allocated up front, so the pointers collected in `rows` stay valid.
    std::vector<std::vector<uint8_t>> lines(gif.GetHeight(), std::vector<uint8_t>(gif.GetWidth() * 3));
    std::vector<const uint8_t*> rows;
    for (int y = 0; y < gif.GetHeight(); ++y) rows.push_back(gif.GetRgbRow(y, lines[y].data()) ? lines[y].data() : nullptr);
    return PreviewFromRows(gif.GetWidth(), gif.GetHeight(), rows);
  }
  RowBuffer buffer = nullptr;
  int width = 0, height = 0, type = 0, bits = 0;
  if (LoadImageRows(path, &buffer, &width, &height, &type, &bits) != 0 || !buffer)
    return std::vector<uint8_t>(kTemplatePreviewBytes, kTemplateBackground);
  std::vector<const uint8_t*> rows(buffer, buffer + height);
  std::vector<uint8_t> preview = PreviewFromRows(width, height, rows);
  // Only now, because `rows` points into the buffer; the preview holds its own pixels.
  FreeRowBuffer(buffer, width, height);
  return preview;
}

std::string BuildTemplateFile(const std::vector<uint8_t>& preview, const std::array<std::string, 4>& lines,
                              std::string_view pageText) {
  std::string file(preview.begin(), preview.end());
  file.resize(kTemplatePreviewBytes, static_cast<char>(kTemplateBackground));
  for (const std::string& line : lines) {
    // Cut after the conversion, when each character is one byte, and one short of the field, so
    // that at least one zero byte ends it.
    std::string field = plat::Utf8ToCp1252(line).substr(0, kTemplateLineBytes - 1);
    field.resize(kTemplateLineBytes, '\0');
    file += field;
  }
  file += pageText;
  return file;
}
