// Reading GIF87a and GIF89a files into frames.
#include <algorithm>
#include <cstring>
#include <memory>

#include "imagefiles/gif_image.h"
#include "imagefiles/image_limits.h"
#include "imagefiles/lzw.h"
#include "platform/files/whole_file.h"

namespace {

// A graphic control extension applies to the image that follows it.
struct ControlValues {
  int delay = 0;
  int disposal = 0;
  int userInput = 0;
  int transparent = -1;
};

}  // namespace

std::vector<int> InterlacedRowOrder(int height) {
  std::vector<int> order;
  order.reserve(static_cast<size_t>(std::max(height, 0)));
  static constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (int row = kStart[pass]; row < height; row += kStep[pass]) order.push_back(row);
  return order;
}

// Reads the file's bytes where they lie: image data are decoded from their
// sub-blocks without being copied first.
class GifReader {
 public:
  GifReader(ZKTGif& gif, std::span<const uint8_t> file) : gif_(gif), file_(file) {}
  int Run();

 private:
  // False (and the file used up) when fewer than n bytes are left.
  bool Read(void* destination, size_t n) {
    if (file_.size() - pos_ < n) {
      pos_ = file_.size();
      return false;
    }
    std::memcpy(destination, file_.data() + pos_, n);
    pos_ += n;
    return true;
  }
  bool ReadColorTable(int entries, std::vector<RgbQuad>& table);
  // Passes over data sub-blocks and their terminator; false when the file
  // ends first.
  bool SkipSubBlocks();
  void ReadExtension();
  bool ReadImage();
  bool ClipFrame(GifFrame& frame, int width, int height);
  void DecodeFrame(GifFrame& frame, int minCodeSize, int width, int height);
  static void ArrangeRows(uint8_t* bits, const std::vector<int>& fileRow, size_t width, size_t stride);
  void Finish();

  ZKTGif& gif_;
  std::span<const uint8_t> file_;
  size_t pos_ = 0;
  int screenWidth_ = 0, screenHeight_ = 0;
  int globalEntries_ = 0;
  int firstEntries_ = 0;  // colour entries of the table frame 0 is drawn with
  std::vector<RgbQuad> globalColors_ = std::vector<RgbQuad>(256);
  ControlValues control_;
  int64_t totalPixels_ = 0;
  std::span<const uint8_t> data_;  // the current image's sub-blocks
  // Decoded pixels in file order for frames not wholly shown; left
  // uninitialised between uses.
  std::unique_ptr<uint8_t[]> packed_;
  size_t packedSize_ = 0;
};

bool GifReader::ReadColorTable(int entries, std::vector<RgbQuad>& table) {
  uint8_t rgb[256 * 3];
  if (!Read(rgb, entries * 3)) return false;
  // Tables are kept at 256 entries so any pixel value has a colour.
  table.assign(256, RgbQuad{});
  for (int i = 0; i < entries; ++i) table[i] = RgbQuad{rgb[3 * i + 2], rgb[3 * i + 1], rgb[3 * i], 0};
  return true;
}

bool GifReader::SkipSubBlocks() {
  while (pos_ < file_.size()) {
    const size_t length = file_[pos_++];
    if (length == 0) return true;
    if (file_.size() - pos_ < length) break;
    pos_ += length;
  }
  pos_ = file_.size();
  return false;
}

void GifReader::ReadExtension() {
  uint8_t label = 0;
  if (!Read(&label, 1)) return;
  if (label == 0xF9) {
    uint8_t size = 0, block[255];
    if (!Read(&size, 1) || !Read(block, size)) return;
    if (size == 4) {
      control_.disposal = (block[0] >> 2) & 7;
      control_.userInput = (block[0] >> 1) & 1;
      control_.delay = block[1] | (block[2] << 8);
      control_.transparent = (block[0] & 1) ? block[3] : -1;
    }
    SkipSubBlocks();
    return;
  }
  if (label != 0xFF) {
    SkipSubBlocks();
    return;
  }
  // Application extension: NETSCAPE2.0 carries the loop count.
  bool looping = false;
  uint8_t block[255];
  for (bool first = true;; first = false) {
    uint8_t length = 0;
    if (!Read(&length, 1) || length == 0 || !Read(block, length)) return;
    if (first) looping = length == 11 && std::memcmp(block, "NETSCAPE2.0", 11) == 0;
    else if (looping && length == 3 && block[0] == 1) gif_.m_nLoopCount = block[1] | (block[2] << 8);
  }
}

