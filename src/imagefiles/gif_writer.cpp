// Writing GIF89a files: one frame for a single image, every frame for an
// animation.
#include <algorithm>
#include <cstring>

#include "imagefiles/gif_image.h"
#include "imagefiles/lzw.h"
#include "platform/files/whole_file.h"

namespace {

// One frame as the writer sees it, whichever object it comes from.
struct FrameOut {
  // EncodeToBytes fills these fields by position in its two push_back calls, so a field added or
  // moved here must be matched in both.
  int left = 0, top = 0, width = 0, height = 0;
  int interlace = 0, delay = 0, userInput = 0, disposal = 0, transparent = -1;
  // Null means the global table. Otherwise it points into m_Frames, which must not change while
  // the frames are being written.
  const std::vector<RgbQuad>* colors = nullptr;
  std::span<const uint8_t> bits;  // the frame's rows; none: the object's own image
};

bool Fits16(int v) { return v >= 0 && v <= 0xFFFF; }

// Entries past count go out as black, because a reader takes exactly the power of two announced in
// the packed byte.
void PutColorTable(std::vector<uint8_t>& out, const RgbQuad* colors, int count, int tableEntries) {
  for (int i = 0; i < tableEntries; ++i) {
    const RgbQuad q = i < count ? colors[i] : RgbQuad{};
    out.insert(out.end(), {q.rgbRed, q.rgbGreen, q.rgbBlue});
  }
}

}  // namespace

