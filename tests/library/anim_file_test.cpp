// The animation file: its exact bytes, round trips, short arrays padded and
// damaged files refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/anim_file.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Builds file bytes field by field.
struct Builder {
  Bytes b;
  // Low byte first, so 100 becomes 64 00 in hex. Higher bits are dropped, which limits a count or
  // value to 65535.
  Builder& U16(unsigned v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
    return *this;
  }
  // Takes 64 bits so that the refusal cases can pass their values without a cast. Going through an
  // unsigned type makes the shift well defined for negatives: -1 becomes four FF bytes.
  Builder& I32(int64_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF));
    return *this;
  }
  // One length byte, then the characters with no terminator. The length byte wraps above 255, so
  // the long path is tested through StoreAnimFileBytes instead of this builder.
  Builder& Str(const std::string& s) {
    b.push_back(static_cast<uint8_t>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  // A 16-bit count goes before the values: {1, 2} becomes 02 00 01 00 02 00, and an empty list is
  // just 00 00.
  Builder& Words(std::vector<unsigned> words) {
    U16(static_cast<unsigned>(words.size()));
    for (unsigned w : words) U16(w);
    return *this;
  }
  // width, height, reserved x 3, background, loop count
  Builder& Tail(int64_t w, int64_t h, int64_t background = 235, int64_t loop = 0) {
    return I32(w).I32(h).I32(0).I32(0).I32(0).I32(background).I32(loop);
  }
};

// Must agree with TwoFramesBytes below. The pair of values differs from field to field, so two
// lists written in the wrong order would change the bytes.
AnimFileData TwoFrames() {
  AnimFileData d;
  d.animWidth = 30;
  d.animHeight = 40;
  d.loopCount = 3;
  AnimFrame a;
  a.path = "a.gif";
  a.left = 1, a.top = 3, a.width = 10, a.height = 5, a.delay = 100, a.userInput = 0, a.disposal = 2;
  AnimFrame b;
  b.path = "b.bmp";
  b.left = 2, b.top = 4, b.width = 20, b.height = 6, b.delay = 7, b.userInput = 1, b.disposal = 0;
  d.frames = {a, b};
  return d;
}

Bytes TwoFramesBytes() {
  Builder f;
  f.U16(2).Str("a.gif").Str("b.bmp");
  // The file holds one list per field, not one record per frame: lefts, tops, widths, heights,
  // delays, user input, disposal. Each list repeats its own count, which is why the lists can
  // differ in length.
  f.Words({1, 2}).Words({3, 4}).Words({10, 20}).Words({5, 6}).Words({100, 7}).Words({0, 1}).Words({2, 0});
  f.Tail(30, 40, 235, 3);
  return f.b;
}

TEST(AnimFile, ANewAnimationStoresEightEmptyListsAndItsDefaults) {
  Builder expected;
  // One count for the paths and seven for the per-frame lists, all zero.
  for (int i = 0; i < 8; ++i) expected.U16(0);
  expected.Tail(0, 0, 235, 0);
  EXPECT_EQ(StoreAnimFileBytes(AnimFileData{}), expected.b);
}

TEST(AnimFile, TwoFramesStoreAsGoldenBytesAndReadBack) {
  EXPECT_EQ(StoreAnimFileBytes(TwoFrames()), TwoFramesBytes());
  AnimFileData loaded;
  ASSERT_TRUE(LoadAnimFileBytes(TwoFramesBytes(), loaded));
  // Storing the loaded data again compares all stored fields at once; the single checks below show
  // which field went wrong.
  EXPECT_EQ(StoreAnimFileBytes(loaded), TwoFramesBytes());
  ASSERT_EQ(loaded.frames.size(), 2u);
  EXPECT_EQ(loaded.frames[1].path, "b.bmp");
  EXPECT_EQ(loaded.frames[1].delay, 7);
  EXPECT_EQ(loaded.frames[0].disposal, 2);
  EXPECT_EQ(loaded.loopCount, 3);
  // Pixels are no part of the file, so a loaded frame has none until its image is read.
  EXPECT_EQ(loaded.frames[0].pixels, nullptr);
}

TEST(AnimFile, ReservedValuesAndLongPathsSurviveARoundTrip) {
  AnimFileData d = TwoFrames();
  d.reserved1 = -5;
  d.reserved3 = 123456;
  d.frames[0].path = std::string(300, 'x') + ".gif";  // the long string form
  // The largest value a 16-bit field holds; it must come back as 65535 and not as -1.
  d.frames[1].left = 65535;
  AnimFileData loaded;
  ASSERT_TRUE(LoadAnimFileBytes(StoreAnimFileBytes(d), loaded));
  EXPECT_EQ(StoreAnimFileBytes(loaded), StoreAnimFileBytes(d));
  EXPECT_EQ(loaded.reserved1, -5);
  EXPECT_EQ(loaded.frames[0].path.size(), 304u);
  EXPECT_EQ(loaded.frames[1].left, 65535);
}

TEST(AnimFile, ShortFrameListsArePaddedWithTheirDefaults) {
  // Three frames, one delay, no user-input or disposal values, two lefts.
  Builder f;
  f.U16(3).Str("a").Str("b").Str("c");
  // Lefts come first and delays fifth, so {7, 8} lacks its third left and {25} its last two
  // delays.
  f.Words({7, 8}).Words({1, 2, 3}).Words({4, 5, 6}).Words({9, 9, 9}).Words({25}).Words({}).Words({});
  f.Tail(20, 20);
  AnimFileData d;
  ASSERT_TRUE(LoadAnimFileBytes(f.b, d));
  ASSERT_EQ(d.frames.size(), 3u);
  // A missing delay becomes 100 while a missing left, user input or disposal becomes 0.
  const int delays[] = {25, 100, 100}, lefts[] = {7, 8, 0};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(d.frames[i].delay, delays[i]);
    EXPECT_EQ(d.frames[i].left, lefts[i]);
    EXPECT_EQ(d.frames[i].userInput, 0);
    EXPECT_EQ(d.frames[i].disposal, 0);
  }
}

