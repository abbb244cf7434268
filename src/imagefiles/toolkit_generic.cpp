// The general image file object and the toolkit calls behind it.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

#include "imagefiles/image_limits.h"
#include "imagefiles/toolkit_image.h"
#include "platform/imaging/imaging.h"

namespace {

// The toolkit's quality 2 is its best; JPEG files get a high quality.
constexpr int kJpegQuality = 90;

const char* WriterFormat(int fileType) {
  switch (fileType) {
    case kFileTypeTga: return "TGA";
    case kFileTypePcx: return "PCX";
    case kFileTypeBmp: return "BMP";
    case kFileTypeGif: return "GIF";
    case kFileTypeTiff: return "TIFF";
    case kFileTypeEps: return "EPS";
    case kFileTypeJpeg: return "JPEG";
    default: return nullptr;
  }
}

// GIF files are the program's own format: their information comes from
// the header (the logical screen), without the library's GIF coder, which
// refuses some files the program's reader takes (small interlaced ones).
int GifFileInfo(const std::string& path, ToolkitFileInformation& info) {
  const std::unique_ptr<ByteSource> file = OpenFileSource(path);
  unsigned char head[13] = {};
  if (!file || file->Read(head, sizeof head) != sizeof head) return 0;
  if (std::memcmp(head, "GIF87a", 6) != 0 && std::memcmp(head, "GIF89a", 6) != 0) return 0;
  const int w = head[6] | (head[7] << 8), h = head[8] | (head[9] << 8);
  if (w == 0 || h == 0) return 0;
  info.formatCode = ToolkitFormatCode("GIF");
  info.width = w;
  info.height = h;
  info.bitsPerPixel = (head[10] & 0x80) ? (head[10] & 0x07) + 1 : 8;
  info.fileSize = static_cast<int>(std::min<uint64_t>(file->Length(), INT_MAX));
  return 1;
}

// The first bytes of a file, up to `n`.
std::vector<uint8_t> FileHead(ByteSource& file, size_t n) {
  std::vector<uint8_t> head(static_cast<size_t>(std::min<uint64_t>(file.Length(), n)));
  head.resize(file.Read(head.data(), head.size()));
  return head;
}

// The layout of a BMP file from its headers, masks and colour table.
BmpLayout BmpFileLayout(const std::string& path, uint64_t* length = nullptr) {
  const std::unique_ptr<ByteSource> file = OpenFileSource(path);
  if (!file) return BmpLayout{"it could not be read"};
  if (length) *length = file->Length();
  std::vector<uint8_t> head = FileHead(*file, 14 + 40);
  // Headers and masks: the 40-byte header's masks follow it.
  if (head.size() >= 18) {
    const std::vector<uint8_t> more = FileHead(*file, std::min<uint32_t>(GetU32(head.data() + 14), 1024) + 16);
    head.insert(head.end(), more.begin(), more.end());
  }
  return ParseBmpHeader(head, file->Length());
}

// BMP files are read by the program's own reader, whatever header version
// they carry; the toolkit would take their layout from the file on trust.
int BmpFileInfo(const std::string& path, ToolkitFileInformation& info) {
  uint64_t length = 0;
  const BmpLayout l = BmpFileLayout(path, &length);
  if (!l.error.empty()) return 0;
  info.formatCode = ToolkitFormatCode("BMP");
  info.width = l.width;
  info.height = l.height;
  info.bitsPerPixel = l.bits <= 8 ? l.bits : 24;
  info.fileSize = static_cast<int>(std::min<uint64_t>(length, INT_MAX));
  return 1;
}

// The width and height a file's header declares, for the formats whose
// header says so in fixed places; false for others.
bool DeclaredSize(const std::string& format, const std::vector<uint8_t>& head, int64_t* w, int64_t* h) {
  if (format == "GIF" && head.size() >= 10) {
    *w = GetU16(head.data() + 6), *h = GetU16(head.data() + 8);
  } else if (format == "PCX" && head.size() >= 12) {
    *w = int64_t{GetU16(head.data() + 8)} - GetU16(head.data() + 4) + 1;
    *h = int64_t{GetU16(head.data() + 10)} - GetU16(head.data() + 6) + 1;
  } else if (format == "TGA" && head.size() >= 16) {
    *w = GetU16(head.data() + 12), *h = GetU16(head.data() + 14);
  } else if (format == "BMP" && head.size() >= 26) {
    *w = static_cast<int32_t>(GetU32(head.data() + 18));
    const int32_t rawHeight = static_cast<int32_t>(GetU32(head.data() + 22));
    *h = rawHeight < 0 ? -int64_t{rawHeight} : rawHeight;
  } else {
    return false;
  }
  return true;
}

}  // namespace