bool GifReader::ReadImage() {
  uint8_t d[9];
  if (!Read(d, 9)) return false;
  const ControlValues control = control_;
  control_ = ControlValues{};
  GifFrame frame;
  frame.left = GetU16(d);
  frame.top = GetU16(d + 2);
  const int width = GetU16(d + 4), height = GetU16(d + 6);
  const uint8_t packed = d[8];
  const int localEntries = 1 << ((packed & 7) + 1);
  if ((packed & 0x80) && !ReadColorTable(localEntries, frame.colors)) return false;
  uint8_t minCodeSize = 0;
  if (!Read(&minCodeSize, 1)) return false;
  const size_t dataStart = pos_;
  const bool complete = SkipSubBlocks();
  data_ = file_.subspan(dataStart, pos_ - dataStart);

  frame.interlace = (packed & 0x40) ? 1 : 0;
  frame.delay = control.delay;
  frame.disposal = control.disposal;
  frame.userInput = control.userInput;
  frame.transparentIndex = control.transparent;
  const int64_t pixels = int64_t{width} * height;
  if (minCodeSize < 1 || minCodeSize > 8 || !ImageSizeAllowed(width, height) ||
      totalPixels_ + pixels > kMaxTotalFramePixels || !ClipFrame(frame, width, height))
    return complete;
  DecodeFrame(frame, minCodeSize, width, height);
  if (gif_.m_Frames.empty()) firstEntries_ = frame.colors.empty() ? globalEntries_ : localEntries;
  totalPixels_ += pixels;
  gif_.m_Frames.push_back(std::move(frame));
  return complete;
}

// Limits the frame to the logical screen; false when nothing of it shows.
// The first frame may widen a screen too small for it.
bool GifReader::ClipFrame(GifFrame& frame, int width, int height) {
  if (gif_.m_Frames.empty()) {
    const int needWidth = std::max(screenWidth_, frame.left + width);
    const int needHeight = std::max(screenHeight_, frame.top + height);
    if (ImageSizeAllowed(needWidth, needHeight)) {
      screenWidth_ = needWidth;
      screenHeight_ = needHeight;
    }
  }
  frame.width = std::min(width, screenWidth_ - frame.left);
  frame.height = std::min(height, screenHeight_ - frame.top);
  return frame.width > 0 && frame.height > 0;
}

// Decodes the frame's pixels into its rows: bottom row first, each padded
// to four bytes. Pixels the data do not reach keep index 0.
void GifReader::DecodeFrame(GifFrame& frame, int minCodeSize, int width, int height) {
  const bool interlaced = frame.interlace != 0;
  // Rows below the screen are never shown; without interlace they are the
  // last ones in the data and need no decoding.
  const int rows = interlaced ? height : frame.height;
  const size_t count = static_cast<size_t>(width) * rows;
  const size_t stride = static_cast<size_t>(DibStride(frame.width, 8));
  // fileRow[r]: where image row r lies in the data.
  std::vector<int> fileRow(static_cast<size_t>(rows));
  if (interlaced) {
    const std::vector<int> order = InterlacedRowOrder(height);
    for (int i = 0; i < height; ++i) fileRow[order[i]] = i;
  } else {
    for (int i = 0; i < rows; ++i) fileRow[i] = i;
  }
  if (frame.width == width && rows == frame.height) {
    // Every decoded pixel shows: the data are decoded straight into the
    // frame's rows and the rows then put in their places there.
    frame.bits.assign(stride * rows, 0);
    uint8_t* bits = frame.bits.data();
    const size_t decoded = LzwDecodeSubBlocks(minCodeSize, data_.data(), data_.size(), bits, count);
    std::memset(bits + decoded, 0, count - decoded);
    ArrangeRows(bits, fileRow, static_cast<size_t>(width), stride);
    return;
  }
  if (packedSize_ < count) {
    packed_.reset(new uint8_t[count]);
    packedSize_ = count;
  }
  const size_t decoded = LzwDecodeSubBlocks(minCodeSize, data_.data(), data_.size(), packed_.get(), count);
  std::memset(packed_.get() + decoded, 0, count - decoded);
  frame.bits.assign(stride * frame.height, 0);
  for (int row = 0; row < frame.height; ++row)
    std::memcpy(frame.bits.data() + (frame.height - 1 - row) * stride, packed_.get() + size_t(fileRow[row]) * width,
                static_cast<size_t>(frame.width));
}

