#pragma once
// Page template files: a 120 x 120 preview of palette indices, four
// description lines of 80 bytes, then the page text.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int kTemplatePreviewSide = 120;
constexpr int kTemplatePreviewBytes = kTemplatePreviewSide * kTemplatePreviewSide;
constexpr int kTemplateLineBytes = 80;
constexpr uint8_t kTemplateBackground = 235;  // the colour cube's white

// The preview of the picture file at `path` (empty: none): scaled so that
// its longer side is 120, at the top left, dithered onto the colour cube,
// the rest white. A picture that cannot be read leaves it all white.
std::vector<uint8_t> MakeTemplatePreview(const std::string& path);

// The preview of a picture given by its rows (top first, 3 bytes blue,
// green, red each).
std::vector<uint8_t> PreviewFromRows(int width, int height, const std::vector<const uint8_t*>& rows);

// The whole file: `lines` are UTF-8, stored as Windows-1252, each cut to
// 79 bytes and padded with NULs to 80.
std::string BuildTemplateFile(const std::vector<uint8_t>& preview, const std::array<std::string, 4>& lines,
                              std::string_view pageText);
