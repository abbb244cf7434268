/*
 * Checks the reading and writing of colour texts, and the signature test for GIF files, against
 * tables of inputs and expected results. Recognising is stricter than parsing: IsColorText refuses
 * short texts and bad digits, while ParseColorText still gives three channel values for them. The
 * GIF cases run on real files in a temporary directory, since IsGifFile takes a path.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "page/engine/color_text.h"
#include "support/test_support.h"

namespace {

TEST(ColorText, IsColorText) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"#ff8000", 1}, {"$FF8000", 1}, {"ff8000", 1}, {"Fuchsia", 1}, {"SILVER", 1}, {"grey", 0},
      {"orange", 0},  {"#ff800", 0},  {"ff80001", 0}, {"#gg8000", 0}, {" ff8000", 0}, {"ff8000 ", 0},
      {"", 0},        {"#", 0},       {"12345", 0},   {"%ff8000", 0},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(IsColorText(text), want) << text;
}

TEST(ColorText, Parse) {
  struct Case {
    std::string text;
    int r, g, b;
  };
  const std::vector<Case> cases = {
      {"#ff8000", 255, 128, 0}, {"$FF8000", 255, 128, 0}, {"ff8000", 255, 128, 0}, {"green", 0, 127, 0},
      {"Silver", 191, 191, 191}, {"gray", 127, 127, 127}, {"#12", 18, 0, 0},
  };
  for (const auto& c : cases) {
    // The channels start at -1 so that an unwritten one shows: "#12" must set red to 18 and bring
    // green and blue to 0.
    int r = -1, g = -1, b = -1;
    ParseColorText(c.text, r, g, b);
    EXPECT_EQ(r, c.r) << c.text;
    EXPECT_EQ(g, c.g) << c.text;
    EXPECT_EQ(b, c.b) << c.text;
  }
  // A bad high digit keeps what was there before the low digit is added.
  int r = 100, g = 100, b = 100;
  ParseColorText("x1y2z3", r, g, b);
  EXPECT_EQ(r, 101);
  EXPECT_EQ(g, 102);
  EXPECT_EQ(b, 103);
}

TEST(ColorText, Format) {
  std::string s;
  FormatColorText(s, 255, 128, 0);
  EXPECT_EQ(s, "FF8000");
  // The text is appended to the string, so without a clear in between the second colour's 000000
  // follows the first's FF8000.
  FormatColorText(s, 0, 0, 0);
  EXPECT_EQ(s, "FF8000000000");
}

TEST(GifCheck, Signatures) {
  pvtest::TempDir dir;
  // The match is case-sensitive and needs the whole six-byte signature, so "GIF8" fails.
  const std::vector<std::pair<std::string, int>> cases = {
      {"GIF89a rest", 1}, {"GIF87a", 1}, {"gif89a", 0}, {"GIF8", 0}, {"", 0}, {"\x89PNG\r\n", 0}};
  int i = 0;
  for (const auto& [bytes, want] : cases) {
    auto path = dir / ("f" + std::to_string(i++));
    pvtest::WriteFile(path, bytes);
    EXPECT_EQ(IsGifFile(path.string()), want) << bytes;
  }
  EXPECT_EQ(IsGifFile((dir / "missing.gif").string()), 0);
  // A page may name a pipe: the check refuses it instead of waiting for a writer.
  const std::string pipe = (dir / "pipe.gif").string();
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(IsGifFile(pipe), 0);
}

}  // namespace
