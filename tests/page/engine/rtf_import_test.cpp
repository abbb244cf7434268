#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "page/engine/rtf_import.h"
#include "support/test_support.h"

namespace {

constexpr const char* kStart = "<html><head><title></title></head><body>";
constexpr const char* kEnd = "</body></html>";

// Both runs, as the loader makes them; they must agree byte for byte.
std::string Convert(const std::string& rtf) {
  RtfConverter converter;
  const int length = static_cast<int>(rtf.size());
  const int n = RtfToHtml(converter, rtf.data(), nullptr, length);
  std::string out(static_cast<size_t>(n) + 1, '?');
  EXPECT_EQ(RtfToHtml(converter, rtf.data(), out.data(), length), n);
  EXPECT_EQ(out[n], '\0');
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string Body(const std::string& rtf) {
  std::string html = Convert(rtf);
  EXPECT_EQ(html.rfind(kStart, 0), 0u) << html;
  EXPECT_GE(html.size(), std::string(kStart).size() + std::string(kEnd).size());
  return html.substr(std::string(kStart).size(), html.size() - std::string(kStart).size() - std::string(kEnd).size());
}

TEST(RtfToHtml, GoldenFiles) {
  const auto dir = pvtest::DataDir() / "page" / "rtf";
  const bool update = std::getenv("PV_UPDATE_GOLDEN") != nullptr;
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".rtf") continue;
    ++seen;
    const std::string html = Convert(pvtest::ReadFile(entry.path()));
    auto golden = entry.path();
    golden.replace_extension(".htm");
    if (update) pvtest::WriteFile(golden, html);
    EXPECT_EQ(html, pvtest::ReadFile(golden)) << entry.path();
  }
  EXPECT_GT(seen, 0);
}

TEST(RtfToHtml, Table) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{\\rtf1 Hello}", "Hello"},
      {"{\\rtf1 \\b x\\b0 \\b0 y\\plain}", "<b>x</b>y"},
      {"{\\rtf1 &<>\\{\\}}", "&amp;&lt;&gt;{}"},
      {"{\\rtf1 \\fs24 a}", "<font size=5>a</font>"},
      {"{\\rtf1 \\fs28 a}", "<font size=6>a</font>"},
      {"{\\rtf1 \\fs29 a}", "<font size=7>a</font>"},
      {"{\\rtf1 \\fs16 a}", "<font size=1>a</font>"},
      {"{\\rtf1 \\fs a}", "<font size=1>a</font>"},
      {"{\\rtf1 \\fs6 a}", "<font size=1>a</font>"},
      {"{\\rtf1 \\fs20 a}", "a"},  // size 3 is the starting size
      {"{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1 r}", "<font color=FF0000>r</font>"},
      {"{\\rtf1 \\cf1 r}", "r"},  // no colour table: black, the starting colour
      {"{\\rtf1{\\*\\x y}z}", "z"},
      {"}}}{\\rtf1 a", "a"},  // closing braces at level 0
      {"{\\rtf1 \\unknownword123 a}", "a"},
      {"{\\rtf1 a\\'e9\\'c6}", "a&eacute;&AElig;"},
      {"{\\rtf1 a\\~b\\_c}", "abc"},  // other control symbols drop and the text goes on
      {"{\\rtf1 \\s255 H\\par x}", "<h1>H</h1>x"},
      {"{\\rtf1 \\s1 \\b H\\par}", "H"},  // a paragraph style with no heading ignores character formatting
      {"{\\rtf1 a\\line b\\tab c}", "a<br>bc"},
      {"{\\rtf1 \\f0 a}", "a"},  // an empty font table: nothing
      {"{\\rtf1{\\fonttbl{\\f99999999 Huge;}}\\f99999999 a}", "a"},  // a huge font number sizes nothing
  };
  for (const auto& [rtf, body] : cases) EXPECT_EQ(Body(rtf), body) << rtf;
}

