#pragma once
// The system clipboard: text, a 24-bit image, and private formats by name.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Text travels as bytes (UTF-8 for user text; page text is ASCII).
bool SetClipboardText(std::string_view text);
std::optional<std::string> GetClipboardText();
bool ClipboardHasText();
// Markup of a page: offered as HTML and, to programs that take only text,
// as text. What the clipboard offers as HTML (nullopt: it offers none).
bool SetClipboardMarkup(std::string_view markup);
std::optional<std::string> GetClipboardHtml();

// A 24-bit image as rows of blue, green, red bytes, top row first, rows packed
// without gaps (width * 3 bytes each).
struct ClipboardImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bgrRows;
};
bool SetClipboardImage(const ClipboardImage& image);
std::optional<ClipboardImage> GetClipboardImage();
bool ClipboardHasImage();

// The image as a packed DIB (BITMAPINFOHEADER, 24 bits, rows bottom-up and
// padded to 4 bytes), as a Windows program hands CF_DIB around.
std::vector<uint8_t> DibFromImage(const ClipboardImage& image);
// Reads 24-bit and 8-bit (palette) packed DIBs; nullopt on anything malformed.
std::optional<ClipboardImage> ImageFromDib(const std::vector<uint8_t>& dib);

// Private formats, named like "PV Image Layer". Setting one replaces what is
// on the clipboard; SetClipboardData with several entries puts them together.
struct ClipboardEntry {
  std::string format;             // a private format name
  std::vector<uint8_t> bytes;
};
bool SetClipboardData(const std::vector<ClipboardEntry>& entries,
                      const ClipboardImage* alsoImage = nullptr);
std::optional<std::vector<uint8_t>> GetClipboardData(std::string_view format);
bool ClipboardHasFormat(std::string_view format);
// Private formats travel as "application/x-<owner>-<format>"; the application
// names the owner once at start ("plat" when it names none).
void SetClipboardFormatOwner(std::string owner);

}  // namespace plat