// Rows of `width` bytes decoded in file order at the start of `bits` go to
// their places bottom row first, `stride` bytes apart, within the buffer.
void GifReader::ArrangeRows(uint8_t* bits, const std::vector<int>& fileRow, size_t width, size_t stride) {
  const size_t rows = fileRow.size();
  // Place j (from the bottom) takes the data's row fileRow[rows - 1 - j]:
  // a permutation, followed round each of its cycles with one spare row.
  auto source = [&](size_t j) { return static_cast<size_t>(fileRow[rows - 1 - j]); };
  std::vector<uint8_t> spare(width);
  std::vector<bool> done(rows, false);
  for (size_t start = 0; start < rows; ++start) {
    if (done[start] || source(start) == start) continue;
    std::memcpy(spare.data(), bits + start * width, width);
    size_t j = start;
    for (size_t from = source(j); from != start; j = from, from = source(j)) {
      std::memcpy(bits + j * width, bits + from * width, width);
      done[j] = true;
    }
    std::memcpy(bits + j * width, spare.data(), width);
    done[j] = true;
  }
  // Then the padding: from the top row down, each row moves up to its place.
  if (stride == width) return;
  for (size_t j = rows; j-- > 0;) {
    std::memmove(bits + j * stride, bits + j * width, width);
    std::memset(bits + j * stride + width, 0, stride - width);
  }
}

int GifReader::Run() {
  uint8_t h[13];
  if (!Read(h, 6) || std::memcmp(h, "GIF", 3) != 0 || h[3] != '8' || (h[4] != '7' && h[4] != '9') ||
      (h[5] != 'a' && h[5] != 'A'))
    return 0;
  gif_.m_bGif87a = h[4] == '7';
  if (!Read(h + 6, 7)) return 0;
  screenWidth_ = GetU16(h + 6);
  screenHeight_ = GetU16(h + 8);
  const uint8_t packed = h[10];
  if (int64_t{screenWidth_} * screenHeight_ > kMaxImagePixels) return 0;
  gif_.m_nBackgroundIndex = h[11];
  gif_.m_nAspectRatio = h[12];
  globalEntries_ = 1 << ((packed & 7) + 1);
  if ((packed & 0x80) && !ReadColorTable(globalEntries_, globalColors_)) return 0;
  gif_.m_Frames.clear();
  gif_.m_nLoopCount = 1;
  for (bool more = true; more;) {
    uint8_t b = 0;
    if (!Read(&b, 1)) break;
    switch (b) {
      case 0x21: ReadExtension(); break;
      case 0x2C: more = ReadImage(); break;
      case 0x3B: more = false; break;
      default: break;  // stray bytes between blocks are passed over
    }
  }
  if (gif_.m_Frames.empty()) return 0;
  Finish();
  return 1;
}

