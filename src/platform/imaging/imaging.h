// Reading and writing image files through GraphicsMagick, kept to the
// formats the program knows and to fixed resource limits. Files are
// decoded from memory with the coder their signature names, so neither the
// file name nor an unlisted coder ever takes part in decoding.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct ImagingLimits {
  int maxWidth = 16384;
  int maxHeight = 16384;
  int64_t maxPixels = int64_t{1} << 26;
  int64_t maxMemoryBytes = int64_t{1} << 30;
  int64_t maxFileBytes = int64_t{256} << 20;
  // A PostScript file's program may run this long (on the clock and on the
  // processor) before it is stopped and the file refused.
  int postScriptSeconds = 20;
};
void SetImagingLimits(const ImagingLimits& limits);
ImagingLimits GetImagingLimits();

// What a file is, without decoding its pixels.
struct ImagePing {
  std::string format;        // the coder's name: "GIF", "JPEG", "TIFF", ...
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;      // 1, 4 or 8 for palette images, else 24
  int pages = 1;
  int64_t fileSize = 0;
};

// A decoded picture: with a palette (at most 256 entries, red, green, blue)
// one index byte per pixel, else blue, green, red bytes; rows top row first,
// packed.
struct DecodedImage {
  int width = 0;
  int height = 0;
  bool indexed = false;
  std::vector<uint8_t> pixels;
  std::vector<uint8_t> palette;   // 3 bytes per entry, red, green, blue
  const uint8_t* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * width * (indexed ? 1 : 3); }
};

// PostScript files are programs, run by Ghostscript, an outside program,
// in a child process with limits on its time and on what it writes (on the
// user-interface thread the windows keep painting meanwhile and Escape
// stops it). A read runs one only when its caller says the user asked for
// that very file as a picture (opening it by name, a preview, a conversion,
// library items being added); every other read, a page's pictures above
// all, refuses PostScript whatever the file's path.
enum class PostScriptRead { Refuse, Run };

// Why the last PostScript read on this thread gave no picture when the file
// was not found faulty: it ran past the time limit, it wrote more than it
// may, or it was stopped (Escape, or the program ending).
enum class PostScriptStop { None, TooLong, WroteTooMuch, Stopped };
PostScriptStop LastPostScriptStop();

// The outside program reading `path` needs and this machine lacks, as the
// user knows it ("Ghostscript (\"gs\")" for a PostScript file when gs is
// not on the PATH); empty when nothing is missing.
std::string MissingImagingHelper(const std::string& path);

// The coder the file's signature (or, for Targa files, which have none, its
// extension) names; empty when the file is of no allowed format.
std::string DetectImageFormat(const std::string& path);
// False when the file is missing, of no allowed format or unreadable.
bool PingImage(const std::string& path, ImagePing& info, PostScriptRead postScript = PostScriptRead::Refuse);
// The first picture of the file; false on any failure.
bool ReadImage(const std::string& path, DecodedImage& image, PostScriptRead postScript = PostScriptRead::Refuse);

// Writes packed blue, green, red rows (top row first) as `format` ("TGA",
// "PCX", "BMP", "GIF", "TIFF", "EPS", "JPEG") at 8 or 24 bits per pixel;
// `jpegQuality` 1 to 100. The file is replaced only when all was written.
// On failure errno is the system's reason when the file could not be
// written (ENOSPC, EACCES, ...), 0 when the picture could not be made in
// the format (LastImagingError says why).
bool WriteImage(const std::string& path, std::string_view format, const uint8_t* const* rows, int width,
                int height, int bitsPerPixel, int jpegQuality = 90);

// The allowed formats and whether this machine's library reads them.
struct FormatSupport {
  std::string name;
  bool readable = false;
  bool writable = false;
};
std::vector<FormatSupport> ImagingFormats();
// Last error text of this thread's imaging calls (for reports and tests).
std::string LastImagingError();

}  // namespace plat
