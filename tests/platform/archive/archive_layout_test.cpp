// Byte layouts of the archive: every form written byte for byte as the stored
// files have it, and read back to the same value.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "archive_test_util.h"
#include "platform/archive/archive.h"

namespace {

using archivetest::Hex;
using archivetest::Unhex;

// One row of the table below. The bytes that write stores are compared with expectedHex and then
// handed to readAndCheck, which must consume all of them because the loop checks for the end of
// the stream.
struct LayoutCase {
  const char* name;
  std::function<void(plat::Archive&)> write;
  std::string expectedHex;  // the whole stream
  std::function<void(plat::Archive&)> readAndCheck;
};

// A failed store is recorded but does not stop the test, which then goes on with whatever bytes
// there are.
std::vector<uint8_t> Store(const std::function<void(plat::Archive&)>& body) {
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(plat::StoreToBytes(body, &bytes, &error)) << error;
  return bytes;
}

TEST(ArchiveLayout, FixedFormsMatchGoldenBytesAndReadBack) {
  // Numbers are stored low byte first: 0x1234 becomes 34 12, and -20, which is 0xFFEC in 16 bits,
  // becomes ec ff. Arrays start with a two-byte count, and each short string with a one-byte
  // length, so {"a", "", "bc"} is 03 00, then 01 61, then 00, then 02 62 63.
  const std::vector<LayoutCase> cases = {
      {"u8", [](plat::Archive& a) { a.WriteU8(0xAB); }, "ab",
       [](plat::Archive& a) { EXPECT_EQ(a.ReadU8(), 0xAB); }},
      {"u16", [](plat::Archive& a) { a.WriteU16(0x1234); }, "3412",
       [](plat::Archive& a) { EXPECT_EQ(a.ReadU16(), 0x1234); }},
      {"i16 negative", [](plat::Archive& a) { a.WriteI16(-20); }, "ecff",
       [](plat::Archive& a) { EXPECT_EQ(a.ReadI16(), -20); }},
      {"u32", [](plat::Archive& a) { a.WriteU32(0x0022F8F8); }, "f8f82200",
       [](plat::Archive& a) { EXPECT_EQ(a.ReadU32(), 0x0022F8F8u); }},
      {"i32 -1", [](plat::Archive& a) { a.WriteI32(-1); }, "ffffffff",
       [](plat::Archive& a) { EXPECT_EQ(a.ReadI32(), -1); }},
      {"double", [](plat::Archive& a) { a.WriteDouble(1.5); }, "000000000000f83f",
       [](plat::Archive& a) { EXPECT_EQ(a.ReadDouble(), 1.5); }},
      {"raw bytes", [](plat::Archive& a) { a.WriteBytes(Unhex("00ff10")); }, "00ff10",
       [](plat::Archive& a) { EXPECT_EQ(Hex(a.ReadBytes(3)), "00ff10"); }},
      {"empty string", [](plat::Archive& a) { a.WriteString(""); }, "00",
       [](plat::Archive& a) { EXPECT_EQ(a.ReadString(), ""); }},
      {"short string", [](plat::Archive& a) { a.WriteString("abc"); }, "03616263",
       [](plat::Archive& a) { EXPECT_EQ(a.ReadString(), "abc"); }},
      {"string array",
       [](plat::Archive& a) { a.WriteStringArray({"a", "", "bc"}); }, "0300" "0161" "00" "026263",
       [](plat::Archive& a) {
         // The extra parentheses keep the macro from splitting its arguments at the commas inside
         // the braces.
         EXPECT_EQ(a.ReadStringArray(), (std::vector<std::string>{"a", "", "bc"}));
       }},
      {"word array", [](plat::Archive& a) { a.WriteWordArray({1, 0xFFEC, 0x8000}); },
       "0300" "0100" "ecff" "0080",
       [](plat::Archive& a) {
         EXPECT_EQ(a.ReadWordArray(), (std::vector<uint16_t>{1, 0xFFEC, 0x8000}));
       }},
      {"empty word array", [](plat::Archive& a) { a.WriteWordArray({}); }, "0000",
       [](plat::Archive& a) { EXPECT_TRUE(a.ReadWordArray().empty()); }},
      {"streaming operators",
       [](plat::Archive& a) { a << int32_t{-2} << uint16_t{7} << std::string_view("x"); },
       "feffffff" "0700" "0178",
       [](plat::Archive& a) {
         int32_t i;
         uint16_t w;
         std::string s;
         // Extraction has to follow the order and the types of the writes, since nothing in these
         // bytes names a type.
         a >> i >> w >> s;
         EXPECT_EQ(i, -2);
         EXPECT_EQ(w, 7);
         EXPECT_EQ(s, "x");
       }},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> bytes = Store(c.write);
    EXPECT_EQ(Hex(bytes), c.expectedHex);
    std::string error;
    EXPECT_TRUE(plat::LoadFromBytes(bytes, [&](plat::Archive& a) {
      c.readAndCheck(a);
      // Catches a reader that returns the right value but leaves bytes unread, which would shift
      // whatever is read next.
      EXPECT_TRUE(a.AtEnd());
    }, &error)) << error;
  }
}

// The length prefix switches form at 255 and at 65534 characters.
TEST(ArchiveLayout, StringLengthPrefixesAtTheirBoundaries) {
  // Up to 254 the length is one byte. From 255 on, ff is followed by a two-byte length, and from
  // 65534 on by ffff and a four-byte length: 70000 is 0x00011170, stored as 70 11 01 00. Length
  // 65534 cannot use the middle form, because ff fe ff is the mark of UTF-16 text.
  const struct {
    size_t length;
    std::string prefixHex;
  } cases[] = {
      {254, "fe"},
      {255, "ffff00"},
      {256, "ff0001"},
      {65533, "fffdff"},
      {65534, "ffffff" "feff0000"},
      {65535, "ffffff" "ffff0000"},
      {70000, "ffffff" "70110100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    std::string text(c.length, 'x');
    // Different characters at the two ends make a text that is shifted or cut by one byte compare
    // unequal.
    text.front() = 'A';
    text.back() = 'Z';
    const std::vector<uint8_t> bytes = Store([&](plat::Archive& a) { a.WriteString(text); });
    // Two hex digits stand for one byte.
    const size_t prefix = c.prefixHex.size() / 2;
    ASSERT_EQ(bytes.size(), prefix + c.length);
    EXPECT_EQ(Hex({bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(prefix)}), c.prefixHex);
    EXPECT_EQ(std::string(bytes.begin() + static_cast<std::ptrdiff_t>(prefix), bytes.end()), text);
    std::string back;
    ASSERT_TRUE(plat::LoadFromBytes(bytes, [&](plat::Archive& a) { back = a.ReadString(); }));
    EXPECT_EQ(back, text);
  }
}

// The count switches to its long form at 0xFFFF.
TEST(ArchiveLayout, CountFormsAtTheirBoundaries) {
  // 0xFFFF marks the long form, so a count of exactly 0xFFFF must itself be written long: the
  // mark, then the count in four bytes.
  const struct {
    uint32_t count;
    std::string hex;
  } cases[] = {
      {0, "0000"},
      {0xFFFE, "feff"},
      {0xFFFF, "ffff" "ffff0000"},
      {0x12345678, "ffff" "78563412"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    // Only the written bytes are checked here, as no items follow the count.
    const std::vector<uint8_t> bytes = Store([&](plat::Archive& a) { a.WriteCount(c.count); });
    EXPECT_EQ(Hex(bytes), c.hex);
  }
  // Read back with the items behind it: a count is only believed when the
  // bytes left can hold it.
  for (uint32_t count : {0xFFFEu, 0xFFFFu}) {
    SCOPED_TRACE(count);
    const std::vector<uint16_t> words(count, 0x4242);
    const std::vector<uint8_t> bytes = Store([&](plat::Archive& a) { a.WriteWordArray(words); });
    std::vector<uint16_t> back;
    ASSERT_TRUE(plat::LoadFromBytes(bytes, [&](plat::Archive& a) { back = a.ReadWordArray(); }));
    EXPECT_EQ(back, words);
  }
}

// Readers take the forms older writers produced as well: long length forms
// for short strings, and UTF-16 text, which becomes UTF-8.
TEST(ArchiveLayout, StringReaderAcceptsEveryLengthForm) {
  // The mark ff fe ff announces UTF-16, and the length after it counts 16-bit units, not bytes or
  // characters. The pair 3d d8 00 de is D83D DE00, two units that join into U+1F600 and give four
  // UTF-8 bytes. A D800 without its partner becomes U+FFFD, ef bf bd.
  const struct {
    const char* hex;
    std::string text;
  } cases[] = {
      {"ff0300616263", "abc"},
      {"ffffff03000000616263", "abc"},
      {"fffeff024100e900", "A\xC3\xA9"},
      {"fffeffff01004100", "A"},
      {"fffeff023dd800de", "\xF0\x9F\x98\x80"},  // surrogate pair
      {"fffeff0100d8", "\xEF\xBF\xBD"},          // lone surrogate
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hex);
    std::string back;
    std::string error;
    ASSERT_TRUE(plat::LoadFromBytes(Unhex(c.hex), [&](plat::Archive& a) {
      back = a.ReadString();
      // Shows that the unit count was turned into the right number of bytes.
      EXPECT_TRUE(a.AtEnd());
    }, &error)) << error;
    EXPECT_EQ(back, c.text);
  }
}

}  // namespace