// The object's own image: the only frame, or the logical screen with frame
// 0 over the background. Its colour table is the one frame 0 is drawn with;
// a frame drawn with another table keeps that table itself.
void GifReader::Finish() {
  ZKTGif& g = gif_;
  GifFrame& first = g.m_Frames.front();
  g.m_nImageDepth = 8;
  g.m_nLogicalWidth = screenWidth_;
  g.m_nLogicalHeight = screenHeight_;
  std::vector<RgbQuad> table = globalColors_;
  if (!first.colors.empty()) {
    for (size_t i = 1; i < g.m_Frames.size(); ++i)
      if (g.m_Frames[i].colors.empty()) g.m_Frames[i].colors = table;
    table = first.colors;
  }
  if (g.m_Frames.size() == 1) {
    // The rows move into the image: a second full copy would cost more
    // than the whole decode (fresh memory to fill).
    g.m_nWidth = first.width;
    g.m_nHeight = first.height;
    g.m_Bits = std::move(first.bits);
    first.bits.clear();
  } else {
    g.m_nWidth = screenWidth_;
    g.m_nHeight = screenHeight_;
    const size_t stride = static_cast<size_t>(DibStride(screenWidth_, 8));
    const size_t frameStride = static_cast<size_t>(DibStride(first.width, 8));
    g.m_Bits.assign(stride * screenHeight_, static_cast<uint8_t>(g.m_nBackgroundIndex));
    for (int r = 0; r < first.height; ++r)
      std::memcpy(g.m_Bits.data() + (screenHeight_ - 1 - first.top - r) * stride + first.left,
                  first.bits.data() + (first.height - 1 - r) * frameStride, static_cast<size_t>(first.width));
  }
  g.m_nColorEntries = firstEntries_;
  g.MakeHeader(g.m_nWidth, g.m_nHeight, 8, 256);
  std::copy(table.begin(), table.end(), g.m_pInfo->bmiColors.begin());
  g.m_bRowsAligned = 1;
  g.m_nAlignedWidth = (g.m_nWidth + 3) & ~3;
  g.m_nLeft = first.left;
  g.m_nTop = first.top;
  g.m_nDelay = first.delay;
  g.m_nUserInput = first.userInput;
  g.m_nDisposal = first.disposal;
  g.m_nInterlace = first.interlace;
  g.m_nTransparentIndex = first.transparentIndex;
}

ZKTGif::ZKTGif() = default;

int ZKTGif::LoadFromFile(const std::string& path) {
  std::vector<uint8_t> file;
  if (!plat::ReadWholeFile(path, &file)) return 0;
  return LoadFromBytes(file);
}

int ZKTGif::LoadFromBytes(std::span<const uint8_t> bytes) { return GifReader(*this, bytes).Run(); }

std::span<const uint8_t> ZKTGif::FrameBits(size_t i) const {
  if (i >= m_Frames.size()) return {};
  const GifFrame& f = m_Frames[i];
  const size_t size = static_cast<size_t>(DibStride(f.width, 8)) * static_cast<size_t>(std::max(f.height, 0));
  if (!f.bits.empty()) return f.bits.size() < size ? std::span<const uint8_t>() : std::span<const uint8_t>(f.bits);
  const bool isImage = m_Frames.size() == 1 && f.width == m_nWidth && f.height == m_nHeight && StorageBits() == 8 &&
                       static_cast<size_t>(RowStride()) * static_cast<size_t>(std::max(m_nHeight, 0)) == size;
  if (!isImage || m_Bits.size() < size) return {};
  return std::span<const uint8_t>(m_Bits.data(), size);
}

const RgbQuad* ZKTGif::FrameColorTable(size_t i) const {
  if (i < m_Frames.size() && !m_Frames[i].colors.empty()) return m_Frames[i].colors.data();
  return m_pInfo ? m_pInfo->bmiColors.data() : nullptr;
}

int ZKTGif::FrameTransparentIndex(size_t i) const {
  if (i < m_Frames.size() && m_Frames[i].transparentIndex != kObjectTransparency)
    return m_Frames[i].transparentIndex;
  return m_nTransparentIndex;
}

plat::ArchiveClass ZKTGifArchiveClass() {
  return plat::ArchiveClass{"ZKTGif", {1}, [] { return std::make_unique<ZKTGif>(); }};
}