plat::PostScriptStop PostScriptStopOf(const std::string& path) {
  const std::string format = plat::DetectImageFormat(path);
  return format == "EPS" || format == "EPT" ? plat::LastPostScriptStop() : plat::PostScriptStop::None;
}

std::string PostScriptStopReason(const std::string& path) {
  switch (PostScriptStopOf(path)) {
    case plat::PostScriptStop::TooLong:
      return "its PostScript program ran longer than " + std::to_string(plat::GetImagingLimits().postScriptSeconds) +
             " seconds and was stopped";
    case plat::PostScriptStop::WroteTooMuch:
      return "its PostScript program wrote more than it may (a picture too large, or files of its own) and was "
             "stopped";
    case plat::PostScriptStop::Stopped: return "its reading was stopped";
    case plat::PostScriptStop::None: break;
  }
  return {};
}

std::string ImageFileProblem(const std::string& path, plat::PostScriptRead postScript) {
  const std::unique_ptr<ByteSource> file = OpenFileSource(path);
  if (!file) return "the file could not be read";
  if (file->Length() == 0) return "the file is empty";
  const std::string format = plat::DetectImageFormat(path);
  if (format.empty()) return "it is not an image file of a kind the program reads";
  int64_t w = 0, h = 0;
  const plat::ImagingLimits limits = plat::GetImagingLimits();
  if (DeclaredSize(format, FileHead(*file, 32), &w, &h) && w > 0 && h > 0 &&
      (!ImageSizeAllowed(w, h) || w > limits.maxWidth || h > limits.maxHeight))
    return "its header gives a picture of " + std::to_string(w) + " x " + std::to_string(h) +
           " pixels, larger than the program can open";
  if (format == "BMP") {
    const BmpLayout l = BmpFileLayout(path);
    if (!l.error.empty()) return l.error;
  }
  const std::string helper = plat::MissingImagingHelper(path);
  if (!helper.empty()) return "reading it needs " + helper + ", which is not installed";
  if (format == "EPS" || format == "EPT") {
    if (postScript != plat::PostScriptRead::Run)
      return "PostScript pictures are read only from a file the user opens (File > Open, a recent file, a "
             "library item or a dropped file), not from a page's pictures";
    // The last read of this file ended for a reason other than its bytes;
    // one the user stopped needs no word.
    if (PostScriptStopOf(path) == plat::PostScriptStop::Stopped) return {};
    if (std::string stopped = PostScriptStopReason(path); !stopped.empty()) return stopped;
  }
  return "it is damaged or cut short";
}

int ToolkitFileInfo(const std::string& path, ToolkitFileInformation& info, plat::PostScriptRead postScript) {
  if (path.empty()) return 0;
  const std::string format = plat::DetectImageFormat(path);
  if (format == "GIF") return GifFileInfo(path, info);
  if (format == "BMP") return BmpFileInfo(path, info);
  plat::ImagePing ping;
  if (!plat::PingImage(path, ping, postScript)) return 0;
  info.formatCode = ToolkitFormatCode(ping.format);
  info.width = ping.width;
  info.height = ping.height;
  info.bitsPerPixel = ping.bitsPerPixel;
  info.fileSize = static_cast<int>(std::min<int64_t>(ping.fileSize, INT_MAX));
  return 1;
}

int WriteImageFile(const std::string& path, const unsigned char* const* rows, int width, int height, int fileType,
                   int bitsPerPixel) {
  const char* format = WriterFormat(fileType);
  if (!format || path.empty()) {
    errno = 0;
    return 0;
  }
  return plat::WriteImage(path, format, rows, width, height, bitsPerPixel, kJpegQuality) ? 1 : 0;
}

std::string ImageWriteProblem(int error) {
  return error != 0 ? std::strerror(error) : "the image could not be written in this format";
}

ZKTGeneric::ZKTGeneric(plat::PostScriptRead postScript) : m_postScript(postScript) {
  m_nSaveQuality = 2;
  m_bRowsAligned = 1;
}

ZKTGeneric::~ZKTGeneric() = default;

int ZKTGeneric::LoadFromFile(const std::string& path) {
  if (path.empty()) return -1;
  if (plat::DetectImageFormat(path) == "BMP") return LoadBmp(path);
  if (LoadThroughToolkit(path) <= 0) return 0;
  // The toolkit delivers the top row first; the object keeps the bottom row first.
  return FlipRows() ? 1 : 0;
}