std::vector<uint8_t> ZKTGif::EncodeToBytes() {
  std::vector<uint8_t> out;
  const int depth = m_nImageDepth;
  if (depth < 1 || depth > 8 || !m_pInfo) return out;

  std::vector<FrameOut> frames;
  if (m_Frames.empty()) {
    if (m_Bits.empty() || StorageBits() > 8) return out;
    frames.push_back({m_nLeft, m_nTop, m_nWidth, m_nHeight, m_nInterlace, m_nDelay, m_nUserInput,
                      m_nDisposal, m_nTransparentIndex, nullptr, {}});
  }
  for (size_t i = 0; i < m_Frames.size(); ++i) {
    const GifFrame& f = m_Frames[i];
    const int transparent = f.transparentIndex == kObjectTransparency ? m_nTransparentIndex : f.transparentIndex;
    frames.push_back({f.left, f.top, f.width, f.height, f.interlace, f.delay, f.userInput, f.disposal,
                      transparent, f.colors.empty() ? nullptr : &f.colors, FrameBits(i)});
  }
  // Every frame is checked before the first byte goes into out, so a refusal returns an empty
  // vector, which SaveToFile takes as failure.
  for (const FrameOut& f : frames) {
    if (!Fits16(f.left) || !Fits16(f.top) || f.width < 1 || f.height < 1 || !Fits16(f.width) || !Fits16(f.height))
      return out;
    // A frame's rows that do not fit its size were left empty by FrameBits.
    if (!m_Frames.empty() && f.bits.empty()) return out;
  }
  if (m_Frames.empty() && (!Fits16(m_nWidth) || !Fits16(m_nHeight))) return out;

  // An unset logical screen takes the image's size, and the object keeps it after the call.
  if (m_nLogicalWidth == 0 || m_nLogicalHeight == 0) {
    m_nLogicalWidth = m_nWidth;
    m_nLogicalHeight = m_nHeight;
  }
  const int tableEntries = 1 << depth;
  const int entries = std::min(m_nColorEntries, tableEntries);
  const RgbQuad* global = m_pInfo->bmiColors.data();
  out.insert(out.end(), {'G', 'I', 'F', '8', '9', 'a'});
  PutU16(out, static_cast<unsigned>(std::clamp(m_nLogicalWidth, 0, 0xFFFF)));
  PutU16(out, static_cast<unsigned>(std::clamp(m_nLogicalHeight, 0, 0xFFFF)));
  // 0xF0 sets the global table flag and the colour resolution bits; the low three bits hold depth
  // - 1. Depth 8 gives 0xF7, which GifReader turns back into 1 << (7 + 1) = 256 entries.
  out.insert(out.end(), {static_cast<uint8_t>(0xF0 + depth - 1), 0, 0});
  PutColorTable(out, global, entries, tableEntries);
  // A count of 1 needs no extension, since GifReader starts from 1 when it finds none.
  if (m_nLoopCount != 1) {
    out.insert(out.end(), {0x21, 0xFF, 0x0B});
    out.insert(out.end(), {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'});
    out.insert(out.end(), {0x03, 0x01});
    PutU16(out, static_cast<unsigned>(std::clamp(m_nLoopCount, 0, 0xFFFF)));
    PutU8(out, 0);
  }

  // GIF needs a minimum code size of at least 2, even for two colours.
  const int minCodeSize = std::max(2, depth);
  const uint8_t mask = static_cast<uint8_t>(tableEntries - 1);
  std::vector<uint8_t> row(static_cast<size_t>(std::max(m_nWidth, 1)));
  for (const FrameOut& f : frames) {
    // Delays and disposal need the control block too, not only transparency.
    if (f.transparent >= 0 || f.delay || f.disposal || f.userInput) {
      // Bit 0 says the transparent index counts, bit 1 is user input, bits 2 to 4 are disposal.
      // Disposal 2 with transparency gives 1 | 8 = 9.
      const unsigned packed = (f.transparent >= 0 ? 1 : 0) | (f.userInput ? 2 : 0) | ((f.disposal & 7) << 2);
      out.insert(out.end(), {0x21, 0xF9, 0x04, static_cast<uint8_t>(packed)});
      PutU16(out, static_cast<unsigned>(std::clamp(f.delay, 0, 0xFFFF)));
      out.insert(out.end(), {static_cast<uint8_t>(f.transparent >= 0 ? f.transparent : 0), 0});
    }
    // A frame's own table is written only where it differs from the global one within the first
    // tableEntries colours.
    const bool local = f.colors && !std::equal(f.colors->begin(), f.colors->begin() + std::min<size_t>(tableEntries, f.colors->size()), global);
    PutU8(out, 0x2C);
    PutU16(out, static_cast<unsigned>(f.left));
    PutU16(out, static_cast<unsigned>(f.top));
    PutU16(out, static_cast<unsigned>(f.width));
    PutU16(out, static_cast<unsigned>(f.height));
    PutU8(out, (f.interlace ? 0x40 : 0) | (local ? 0x80 | (depth - 1) : 0));
    if (local) PutColorTable(out, f.colors->data(), static_cast<int>(f.colors->size()), tableEntries);
    PutU8(out, static_cast<unsigned>(minCodeSize));

    // Each frame gets a new encoder, as its codes start afresh. It appends sub-blocks to out
    // itself, so nothing else may be put there before Finish.
    LzwEncoder encoder(minCodeSize, out);
    const size_t stride = static_cast<size_t>(DibStride(f.width, 8));
    row.resize(static_cast<size_t>(f.width));
    const std::vector<int> order = f.interlace ? InterlacedRowOrder(f.height) : std::vector<int>();
    for (int i = 0; i < f.height; ++i) {
      // Row i of the data is image row y, counted from the top. With interlace and height 10 the
      // order is 0, 8, 4, 2, 6, 1, 3, 5, 7, 9, so i = 1 gives y = 8.
      const int y = f.interlace ? order[i] : i;
      const uint8_t* pixels;
      if (!f.bits.empty()) {
        // Rows are stored bottom-up: y = 0 is the last one in bits.
        pixels = f.bits.data() + (f.height - 1 - y) * stride;
      } else {
        GetIndexRow(y, row.data());
        pixels = row.data();
      }
      // An index outside the table could be mistaken for a clear or end code, so high bits are
      // dropped: at depth 4, 0x1F becomes 0x0F. This is done in row, as the frame's own pixels are
      // read-only here.
      if (depth < 8) {
        if (pixels != row.data()) std::memcpy(row.data(), pixels, static_cast<size_t>(f.width));
        for (int x = 0; x < f.width; ++x) row[x] &= mask;
        pixels = row.data();
      }
      encoder.Put(pixels, static_cast<size_t>(f.width));
    }
    encoder.Finish();
    // A zero length ends the frame's sub-blocks.
    PutU8(out, 0);
  }
  PutU8(out, 0x3B);
  return out;
}

int ZKTGif::SaveToFile(const std::string& path) {
  const std::vector<uint8_t> bytes = EncodeToBytes();
  if (bytes.empty()) return 0;
  return plat::WriteFileAtomically(path, bytes) ? 1 : 0;
}
