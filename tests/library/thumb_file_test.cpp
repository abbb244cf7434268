// The library file: its exact bytes, round trips and refused files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/thumb_library.h"

namespace {

using namespace std::string_literals;

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

std::vector<uint8_t> Store(const ThumbLibrary& lib, int lastX = -1, int lastY = -1) {
  std::vector<uint8_t> out;
  EXPECT_TRUE(plat::StoreToBytes([&](plat::Archive& ar) { StoreThumbLibrary(ar, lib, lastX, lastY); }, &out));
  return out;
}

bool Load(std::vector<uint8_t> bytes, ThumbLibrary& lib, int& lastX, int& lastY, std::string* error = nullptr) {
  return plat::LoadFromBytes(std::move(bytes), [&](plat::Archive& ar) { LoadThumbLibrary(ar, lib, lastX, lastY); },
                             error);
}

ThumbItem Item(const std::string& path, int x, int y, uint8_t fill) {
  ThumbItem item;
  item.path = path;
  item.description = "d";
  item.widthText = "40";
  item.heightText = "10";
  item.typeName = "bmp file";
  item.sizeText = "1KB";
  item.thumbnail.fill(fill);
  item.x = x;
  item.y = y;
  return item;
}

const std::string kNoItems = std::string(18, '\0');  // nine zero counts
const std::string kNoPosition = "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"s;

TEST(ThumbFile, EmptyLibraryIsNineZeroCountsAndTwoMinusOnes) {
  EXPECT_EQ(Store(ThumbLibrary()), Bytes(kNoItems + kNoPosition));
}

TEST(ThumbFile, OneItemBytes) {
  ThumbLibrary lib;
  lib.Append(Item("/p/a.bmp", -20, 128, 235), 2);
  const std::string expected = "\x01\x00\x08/p/a.bmp"s + "\x01\x00\x01"s + "d" + "\x01\x00\x02" "40"s +
                               "\x01\x00\x02" "10"s + "\x01\x00\x08" "bmp file"s + "\x01\x00\xEC\xFF"s +
                               "\x01\x00\x80\x00"s + "\x01\x00\x03" "1KB"s + "\x01\x00\x02\x00"s +
                               std::string(4096, '\xEB') + "\x20\x00\x00\x00\x80\x00\x00\x00"s;
  EXPECT_EQ(Store(lib, 32, 128), Bytes(expected));
}

TEST(ThumbFile, RoundTripKeepsEveryFieldAndSelection) {
  ThumbLibrary lib;
  lib.Append(Item("/p/a.bmp", 32, 0, 20), 1);
  lib.Append(Item("/p/b c/\xC3\xA9.gif", -32768, 32767, 100), 0);
  lib.Append(Item(std::string(300, 'x'), 160, 0, 235), 2);
  lib.m_Thumbnails[1][4095] = 7;
  ThumbLibrary loaded;
  int x = 0, y = 0;
  const std::vector<uint8_t> bytes = Store(lib, 160, 0);
  ASSERT_TRUE(Load(bytes, loaded, x, y));
  EXPECT_EQ(loaded.m_Paths, lib.m_Paths);
  EXPECT_EQ(loaded.m_ItemX, lib.m_ItemX);
  EXPECT_EQ(loaded.m_ItemY, lib.m_ItemY);
  EXPECT_EQ(loaded.m_Selected, (std::vector<uint16_t>{1, 0, 2}));
  EXPECT_EQ(loaded.m_Thumbnails, lib.m_Thumbnails);
  EXPECT_EQ(x, 160);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(Store(loaded, x, y), bytes);
}

TEST(ThumbFile, PositionsOutsideTheFilesRangeAreClamped) {
  ThumbLibrary lib;
  lib.Append(Item("a", 40000, -40000, 235), 1);
  EXPECT_EQ(lib.m_ItemX[0], 32767);
  EXPECT_EQ(lib.m_ItemY[0], -32768);
  lib.m_ItemX[0] = 70000;  // set past Append: still stored clamped
  ThumbLibrary loaded;
  int x = 0, y = 0;
  ASSERT_TRUE(Load(Store(lib, 1 << 30, -(1 << 30)), loaded, x, y));
  EXPECT_EQ(loaded.m_ItemX[0], 32767);
  EXPECT_EQ(x, 32767);
  EXPECT_EQ(y, -32768);
}

// One item's file with one field's count (or bytes) changed.
struct Malformed {
  const char* name;
  std::string bytes;
};

std::string OneItemFile(const std::string& selectionCount = "\x01\x00"s, const std::string& typeCount = "\x01\x00"s,
                        const std::string& yCount = "\x01\x00"s, size_t thumbBytes = 4096) {
  return "\x01\x00\x01" "a"s + "\x01\x00\x00"s + "\x01\x00\x00"s + "\x01\x00\x00"s + typeCount + "\x00"s +
         "\x01\x00\x00\x00"s + yCount + "\x00\x00"s + "\x01\x00\x00"s + selectionCount + "\x01\x00"s +
         std::string(thumbBytes, '\xEB') + kNoPosition;
}

TEST(ThumbFile, DamagedFilesAreRefused) {
  ASSERT_EQ(OneItemFile().size(), Store([] {
              ThumbLibrary l;
              ThumbItem i;
              i.path = "a";
              i.thumbnail.fill(235);
              l.Append(i, 1);
              return l;
            }()).size());
  const Malformed cases[] = {
      {"empty file", ""},
      {"cut inside the counts", kNoItems.substr(0, 11)},
      {"no closing position", kNoItems + "\xFF\xFF\xFF\xFF"s},
      {"more selection flags than items", OneItemFile("\x02\x00\x01\x00"s)},
      {"fewer type names than items", OneItemFile("\x01\x00"s, "\x00\x00"s)},
      {"two y positions for one item", OneItemFile("\x01\x00"s, "\x01\x00"s, "\x02\x00\x00\x00"s)},
      {"a thumbnail cut short", OneItemFile("\x01\x00"s, "\x01\x00"s, "\x01\x00"s, 4095)},
      {"a path count larger than the file", "\xFF\xFF\xFF\xFF\xFF\x7F"s + kNoItems},
      {"a string longer than the file", "\x01\x00\xFF\xFE\xFF"s + kNoItems},
  };
  for (const Malformed& c : cases) {
    ThumbLibrary lib;
    lib.Append(Item("kept", 1, 2, 3), 1);
    int x = 5, y = 6;
    EXPECT_FALSE(Load(Bytes(c.bytes), lib, x, y)) << c.name;
    // A refused file leaves what was there.
    EXPECT_EQ(lib.m_Paths, std::vector<std::string>{"kept"}) << c.name;
    EXPECT_EQ(x, 5) << c.name;
  }
  ThumbLibrary lib;
  int x = 0, y = 0;
  EXPECT_TRUE(Load(Bytes(OneItemFile()), lib, x, y));
}

}  // namespace