int ZKTGeneric::LoadBmp(const std::string& path) {
  const std::unique_ptr<ByteSource> file = OpenFileSource(path);
  if (!file || !ReadBmp(*file)) return 0;
  m_nFormatCode = ToolkitFormatCode("BMP");
  if (StorageBits() < 8) {
    // Palette files are held with one index byte per pixel, as the toolkit's are.
    std::vector<uint8_t> bits(static_cast<size_t>(DibStride(m_nWidth, 8)) * m_nHeight);
    for (int y = 0; y < m_nHeight; ++y)
      GetIndexRow(y, bits.data() + static_cast<size_t>(m_nHeight - 1 - y) * DibStride(m_nWidth, 8));
    std::unique_ptr<BitmapInfo> old = std::move(m_pInfo);
    MakeHeader(m_nWidth, m_nHeight, 8, 256);
    std::copy(old->bmiColors.begin(), old->bmiColors.end(), m_pInfo->bmiColors.begin());
    m_Bits = std::move(bits);
    m_nColorEntries = 256;
  }
  m_nRowBytes = RowStride();
  m_pInfo->bmiHeader.biSizeImage = static_cast<uint32_t>(m_nRowBytes) * m_nHeight;
  return 1;
}

int ZKTGeneric::LoadThroughToolkit(const std::string& path) {
  ToolkitFileInformation info;
  if (!ToolkitFileInfo(path, info, m_postScript)) return 0;
  plat::DecodedImage image;
  if (!plat::ReadImage(path, image, m_postScript) || !ImageSizeAllowed(image.width, image.height)) return 0;
  // Palette indices when the toolkit gives them (files of 8 bits or fewer);
  // anything else (true colour, or a palette with transparency already
  // laid on white) as 24-bit rows. The layout follows the decoded rows, so
  // the copy below never reads past them whatever the file information said.
  const bool indexed = image.indexed;
  const int storageBits = indexed ? 8 : 24;
  m_nWidth = image.width;
  m_nHeight = image.height;
  m_nFormatCode = info.formatCode;
  m_bRowsAligned = 1;
  m_nRowBytes = DibStride(m_nWidth, storageBits);
  const size_t pixelBytes = static_cast<size_t>(m_nWidth) * (indexed ? 1 : 3);
  if (pixelBytes == static_cast<size_t>(m_nRowBytes)) {
    // Rows that need no padding are kept as decoded, not copied.
    m_Bits = std::move(image.pixels);
  } else {
    try {
      m_Bits.assign(static_cast<size_t>(m_nRowBytes) * m_nHeight, 0);
    } catch (const std::bad_alloc&) {
      return 0;
    }
    for (int y = 0; y < m_nHeight; ++y)
      std::memcpy(m_Bits.data() + static_cast<size_t>(y) * m_nRowBytes, image.Row(y), pixelBytes);
  }
  m_nImageDepth = indexed ? std::clamp(info.bitsPerPixel, 1, 8) : 24;
  m_nColorEntries = indexed ? 256 : 0;
  MakeHeader(m_nWidth, m_nHeight, storageBits, m_nColorEntries);
  m_pInfo->bmiHeader.biSizeImage = static_cast<uint32_t>(m_nRowBytes) * m_nHeight;
  if (indexed) {
    const size_t entries = std::min<size_t>(image.palette.size() / 3, 256);
    for (size_t i = 0; i < entries; ++i)
      m_pInfo->bmiColors[i] = RgbQuad{image.palette[i * 3 + 2], image.palette[i * 3 + 1], image.palette[i * 3], 0};
  }
  return 1;
}

int ZKTGeneric::SaveToFile(const std::string& path) {
  if (path.empty() || m_Bits.empty() || m_nWidth <= 0 || m_nHeight <= 0) return 0;
  RowBuffer rows = AllocRowBuffer(m_nWidth, m_nHeight, 3);
  if (!rows) return 0;
  bool ok = true;
  for (int y = 0; y < m_nHeight && ok; ++y) ok = GetRgbRow(y, rows[y]);
  const int written =
      ok ? WriteImageFile(path, rows, m_nWidth, m_nHeight, FileTypeOfFormatCode(m_nFormatCode), m_nSaveDepth) : 0;
  FreeRowBuffer(rows, m_nWidth, m_nHeight);
  return written;
}

plat::ArchiveClass ZKTGenericArchiveClass() {
  return plat::ArchiveClass{"ZKTGeneric", {1}, [] { return std::make_unique<ZKTGeneric>(); }};
}