TEST(AnimFile, DamagedFilesAreRefused) {
  // All eight lists are empty here, so only the tail values can cause the refusal.
  auto withTail = [](int64_t w, int64_t h, int64_t background, int64_t loop) {
    Builder f;
    for (int i = 0; i < 8; ++i) f.U16(0);
    return f.Tail(w, h, background, loop).b;
  };
  // A valid one-frame file apart from the two lists given. The parameters come in the opposite
  // order to the file, where delays precede disposal.
  auto oneFrameWith = [](std::vector<unsigned> disposal, std::vector<unsigned> delays) {
    Builder f;
    f.U16(1).Str("a.gif").Words({0}).Words({0}).Words({1}).Words({1}).Words(delays).Words({0}).Words(disposal);
    return f.Tail(1, 1).b;
  };
  Bytes truncated = TwoFramesBytes();
  // Cuts the last byte of the loop count, the final field.
  truncated.pop_back();
  // Claims 65535 paths with only six bytes following the count.
  Bytes hugeCount = Builder().U16(0xFFFF).I32(0x7FFFFFFF).Str("a").b;
  Bytes pastEnd = Builder().U16(1).b;
  pastEnd.push_back(200);  // a 200-byte path with nothing after it
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"truncated tail", truncated},
      {"count beyond the bytes left", hugeCount},
      {"path beyond the end", pastEnd},
      {"more delays than frames", oneFrameWith({0}, {10, 20})},
      {"disposal method beyond three bits", oneFrameWith({8}, {10})},
      {"width above 65535", withTail(65536, 10, 235, 0)},
      {"negative height", withTail(10, -1, 235, 0)},
      {"background index above 255", withTail(10, 10, 256, 0)},
      {"negative loop count", withTail(10, 10, 235, -1)},
      {"loop count above 65535", withTail(10, 10, 235, 65536)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AnimFileData d;
    // A marker value: a loader that wrote into the caller's data before finding the damage would
    // overwrite it.
    d.animWidth = 77;
    std::string error;
    EXPECT_FALSE(LoadAnimFileBytes(c.bytes, d, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(d.animWidth, 77);  // nothing half-loaded
  }
}

}  // namespace
