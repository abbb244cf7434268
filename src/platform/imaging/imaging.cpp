#include "platform/imaging/imaging.h"

#include <magick/api.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <mutex>
#include <vector>

#include "platform/files/whole_file.h"
#include "platform/imaging/imaging_internal.h"
#include "platform/os/launch.h"

namespace plat {

namespace {

using imaging_detail::DetectFormat;
using imaging_detail::IsPostScript;

ImagingLimits g_limits;
thread_local std::string g_lastError;
thread_local PostScriptStop g_lastStop = PostScriptStop::None;

// The formats the program reads or writes through the library.
struct AllowedFormat {
  const char* name;
  bool write;
};
constexpr AllowedFormat kAllowed[] = {
    {"TGA", true}, {"PCX", true}, {"BMP", true}, {"RLE", false}, {"GIF", true},  {"TIFF", true},
    {"ICO", false}, {"EPS", true}, {"EPT", false}, {"JPEG", true}, {"PCD", false}, {"WMF", false},
    {"PICT", false},
};

// PostScript is read by running Ghostscript.
constexpr const char* kPostScriptHelper = "gs";
constexpr const char* kPostScriptHelperName = "Ghostscript (\"gs\")";

std::string MissingHelperFor(std::string_view format) {
  if (IsPostScript(format) && FindProgramOnPath(kPostScriptHelper).empty()) return kPostScriptHelperName;
  return {};
}

const AllowedFormat* FindAllowed(std::string_view name) {
  for (const AllowedFormat& f : kAllowed)
    if (name == f.name) return &f;
  return nullptr;
}

void ApplyLimits() {
  SetMagickResourceLimit(WidthResource, g_limits.maxWidth);
  SetMagickResourceLimit(HeightResource, g_limits.maxHeight);
  SetMagickResourceLimit(PixelsResource, g_limits.maxPixels);
  SetMagickResourceLimit(MemoryResource, g_limits.maxMemoryBytes);
  SetMagickResourceLimit(MapResource, g_limits.maxMemoryBytes);
  SetMagickResourceLimit(DiskResource, g_limits.maxMemoryBytes);
}

// Every coder the library may run, by any of its names: the allowed
// formats, and the portable-anymap coders that decode what Ghostscript
// draws of PostScript files. The library picks a coder by the data's own
// signature whatever coder it is asked for, so the others are removed
// rather than merely not asked for. The PostScript coders are removed too:
// reading, they would start Ghostscript themselves, with no time limit,
// writing where they like; PostScript is read by RenderPostScript, and the
// EPS writer (which runs no outside program) comes back on its own.
constexpr const char* kKeptCoders[] = {
    "TGA", "ICB", "VDA", "VST", "PCX", "BMP", "BMP2", "BMP3", "RLE", "GIF", "GIF87", "TIFF", "TIF",
    "ICO", "ICON", "ICODIB", "JPEG", "JPG", "PCD", "WMF", "PICT", "PCT", "PNM", "PPM", "PGM", "PBM",
};
constexpr const char* kPostScriptWriter = "EPS";

void RemoveOtherCoders() {
  ExceptionInfo ex;
  GetExceptionInfo(&ex);
  std::vector<std::string> remove;
  MagickInfo writer{};
  if (MagickInfo** list = GetMagickInfoArray(&ex)) {
    for (MagickInfo** p = list; *p; ++p) {
      const std::string_view name = (*p)->name;
      if (name == kPostScriptWriter) writer = **p;
      if (std::find(std::begin(kKeptCoders), std::end(kKeptCoders), name) == std::end(kKeptCoders))
        remove.emplace_back(name);
    }
    MagickFree(list);
  }
  DestroyExceptionInfo(&ex);
  for (const std::string& name : remove) UnregisterMagickInfo(name.c_str());
  if (writer.encoder) {
    MagickInfo* entry = SetMagickInfo(kPostScriptWriter);
    entry->encoder = writer.encoder;
    entry->description = writer.description;
    entry->module = writer.module;
    entry->adjoin = MagickFalse;
    entry->seekable_stream = writer.seekable_stream;
    entry->blob_support = writer.blob_support;
    entry->thread_support = writer.thread_support;
    entry->coder_class = writer.coder_class;
    RegisterMagickInfo(entry);
  }
}

void EnsureInitialized() {
  static std::once_flag once;
  std::call_once(once, [] {
    InitializeMagick(nullptr);
    RemoveOtherCoders();
    ApplyLimits();
  });
}

// RAII holders for the library's objects.
struct Exception {
  ExceptionInfo info;
  Exception() { GetExceptionInfo(&info); }
  ~Exception() { DestroyExceptionInfo(&info); }
  void Remember() const {
    if (info.severity != UndefinedException)
      g_lastError = std::string(info.reason ? info.reason : "") + " " + (info.description ? info.description : "");
  }
};
struct Info {
  ImageInfo* p = CloneImageInfo(nullptr);
  ~Info() { DestroyImageInfo(p); }
};
struct ImageList {
  Image* p = nullptr;
  ~ImageList() {
    if (p) DestroyImageList(p);
  }
};

// What a file gives the library to decode: the bytes, the coder that
// decodes them, and the file's own format and size. A PostScript file is
// drawn by Ghostscript first; its pixmap is decoded.
struct Decodable {
  std::string format;
  std::string coder;
  std::vector<uint8_t> bytes;
  int64_t fileSize = 0;
};

// Reads the file (within the size limit) and decides its coder. False when
// the format is not allowed here or this library cannot decode it.
bool LoadForDecoding(const std::string& path, PostScriptRead postScriptRead, Decodable& out) {
  EnsureInitialized();
  g_lastError.clear();
  g_lastStop = PostScriptStop::None;
  out.format = DetectFormat(path);
  if (out.format.empty()) {
    g_lastError = "unknown or unsupported format";
    return false;
  }
  const bool postScript = IsPostScript(out.format);
  if (postScript && postScriptRead != PostScriptRead::Run) {
    g_lastError = "PostScript is read only when the user opens the file";
    return false;
  }
  if (const std::string missing = MissingHelperFor(out.format); !missing.empty()) {
    g_lastError = missing + " is needed to read PostScript files and is not installed (package ghostscript)";
    return false;
  }
  out.coder = postScript ? "PNM" : out.format;
  Exception ex;
  const MagickInfo* coder = GetMagickInfo(out.coder.c_str(), &ex.info);
  if (!coder || !coder->decoder) {
    g_lastError = "no decoder for " + out.format;
    return false;
  }
  if (!ReadWholeFile(path, &out.bytes, static_cast<size_t>(g_limits.maxFileBytes)) || out.bytes.empty()) {
    g_lastError = "cannot read file";
    return false;
  }
  out.fileSize = static_cast<int64_t>(out.bytes.size());
  if (postScript) {
    // The pixmap of the largest picture allowed, with room for its header.
    const int64_t maxPixmap = g_limits.maxPixels * 3 + 4096;
    imaging_detail::PostScriptRender drawn =
        imaging_detail::RenderPostScript(out.format, out.bytes, g_limits.postScriptSeconds, maxPixmap);
    g_lastStop = drawn.stop;
    if (drawn.pixmap.empty()) {
      g_lastError = drawn.error;
      return false;
    }
    out.bytes = std::move(drawn.pixmap);
  }
  return true;
}

// Decodes (or only pings) the first picture with the named coder.
Image* Decode(const std::string& format, const std::vector<uint8_t>& bytes, bool ping, Exception& ex) {
  Info info;
  std::strncpy(info.p->magick, format.c_str(), MaxTextExtent - 1);
  // The coder we chose decodes the bytes: named with the library's
  // "FORMAT:" prefix, it is not guessed again from them (left to guess, the
  // library would hand a file that starts like PostScript to Ghostscript,
  // whatever its name and the PostScript rule above said).
  std::snprintf(info.p->filename, MaxTextExtent, "%s:", format.c_str());
  if (!ping) {
    // The first picture only; for Photo CD the number picks one of the
    // resolutions the file holds instead, and 3 is the base picture
    // (768 x 512) that the file information gives (0 would be the 192 x 128
    // thumbnail).
    info.p->subimage = format == "PCD" ? 3 : 0;
    info.p->subrange = 1;
  }
  Image* image = ping ? PingBlob(info.p, bytes.data(), bytes.size(), &ex.info)
                      : BlobToImage(info.p, bytes.data(), bytes.size(), &ex.info);
  ex.Remember();
  return image;
}

int PaletteBits(const Image* image) {
  if (image->storage_class != PseudoClass || image->colors == 0 || image->colors > 256) return 24;
  if (image->colors <= 2) return 1;
  if (image->colors <= 16) return 4;
  return 8;
}

uint8_t Blend(Quantum c, unsigned alpha255) {
  const unsigned v = ScaleQuantumToChar(c);
  return static_cast<uint8_t>((v * alpha255 + 255 * (255 - alpha255) + 127) / 255);
}

bool CopyPixels(Image* image, DecodedImage& out) {
  Exception ex;
  const int w = static_cast<int>(image->columns), h = static_cast<int>(image->rows);
  const bool indexed = image->storage_class == PseudoClass && image->colors > 0 && image->colors <= 256 &&
                       !image->matte && image->colormap;
  out.width = w;
  out.height = h;
  out.indexed = indexed;
  out.palette.clear();
  // Each row is made in a line and appended: filling the picture with zeros
  // first would write every byte of it twice.
  const size_t rowBytes = static_cast<size_t>(w) * (indexed ? 1 : 3);
  std::vector<uint8_t> line(rowBytes);
  out.pixels.clear();
  out.pixels.reserve(rowBytes * h);
  if (indexed)
    for (unsigned long i = 0; i < image->colors; ++i) {
      out.palette.push_back(ScaleQuantumToChar(image->colormap[i].red));
      out.palette.push_back(ScaleQuantumToChar(image->colormap[i].green));
      out.palette.push_back(ScaleQuantumToChar(image->colormap[i].blue));
    }
  for (int y = 0; y < h; ++y) {
    const PixelPacket* p = AcquireImagePixels(image, 0, y, w, 1, &ex.info);
    if (!p) {
      ex.Remember();
      return false;
    }
    uint8_t* row = line.data();
    if (indexed) {
      const IndexPacket* idx = AccessImmutableIndexes(image);
      if (!idx) return false;
      for (int x = 0; x < w; ++x) row[x] = static_cast<uint8_t>(std::min<unsigned>(idx[x], image->colors - 1));
    } else {
      for (int x = 0; x < w; ++x, row += 3) {
        // Transparent parts show on white, as the program's own pictures do.
        const unsigned alpha = image->matte ? 255u - ScaleQuantumToChar(p[x].opacity) : 255u;
        row[0] = Blend(p[x].blue, alpha);
        row[1] = Blend(p[x].green, alpha);
        row[2] = Blend(p[x].red, alpha);
      }
    }
    out.pixels.insert(out.pixels.end(), line.begin(), line.end());
  }
  return true;
}

const char* WriterName(std::string_view format) {
  // The classic 40-byte header, which every reader of BMP files knows.
  if (format == "BMP") return "BMP3";
  return nullptr;
}

}  // namespace

void SetImagingLimits(const ImagingLimits& limits) {
  EnsureInitialized();
  g_limits = limits;
  ApplyLimits();
}

ImagingLimits GetImagingLimits() { return g_limits; }

PostScriptStop LastPostScriptStop() { return g_lastStop; }

std::string DetectImageFormat(const std::string& path) { return DetectFormat(path); }

std::string LastImagingError() { return g_lastError; }

std::string MissingImagingHelper(const std::string& path) { return MissingHelperFor(DetectFormat(path)); }

bool PingImage(const std::string& path, ImagePing& result, PostScriptRead postScript) {
  Decodable file;
  if (!LoadForDecoding(path, postScript, file)) return false;
  Exception ex;
  ImageList list{Decode(file.coder, file.bytes, true, ex)};
  if (!list.p || list.p->columns == 0 || list.p->rows == 0) return false;
  result.format = file.format;
  result.width = static_cast<int>(list.p->columns);
  result.height = static_cast<int>(list.p->rows);
  result.bitsPerPixel = PaletteBits(list.p);
  result.pages = static_cast<int>(GetImageListLength(list.p));
  result.fileSize = file.fileSize;
  return true;
}

bool ReadImage(const std::string& path, DecodedImage& image, PostScriptRead postScript) {
  Decodable file;
  if (!LoadForDecoding(path, postScript, file)) return false;
  Exception ex;
  ImageList list{Decode(file.coder, file.bytes, false, ex)};
  if (!list.p || list.p->columns == 0 || list.p->rows == 0) return false;
  return CopyPixels(list.p, image);
}

namespace {

// The picture as the bytes of a `format` file; false (LastImagingError says
// why) when the library could not make them.
bool EncodeImage(std::string_view format, const uint8_t* const* rows, int width, int height, int bitsPerPixel,
                 int jpegQuality, std::vector<uint8_t>& bytes) {
  const AllowedFormat* allowed = FindAllowed(format);
  if (!allowed || !allowed->write || !rows || width <= 0 || height <= 0 || width > g_limits.maxWidth ||
      height > g_limits.maxHeight || int64_t{width} * height > g_limits.maxPixels) {
    g_lastError = "format or size not writable";
    return false;
  }
  std::vector<uint8_t> packed(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    if (!rows[y]) return false;
    std::memcpy(packed.data() + static_cast<size_t>(y) * width * 3, rows[y], static_cast<size_t>(width) * 3);
  }
  Exception ex;
  ImageList image{ConstituteImage(width, height, "BGR", CharPixel, packed.data(), &ex.info)};
  if (!image.p) {
    ex.Remember();
    return false;
  }
  if (bitsPerPixel <= 8) {
    QuantizeInfo quantize;
    GetQuantizeInfo(&quantize);
    quantize.number_colors = 256;
    quantize.dither = 1;
    if (!QuantizeImage(&quantize, image.p)) return false;
  }
  Info info;
  const char* name = WriterName(format);
  const std::string coder = name ? name : std::string(format);
  std::strncpy(info.p->magick, coder.c_str(), MaxTextExtent - 1);
  std::strncpy(image.p->magick, coder.c_str(), MaxTextExtent - 1);
  info.p->filename[0] = '\0';
  image.p->filename[0] = '\0';
  info.p->quality = static_cast<unsigned long>(std::clamp(jpegQuality, 1, 100));
  info.p->adjoin = 0;
  size_t length = 0;
  void* blob = ImageToBlob(info.p, image.p, &length, &ex.info);
  ex.Remember();
  if (blob && length > 0) bytes.assign(static_cast<uint8_t*>(blob), static_cast<uint8_t*>(blob) + length);
  if (blob) MagickFree(blob);
  return !bytes.empty();
}

}  // namespace

bool WriteImage(const std::string& path, std::string_view format, const uint8_t* const* rows, int width,
                int height, int bitsPerPixel, int jpegQuality) {
  EnsureInitialized();
  g_lastError.clear();
  std::vector<uint8_t> bytes;
  if (!EncodeImage(format, rows, width, height, bitsPerPixel, jpegQuality, bytes)) {
    // Whatever the library's own file calls left in errno is no reason of ours.
    errno = 0;
    return false;
  }
  if (WriteFileAtomically(path, bytes)) return true;
  const int error = errno ? errno : EIO;
  g_lastError = std::strerror(error);
  errno = error;
  return false;
}

std::vector<FormatSupport> ImagingFormats() {
  EnsureInitialized();
  std::vector<FormatSupport> list;
  for (const AllowedFormat& f : kAllowed) {
    Exception ex;
    const MagickInfo* coder = GetMagickInfo(f.name, &ex.info);
    // PostScript is read through Ghostscript, not by a coder of the library.
    const bool readable = IsPostScript(f.name) ? MissingHelperFor(f.name).empty() : coder && coder->decoder;
    list.push_back({f.name, readable, f.write && coder && coder->encoder});
  }
  return list;
}

}  // namespace plat