// Characters beyond ASCII as word processors write them: \uN (a signed
// 16-bit number) followed by \ucN stand-ins that are skipped, and \'hh bytes
// of the Windows-1252 code page. Each arrives as its reference.
TEST(RtfToHtml, CharactersBeyondAsciiKeepTheirReferences) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{\\rtf1\\ansi\\uc1 \\u8220\\'93Hi\\u8221\\'94}", "&#8220;Hi&#8221;"},
      {"{\\rtf1 a\\u8211\\'96b}", "a&#8211;b"},  // \uc1 is the default
      {"{\\rtf1 \\u20013?\\u25991?}", "&#20013;&#25991;"},
      {"{\\rtf1 \\u-255?}", "&#65281;"},  // negative: the code point less 65536
      {"{\\rtf1 \\u-10179?\\u-8704?}", "&#128512;"},  // two halves of one character
      {"{\\rtf1 \\u-10179\\'3f\\u-8704\\'3f}", "&#128512;"},
      // A first half with text after it pairs with nothing: both halves go.
      {"{\\rtf1 \\uc0\\u-10179 D\\u-8704 x}", "Dx"},
      {"{\\rtf1 \\u-10179?D\\u-8704?}", "D"},
      {"{\\rtf1 \\u-10179?\\u233?\\u-8704?}", "&eacute;"},
      // Nor does one with a paragraph end or a style after it.
      {"{\\rtf1 a\\u-10179?\\par\\u-8704?b}", "a<p>b"},
      {"{\\rtf1 \\u-10179?\\b\\u-8704?x\\b0}", "<b>x</b>"},
      {"{\\rtf1 \\u233\\'e9}", "&eacute;"},
      {"{\\rtf1 \\'80\\'85\\'93\\'96\\'99\\'a9\\'bf\\'c6}", "&#8364;&#8230;&#8220;&#8211;&trade;&copy;&iquest;&AElig;"},
      {"{\\rtf1 \\'a0\\'b0}", "&nbsp;&deg;"},
      {"{\\rtf1 \\'81\\'07x}", "x"},  // bytes without a character are dropped
      {"{\\rtf1 \x93q\x94}", "&#8220;q&#8221;"},  // a raw byte is one of the code page too
      {"{\\rtf1 \\uc2 \\u8364\\'80\\'80x}", "&#8364;x"},
      {"{\\rtf1 \\uc0 \\u8364 x}", "&#8364;x"},
      {"{\\rtf1 {\\uc2 \\u8364??}\\u8364?x}", "&#8364;&#8364;x"},  // \ucN ends with its group
      {"{\\rtf1 \\u8364\\'3f\\u8364\\\\x}", "&#8364;&#8364;x"},  // an escape is one stand-in
      {"{\\rtf1 \\u8364}x}", "&#8364;x"},  // a brace ends the stand-ins
      {"{\\rtf1 \\b \\u8220\\'93x\\b0}", "<b>&#8220;x</b>"},
      {"{\\rtf1 \\trowd \\u8364?\\cell\\row}", "<table><tr><td>&#8364;</td></tr>"},
      {"{\\rtf1{\\fonttbl{\\f0 Caf\\'e9;}}\\f0 x}", "<font face=\"Caf&eacute;\">x</font>"},
  };
  for (const auto& [rtf, body] : cases) EXPECT_EQ(Body(rtf), body) << rtf;
}

TEST(RtfToHtml, SecondConversionIsIndependentOfTheFirst) {
  RtfConverter converter;
  const std::string a = "{\\rtf1{\\colortbl;\\red1\\green2\\blue3;}\\trowd \\b\\cf1 x\\pntext";
  const std::string b = "{\\rtf1 \\cf1 \\b y}";
  std::string out(1024, '\0');
  RtfToHtml(converter, a.data(), out.data(), static_cast<int>(a.size()));
  const int n = RtfToHtml(converter, b.data(), out.data(), static_cast<int>(b.size()));
  EXPECT_EQ(out.substr(0, static_cast<size_t>(n)), Convert(b));
}

// One paragraph gets one align attribute: the first alignment word wins, as
// a browser reading a repeated attribute would have it.
TEST(RtfToHtml, RepeatedAlignmentWritesOneAttribute) {
  EXPECT_EQ(Body("{\\rtf1 \\par\\qc\\qr x}"), "<p align=center>x");
  EXPECT_EQ(Body("{\\rtf1 \\par\\qr x\\par\\ql y}"), "<p align=right>x<p align=left>y");
}

// Small input can ask for huge output: every font switch repeats a long face
// name. The output stays within a bound of the input's size, and both runs
// still agree.
TEST(RtfToHtml, OutputIsBoundedByTheInput) {
  const std::string face(20000, 'F');
  std::string rtf = "{\\rtf1{\\fonttbl{\\f0 " + face + "A;}{\\f1 " + face + "B;}}";
  for (int i = 0; i < 5000; ++i) rtf += "\\f0 x\\f1 y";
  RtfConverter converter;
  const int length = static_cast<int>(rtf.size());
  const int counted = RtfToHtml(converter, rtf.data(), nullptr, length);
  EXPECT_GE(counted, 0);
  EXPECT_LE(static_cast<long long>(counted), 64LL * length + 65536);
  std::string out(static_cast<size_t>(counted) + 1, '\0');
  EXPECT_EQ(RtfToHtml(converter, rtf.data(), out.data(), length), counted);
  EXPECT_EQ(out.substr(0, 40), "<html><head><title></title></head><body>");
}

}  // namespace
