// Which coder a file is for, from its first bytes. Only formats the program
// lists are named; everything else (PNG, SVG, MVG, text, ...) is refused
// before GraphicsMagick sees the data.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/files/whole_file.h"
#include "platform/imaging/imaging_internal.h"

namespace plat::imaging_detail {

namespace {

bool StartsWith(const std::vector<uint8_t>& b, size_t at, std::string_view sig) {
  return b.size() >= at + sig.size() && std::memcmp(b.data() + at, sig.data(), sig.size()) == 0;
}

std::string LowerExtension(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

bool LooksLikePcx(const std::vector<uint8_t>& b) {
  return b.size() >= 128 && b[0] == 0x0A && b[1] <= 5 && b[2] <= 1 &&
         (b[3] == 1 || b[3] == 2 || b[3] == 4 || b[3] == 8);
}

bool LooksLikePict(const std::vector<uint8_t>& b) {
  // 512-byte application header, picture size, frame, then the version op.
  return StartsWith(b, 522, std::string_view("\x00\x11\x02\xff", 4)) || StartsWith(b, 522, "\x11\x01");
}

}  // namespace

std::string FormatFromBytes(const std::vector<uint8_t>& b, const std::string& path) {
  using namespace std::string_view_literals;
  if (StartsWith(b, 0, "GIF87a") || StartsWith(b, 0, "GIF89a")) return "GIF";
  if (StartsWith(b, 0, "BM")) return "BMP";
  if (StartsWith(b, 0, "\xff\xd8\xff")) return "JPEG";
  if (StartsWith(b, 0, "II*\0"sv) || StartsWith(b, 0, "MM\0*"sv)) return "TIFF";
  if (StartsWith(b, 0, "%!PS")) return "EPS";
  if (StartsWith(b, 0, "\xc5\xd0\xd3\xc6")) return "EPT";
  if (StartsWith(b, 0, "\xd7\xcd\xc6\x9a") || StartsWith(b, 0, "\x01\x00\x09\x00\x00\x03"sv) ||
      StartsWith(b, 0, "\x02\x00\x09\x00\x00\x03"sv))
    return "WMF";
  if (StartsWith(b, 0, "\x00\x00\x01\x00"sv) && b.size() >= 6 && (b[4] | b[5]) != 0) return "ICO";
  if (StartsWith(b, 0, "\x52\xcc")) return "RLE";
  if (StartsWith(b, 0x800, "PCD_IPI")) return "PCD";
  if (LooksLikePcx(b)) return "PCX";
  if (LooksLikePict(b)) return "PICT";
  // Targa files carry no signature: their extension names them.
  const std::string ext = LowerExtension(path);
  if (ext == "tga" || ext == "vda" || ext == "icb" || ext == "vst") return "TGA";
  return {};
}

std::string DetectFormat(const std::string& path) {
  const int fd = OpenRegularFile(path);
  if (fd < 0) return {};
  std::vector<uint8_t> head(2048 + 16);
  head.resize(ReadUpTo(fd, head.data(), head.size()));
  ::close(fd);
  return FormatFromBytes(head, path);
}

bool IsPostScript(std::string_view format) { return format == "EPS" || format == "EPT"; }

}  // namespace plat::imaging_detail
