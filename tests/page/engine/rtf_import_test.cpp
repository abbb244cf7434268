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
