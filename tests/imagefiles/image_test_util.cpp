/*
 * Turns images into plain top-down byte arrays and checks the project's GIF frames against
 * giflib's reading of the same bytes. DecodeWithGiflib feeds a byte vector to giflib through
 * ReadMemory, whose read position lives in a MemoryInput on the caller's stack, and copies the
 * results out before it closes the giflib handle that owns them. ExpectFrameLikePeer then compares
 * one frame from each side, with FramePixels bringing ours into giflib's row order.
 */
#include "image_test_util.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>

namespace imgtest {

Bytes FramePixels(const ZKTGif& gif, size_t index) {
  Bytes out;
  const GifFrame& frame = gif.m_Frames.at(index);
  const std::span<const uint8_t> bits = gif.FrameBits(index);
  if (bits.empty()) return out;
  const size_t stride = static_cast<size_t>(DibStride(frame.width, 8));
  for (int y = 0; y < frame.height; ++y) {
    // DIB rows are stored bottom up: in a frame 3 rows high, y = 0 is read at 2 * stride. Only
    // width bytes are copied, which drops any padding at the row's end.
    const uint8_t* row = bits.data() + (frame.height - 1 - y) * stride;
    out.insert(out.end(), row, row + frame.width);
  }
  return out;
}

Bytes ImageIndices(const CDibImage& image) {
  Bytes out(static_cast<size_t>(image.GetWidth()) * image.GetHeight());
  for (int y = 0; y < image.GetHeight(); ++y) image.GetIndexRow(y, out.data() + size_t(y) * image.GetWidth());
  return out;
}

uint32_t Rgb(const RgbQuad& q) { return (uint32_t(q.rgbRed) << 16) | (q.rgbGreen << 8) | q.rgbBlue; }

Bytes NoisePixels(size_t count, int colors, uint32_t seed) {
  Bytes out(count);
  // The + 1 gives seed 0 a state of 1; from a state of 0 the shifts below would yield nothing but
  // zeros.
  uint32_t s = seed * 2654435761u + 1;
  for (auto& p : out) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    p = static_cast<uint8_t>(s % static_cast<uint32_t>(colors));
  }
  return out;
}


namespace {

struct MemoryInput {
  const Bytes* bytes;
  size_t pos = 0;
};

int ReadMemory(GifFileType* gif, GifByteType* dst, int n) {
  auto* in = static_cast<MemoryInput*>(gif->UserData);
  // A request past the end gets only what is left, finally 0 bytes, and giflib takes a short count
  // as a read error.
  const size_t count = std::min<size_t>(static_cast<size_t>(n), in->bytes->size() - in->pos);
  std::memcpy(dst, in->bytes->data() + in->pos, count);
  in->pos += count;
  return static_cast<int>(count);
}

}  // namespace

bool DecodeWithGiflib(const Bytes& file, PeerGif* out) {
  MemoryInput input{&file};
  int error = 0;
  GifFileType* gif = DGifOpen(&input, ReadMemory, &error);
  if (!gif) return false;
  if (DGifSlurp(gif) != GIF_OK) {
    DGifCloseFile(gif, &error);
    return false;
  }
  out->width = gif->SWidth;
  out->height = gif->SHeight;
  out->background = gif->SBackGroundColor;
  out->loopCount = 1;
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    PeerFrame f;
    f.left = image.ImageDesc.Left;
    f.top = image.ImageDesc.Top;
    f.width = image.ImageDesc.Width;
    f.height = image.ImageDesc.Height;
    f.interlace = image.ImageDesc.Interlace;
    f.pixels.assign(image.RasterBits, image.RasterBits + size_t(f.width) * f.height);
    // A frame's own colour table wins over the file's global one; with neither, colors stays
    // empty.
    const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    for (int c = 0; map && c < map->ColorCount; ++c)
      f.colors.push_back((uint32_t(map->Colors[c].Red) << 16) | (map->Colors[c].Green << 8) | map->Colors[c].Blue);
    GraphicsControlBlock gcb;
    // A frame with no graphics control block keeps the PeerFrame defaults, such as transparent =
    // -1.
    if (DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK) {
      f.delay = gcb.DelayTime;
      f.disposal = gcb.DisposalMode;
      f.transparent = gcb.TransparentColor;
      f.userInput = gcb.UserInputFlag;
    }
    // The loop count sits in the block after the NETSCAPE2.0 one, low byte first: bytes 1, 44, 1
    // give 44 + 256 = 300. The loop stops one block early so that e + 1 stays in range.
    for (int e = 0; e + 1 < image.ExtensionBlockCount; ++e) {
      const ExtensionBlock& a = image.ExtensionBlocks[e];
      const ExtensionBlock& b = image.ExtensionBlocks[e + 1];
      if (a.Function == APPLICATION_EXT_FUNC_CODE && a.ByteCount == 11 &&
          std::memcmp(a.Bytes, "NETSCAPE2.0", 11) == 0 && b.ByteCount == 3 && b.Bytes[0] == 1)
        out->loopCount = b.Bytes[1] | (b.Bytes[2] << 8);
    }
    out->frames.push_back(std::move(f));
  }
  DGifCloseFile(gif, &error);
  return true;
}

void ExpectFrameLikePeer(const ZKTGif& gif, size_t index, const PeerFrame& peer) {
  const GifFrame& f = gif.m_Frames[index];
  // A size mismatch ends this helper at once, but the calling test goes on.
  ASSERT_EQ(f.width, peer.width);
  ASSERT_EQ(f.height, peer.height);
  EXPECT_EQ(f.left, peer.left);
  EXPECT_EQ(f.top, peer.top);
  EXPECT_EQ(f.interlace != 0, peer.interlace);
  EXPECT_EQ(FramePixels(gif, index), peer.pixels);
  EXPECT_EQ(gif.FrameTransparentIndex(index), peer.transparent);
  const RgbQuad* table = gif.FrameColorTable(index);
  for (size_t c = 0; c < peer.colors.size(); ++c) ASSERT_EQ(Rgb(table[c]), peer.colors[c]) << "colour " << c;
}

}  // namespace imgtest
