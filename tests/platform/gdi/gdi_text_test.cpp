// Fonts, metrics, widths and text drawing on the fonts the build installs.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <vector>

#include "gdi_test_util.h"
#include "platform/os/cp1252.h"

using namespace plat;
using gditest::Canvas;

namespace {

// Passes escapement on as orientation too, so 900 turns both the line and its letters. The sign of
// height matters: positive asks for a cell height, negative for an em height. The charset is fixed
// at ANSI_CHARSET, so a test that varies it has to call Font::Create itself.
Font MakeFont(int height, const char* face, int weight = FW_NORMAL, bool italic = false, bool underline = false,
              int escapement = 0) {
  return Font::Create(height, 0, escapement, escapement, weight, italic, underline, false, ANSI_CHARSET, 0, 0, 0, 0,
                      face);
}

// Columns that hold any non-background pixel, as [first, last], or {-1, -1}.
std::pair<int, int> InkColumns(const Canvas& c, QRgb background) {
  // Both stay -1 when no ink is found, so a caller's lower bound on first also fails for text that
  // was never drawn. The background must be given without alpha, as 0xFFFFFF, because At masks the
  // alpha byte off; a qRgb value would match no pixel and every column would count as ink.
  int first = -1, last = -1;
  for (int x = 0; x < c.image.width(); ++x)
    for (int y = 0; y < c.image.height(); ++y)
      if (c.At(x, y) != background) {
        if (first < 0) first = x;
        // Columns are visited left to right, so the latest inked column is the right edge so far.
        // One pixel settles a column, hence the break.
        last = x;
        break;
      }
  return {first, last};
}

TEST(GdiFont, FacesResolveThroughTheAliasTable) {
  struct {
    const char* face;
    const char* family;
  } cases[] = {{"Times New Roman", "Liberation Serif"}, {"ARIAL", "Liberation Sans"},
               {"Courier New", "Liberation Mono"},      {"Verdana", "DejaVu Sans"},
               {"System", "Liberation Sans"},           {"DejaVu Serif", "DejaVu Serif"},
               {"No Such Face", "Liberation Sans"}};
  for (const auto& c : cases) EXPECT_EQ(ResolveFaceName(c.face), c.family) << c.face;
  EXPECT_EQ(MakeFont(19, "Times New Roman").RealisedFamily(), "Liberation Serif");
  EXPECT_EQ(MakeFont(16, "System").GetTextMetrics().tmWeight, FW_BOLD) << "System is a bold face";
  std::vector<std::string> faces = InstalledFaceNames();
  // binary_search only works on an ascending list, so these two lines rely on the sort order as
  // well as on the names being there. The list has to hold the real family and the Windows name
  // that is an alias for it.
  EXPECT_TRUE(std::binary_search(faces.begin(), faces.end(), "Liberation Serif"));
  EXPECT_TRUE(std::binary_search(faces.begin(), faces.end(), "Times New Roman"));
}

TEST(GdiFont, PositiveHeightIsCellNegativeIsEm) {
  // For 19, the cell font must be exactly 19 pixels from ascent to descent. The font made with -19
  // must have 19 left after its internal leading is taken off, which makes its whole cell taller
  // than 19.
  for (int h : {12, 15, 19, 21, 28, 38, 56, 114}) {
    for (const char* face : {"Times New Roman", "Arial", "Courier New", "Verdana"}) {
      TextMetrics cell = MakeFont(h, face).GetTextMetrics();
      EXPECT_EQ(cell.tmHeight, h) << face << " " << h;
      EXPECT_EQ(cell.tmAscent + cell.tmDescent, cell.tmHeight);
      TextMetrics em = MakeFont(-h, face).GetTextMetrics();
      EXPECT_EQ(em.tmHeight - em.tmInternalLeading, h) << face << " " << -h;
      EXPECT_GT(em.tmHeight, cell.tmHeight);
    }
  }
}

TEST(GdiFont, MetricsAndWidthsAgree) {
  Font f = MakeFont(19, "Times New Roman");
  TextMetrics tm = f.GetTextMetrics();
  EXPECT_GT(tm.tmAveCharWidth, 0);
  // One slot for each code from 32 to 255, both ends included: 255 - 32 + 1 = 224. The width of
  // code c is at index c - 32.
  int widths[224];
  f.GetCharWidths(32, 255, widths);
  int widest = 0;
  for (int c = 32; c <= 255; ++c) {
    EXPECT_EQ(widths[c - 32], f.CharWidth(c));
    widest = std::max(widest, widths[c - 32]);
  }
  // The maximum is taken over codes 32 to 255 only, so a wider character outside that range must
  // not raise it.
  EXPECT_EQ(tm.tmMaxCharWidth, widest);
  EXPECT_GT(f.CharWidth('W'), f.CharWidth('i'));
  // Code 0x80 is the euro sign in Windows-1252, not a C1 control.
  QFontMetrics fm(QtFont(f));
  EXPECT_NEAR(f.CharWidth(0x80), fm.horizontalAdvance(QChar(0x20AC)), 1);
  EXPECT_GT(f.CharWidth(0x80), 0);
  // Monospaced stand-in: every printable code has the same advance.
  Font mono = MakeFont(16, "Courier New");
  for (int c : {int('i'), int('W'), int(' '), 0xE9}) EXPECT_EQ(mono.CharWidth(c), mono.CharWidth('m')) << c;
  // Bold and italic change the font.
  EXPECT_GE(MakeFont(19, "Arial", FW_BOLD).CharWidth('W'), MakeFont(19, "Arial").CharWidth('W'));
  EXPECT_FALSE(MakeFont(19, "Arial", FW_BOLD).SameAs(MakeFont(19, "Arial")));
  EXPECT_TRUE(MakeFont(19, "Arial").SameAs(MakeFont(19, "Arial"))) << "one realisation per combination";
}

// Fonts that differ only in parameters drawing ignores still report their own.
TEST(GdiFont, LogFontIsTheOneAskedFor) {
  // Built without MakeFont, which would force the charset and set escapement along with
  // orientation. Here turned has orientation 900 but escapement 0.
  const Font ansi = Font::Create(17, 0, 0, 0, FW_NORMAL, false, false, false, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  const Font symbol = Font::Create(17, 0, 0, 0, FW_NORMAL, false, false, false, SYMBOL_CHARSET, 0, 0, 0, 0, "Arial");
  const Font turned = Font::Create(17, 0, 0, 900, FW_NORMAL, false, false, false, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  EXPECT_EQ(ansi.GetLogFont().charSet, ANSI_CHARSET);
  EXPECT_EQ(symbol.GetLogFont().charSet, SYMBOL_CHARSET);
  EXPECT_EQ(symbol.GetTextMetrics().tmCharSet, SYMBOL_CHARSET);
  EXPECT_EQ(turned.GetLogFont().orientation, 900);
}

TEST(GdiFont, PrinterScaleGivesItsOwnFont) {
  Font screen = MakeFont(19, "Times New Roman");
  // Multiplying before dividing keeps the integer result exact: 19 * 600 = 11400, and 11400 / 100
  // = 114, six times the screen height.
  Font printer = MakeFont(19 * 600 / 100, "Times New Roman");
  EXPECT_EQ(printer.GetTextMetrics().tmHeight, 114);
  // The screen width is a whole number of pixels, so a rounding difference of one pixel there
  // grows to six at this scale. That is the tolerance.
  EXPECT_NEAR(printer.CharWidth('M'), screen.CharWidth('M') * 6, 6);
}

TEST(GdiText, ExtentIsTheSumOfCachedAdvances) {
  auto dc = MakeMeasureDc();
  dc->SelectFont(MakeFont(19, "Times New Roman"));
  // A hex escape swallows every hex digit after it, so the character that follows must not be 0-9
  // or a-f. The r, the q and the closing quote here are all fine.
  std::string text = "Hello, w\xE9rld \x93quoted\x94";
  int sum = 0;
  // Plain char may be signed, in which case 0xE9 would arrive as -23. The cast keeps the code in 0
  // to 255.
  for (char c : text) sum += dc->GetFont().CharWidth(uint8_t(c));
  Size s = dc->GetTextExtent(text);
  EXPECT_EQ(s.cx, sum);
  EXPECT_EQ(s.cy, 19);
}

// Drawing a run at once gives the same pixels as drawing each character at
// the sum of the widths before it: drawn text and caret positions agree.
TEST(GdiText, RunIsDrawnAtTheMeasuredAdvances) {
  for (const char* face : {"Times New Roman", "Arial", "Courier New", "Verdana"}) {
    Font f = MakeFont(19, face, FW_NORMAL, true);
    // Chosen to show up any shaping: WA, AV and Tj are pairs that fonts often kern, and fi is
    // often joined into a ligature. Either would move pixels in the whole run but not in the
    // single characters.
    std::string text = "WAVE ill fi \xE9t\xE9 Tj";
    Canvas whole(260, 30), pieces(260, 30);
    for (Canvas* c : {&whole, &pieces}) {
      c->dc->SelectFont(f);
      // With an opaque background, each single character would paint its cell over whatever the
      // slanted one before it hangs into that cell, and the two canvases would differ for that
      // reason alone.
      c->dc->SetBkMode(TRANSPARENT);
    }
    whole.dc->TextOut(5, 5, text);
    int x = 5;
    for (char ch : text) {
      pieces.dc->TextOut(x, 5, std::string(1, ch));
      x += f.CharWidth(uint8_t(ch));
    }
    EXPECT_TRUE(whole.image == pieces.image) << face;
    auto [first, last] = InkColumns(whole, 0xFFFFFF);
    // Slanted glyphs may reach a little outside their advance, so two pixels are allowed at either
    // end.
    EXPECT_GE(first, 5 - 2) << face;
    EXPECT_LE(last, 5 + whole.dc->GetTextExtent(text).cx + 2) << face;
  }
}

// Characters Windows-1252 has no code for: one the font has (Cyrillic),
// ones only a fallback font has (Chinese, an emoji, an emoji only a colour
// font has), and one no font has (drawn as the missing-glyph box). Each is measured as it is drawn: a
// width of its own, ink inside it, and a run drawn at once equal to its
// characters drawn one by one at the measured advances.
TEST(GdiText, CharactersBeyondCp1252AreDrawnAtTheirMeasuredAdvances) {
  for (const char* face : {"Times New Roman", "Arial"}) {
    const Font f = MakeFont(19, face);
    // A private-use code point, which has no standard glyph. The test depends on no installed font
    // defining it.
    constexpr char32_t kNoFontHasIt = U'\U0010FFFD';
    Canvas missing(120, 30);
    missing.dc->SelectFont(f);
    // Drawn with the same font and at the same point as alone below, since the two images are
    // compared whole.
    missing.dc->TextOutCodes(20, 5, std::u32string(1, kNoFontHasIt));
    for (char32_t wide : {U'\u0416', U'\u4E2D', U'\U0001F600', U'\U0001F9D1', kNoFontHasIt}) {
      const std::string what = std::string(face) + " U+" + std::to_string(static_cast<unsigned>(wide));
      const int w = f.CharWidth(static_cast<int>(wide));
      EXPECT_GE(w, 5) << what;
      // Asking again must give the same answer, because the positions of the pieces are summed
      // from repeated calls.
      EXPECT_EQ(f.CharWidth(static_cast<int>(wide)), w) << what;
      // The character stands once between two Windows-1252 codes and once at the end, so a wrong
      // advance shifts what comes after it and shows in the image comparison.
      const std::u32string run = {U'W', wide, U'\xE9', wide};
      Canvas whole(120, 30), pieces(120, 30), alone(120, 30);
      for (Canvas* c : {&whole, &pieces, &alone}) {
        c->dc->SelectFont(f);
        c->dc->SetBkMode(TRANSPARENT);
      }
      whole.dc->TextOutCodes(5, 5, run);
      int x = 5;
      for (char32_t code : run) {
        pieces.dc->TextOutCodes(x, 5, std::u32string(1, code));
        x += f.CharWidth(static_cast<int>(code));
      }
      EXPECT_TRUE(whole.image == pieces.image) << what;
      alone.dc->TextOutCodes(20, 5, std::u32string(1, wide));
      auto [first, last] = InkColumns(alone, 0xFFFFFF);
      EXPECT_GE(first, 20 - 1) << what;
      EXPECT_LE(last, 20 + w) << what;
      // Guards against a stray dot passing for a glyph: with a width of 19, the first and last
      // inked columns must be at least 6 apart.
      EXPECT_GE(last - first, w / 3) << what;
      if (wide != kNoFontHasIt) {
        EXPECT_FALSE(alone.image == missing.image) << what << " drawn as the missing-glyph box";
      }
    }
  }
  // Windows-1252 codes draw as TextOut draws their bytes.
  Canvas bytes(120, 30), codes(120, 30);
  bytes.dc->SelectFont(MakeFont(19, "Arial"));
  codes.dc->SelectFont(MakeFont(19, "Arial"));
  bytes.dc->TextOut(3, 3, "Caf\xE9 \x80");
  // In this literal \x80 is the number 0x80, not the euro's Unicode value. It must still draw as
  // the euro, as the byte does, so codes below 256 are read as Windows-1252.
  codes.dc->TextOutCodes(3, 3, U"Caf\xE9 \x80");
  EXPECT_TRUE(bytes.image == codes.image);
}

TEST(GdiText, OpaqueBackgroundFillsTheExtent) {
  Canvas c(100, 40);
  c.dc->SelectFont(MakeFont(16, "Arial"));
  c.dc->SetBkColor(RGB(255, 255, 0));
  c.dc->SetTextColor(RGB(0, 0, 255));
  c.dc->TextOut(10, 10, "Ab");
  Size s = c.dc->GetTextExtent("Ab");
  // The filled box is half-open: its first pixel is (10, 10), its last is one short of the extent
  // in each direction, and the pixels at the extent itself stay white. No background mode is set,
  // so this also pins opaque as the default.
  EXPECT_EQ(c.At(10, 10), 0xFFFF00u);
  EXPECT_EQ(c.At(10 + s.cx - 1, 10 + s.cy - 1), 0xFFFF00u);
  EXPECT_EQ(c.At(10 + s.cx, 10), 0xFFFFFFu);
  EXPECT_EQ(c.At(10, 10 + s.cy), 0xFFFFFFu);
  bool blue = false;
  // Rows 10 to 25 are the 16 pixel cell. One pixel of pure text colour is enough, as edge pixels
  // may be blended with the background.
  for (int y = 10; y < 26; ++y)
    for (int x = 10; x < 10 + s.cx; ++x) blue |= c.At(x, y) == 0x0000FFu;
  EXPECT_TRUE(blue);

  Canvas t(100, 40);
  t.dc->SelectFont(MakeFont(16, "Arial"));
  t.dc->SetBkMode(TRANSPARENT);
  t.dc->SetBkColor(RGB(255, 255, 0));
  t.dc->TextOut(10, 10, "Ab");
  // The background colour is set but must have no effect in transparent mode.
  EXPECT_EQ(t.At(10, 10), 0xFFFFFFu);
}

TEST(GdiText, UnderlineRunsUnderTheWholeRun) {
  Font f = MakeFont(19, "Times New Roman", FW_NORMAL, false, true);
  Canvas c(200, 30);
  c.dc->SelectFont(f);
  c.dc->SetBkMode(TRANSPARENT);
  c.dc->TextOut(0, 0, "a b");  // the line also crosses the space
  int width = c.dc->GetTextExtent("a b").cx;
  int ascent = f.GetTextMetrics().tmAscent;
  bool row = false;
  // Looks from the baseline down to the bottom of the 19 pixel cell for one row that is inked in
  // every column of the extent and blank in the column just after it. Letters alone cannot fill
  // such a row, because of the space.
  for (int y = ascent; y < 19 && !row; ++y) {
    bool full = true;
    for (int x = 0; x < width; ++x) full &= c.At(x, y) != 0xFFFFFFu;
    row = full && c.At(width, y) == 0xFFFFFFu;
  }
  EXPECT_TRUE(row);
}

TEST(GdiText, ClippedByTheClipRectangle) {
  Canvas c(100, 30);
  c.dc->SelectFont(MakeFont(19, "Arial"));
  c.dc->IntersectClipRect({0, 0, 8, 30});
  c.dc->TextOut(0, 0, "MMMMMM");
  auto [first, last] = InkColumns(c, 0xFFFFFF);
  // Fails when nothing was drawn, as first is then -1. Without it, a clip that removed everything
  // would pass.
  EXPECT_GE(first, 0);
  EXPECT_LT(last, 8);
}

// Runs drawn with a kept painter, between fills, clip and colour changes and
// a rotated run, leave the pixels runs drawn each with its own painter leave;
// released, the context leaves no painter open on its image.
TEST(GdiText, AKeptPainterDrawsAsOneForEachRun) {
  // The order of calls is the point: the fill must cover the first run and the second run must
  // cover the fill, so text held back by a kept painter would change the picture.
  auto draw = [](Canvas& c) {
    c.dc->SelectFont(MakeFont(19, "Arial", FW_NORMAL, false, true));
    c.dc->TextOut(2, 2, "First run");
    c.dc->FillSolidRect({40, 0, 60, 40}, RGB(200, 0, 0));
    c.dc->SetTextColor(RGB(0, 0, 255));
    c.dc->TextOut(30, 10, "over the fill");
    c.dc->IntersectClipRect({0, 0, 90, 60});
    c.dc->SetBkMode(OPAQUE), c.dc->SetBkColor(RGB(0, 255, 0));
    c.dc->TextOut(5, 30, "clipped and opaque");
    c.dc->SelectFont(MakeFont(19, "Arial", FW_NORMAL, false, false, 900));
    c.dc->TextOut(100, 58, "up");
  };
  Canvas each(140, 60), kept(140, 60);
  draw(each);
  kept.dc->KeepTextPainter(true);
  draw(kept);
  // Has to come before the begin below, since a paint device accepts one active painter at a time
  // and QPainter::begin returns false while another is open.
  kept.dc->KeepTextPainter(false);
  EXPECT_TRUE(kept.image == each.image);
  QPainter other;
  EXPECT_TRUE(other.begin(&kept.image)) << "no painter of the context is left on the image";
}

// Collects the lines DrawText hands to TextOut.
class LineCatcher : public Dc {
 public:
  struct Call {
    int x, y;
    std::string text;
  };
  std::vector<Call> calls;
  // The text is copied because a view need not outlive the call. The recorded x and y are the
  // positions DrawText worked out for each line.
  void TextOut(int x, int y, std::string_view text) override { calls.push_back({x, y, std::string(text)}); }
  Size GetSurfaceSize() const override { return {640, 480}; }
};

TEST(GdiText, DrawTextCalcRectAndAlignment) {
  LineCatcher dc;
  dc.SelectFont(MakeFont(19, "Times New Roman"));
  Rect r{0, 0, 1000, 1000};
  EXPECT_EQ(dc.DrawText("A", r, DT_CALCRECT), 19);
  // The rectangle is written back: it shrinks from 1000 by 1000 to the text's own width and one 19
  // pixel line.
  EXPECT_EQ(r, (Rect{0, 0, dc.GetFont().CharWidth('A'), 19}));
  Rect space{0, 0, 1000, 1000};
  dc.DrawText(" ", space, DT_CALCRECT);
  EXPECT_EQ(space.Width(), dc.GetFont().CharWidth(' '));
  EXPECT_TRUE(dc.calls.empty()) << "measuring draws nothing";

  int w = dc.GetTextExtent("ab").cx;
  // 100 wide and 40 high. Centring a 19 pixel line gives y = 20 + 21 / 2 = 30 with integer
  // division, and bottom alignment gives 60 - 19 = 41.
  Rect box{10, 20, 110, 60};
  dc.DrawText("ab", box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  dc.DrawText("ab", box, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
  dc.DrawText("ab", box, DT_LEFT);
  ASSERT_EQ(dc.calls.size(), 3u);
  EXPECT_EQ(dc.calls[0].x, 10 + (100 - w) / 2);
  EXPECT_EQ(dc.calls[0].y, 20 + (40 - 19) / 2);
  EXPECT_EQ(dc.calls[1].x, 110 - w);
  EXPECT_EQ(dc.calls[1].y, 60 - 19);
  EXPECT_EQ(dc.calls[2].x, 10);
  EXPECT_EQ(dc.calls[2].y, 20);
}

TEST(GdiText, DrawTextBreaksWordsAndLines) {
  LineCatcher dc;
  dc.SelectFont(MakeFont(16, "Courier New"));
  int cw = dc.GetFont().CharWidth('x');
  // Seven columns of a monospaced font, so "one two" fits exactly and any longer line must break.
  Rect r{0, 0, 7 * cw, 0};
  std::string text = "one two three\r\nfour extraordinary x";
  // Measured on a copy, because DT_CALCRECT widens the rectangle to 13 columns and the drawing
  // call below needs the original 7.
  Rect calc = r;
  int h = dc.DrawText(text, calc, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_EQ(h, 5 * 16);
  EXPECT_EQ(calc.bottom, 5 * 16);
  EXPECT_EQ(calc.right, 13 * cw) << "the widest line, a word longer than the box";
  dc.DrawText(text, r, DT_WORDBREAK | DT_NOCLIP);
  std::vector<std::string> lines;
  for (auto& c : dc.calls) lines.push_back(c.text);
  // The spaces at the breaks are dropped, \r\n counts as one line end, and a word too long for the
  // box gets a line to itself without being split.
  EXPECT_EQ(lines, (std::vector<std::string>{"one two", "three", "four", "extraordinary", "x"}));
  EXPECT_EQ(dc.calls[4].y, 4 * 16);
}

TEST(GdiText, DrawTextPrefixes) {
  LineCatcher dc;
  dc.SelectFont(MakeFont(16, "Arial"));
  Rect r{0, 0, 300, 20};
  dc.DrawText("&File && more", r, DT_SINGLELINE);
  dc.DrawText("&File", r, DT_SINGLELINE | DT_NOPREFIX);
  ASSERT_EQ(dc.calls.size(), 2u);
  // A single & is removed and && becomes one &, whereas DT_NOPREFIX passes the text through
  // unchanged.
  EXPECT_EQ(dc.calls[0].text, "File & more");
  EXPECT_EQ(dc.calls[1].text, "&File");
}

TEST(GdiText, GlyphMaskAndRotation) {
  auto dc = MakeMeasureDc();
  dc->SelectFont(MakeFont(40, "Arial"));
  GlyphMask upright;
  ASSERT_TRUE(dc->GetGlyphMask('l', upright));
  EXPECT_EQ(upright.height, 40);
  EXPECT_EQ(upright.width, dc->GetFont().CharWidth('l'));
  EXPECT_EQ(upright.advance, (Point{upright.width, 0}));
  // inkTop starts at the mask height, one past the last row, so it stays there and fails the
  // ascent check if no pixel is set.
  int ink = 0, inkTop = 40;
  for (int y = 0; y < upright.height; ++y)
    for (int x = 0; x < upright.width; ++x)
      if (upright.At(x, y)) ++ink, inkTop = std::min(inkTop, y);
  EXPECT_GT(ink, 20);
  EXPECT_LT(inkTop, dc->GetTextMetrics().tmAscent);

  dc->SelectFont(MakeFont(40, "Arial", FW_NORMAL, false, false, 900));  // 90 degrees, counter-clockwise
  GlyphMask turned;
  ASSERT_TRUE(dc->GetGlyphMask('l', turned));
  // A quarter turn swaps the sides of the cell, and the advance points up the screen, which is
  // negative y.
  EXPECT_EQ(turned.width, 40);
  EXPECT_EQ(turned.height, upright.width);
  EXPECT_EQ(turned.advance, (Point{0, -upright.width}));
  int turnedInk = 0;
  // Adding the bytes gives a pixel count because a set pixel is stored as 1 in a byte of its own.
  // The turned outline may rasterise differently, so a fifth either way is allowed: 100 pixels may
  // become 80 to 120.
  for (uint8_t b : turned.bits) turnedInk += b;
  EXPECT_NEAR(turnedInk, ink, ink / 5);
}

TEST(GdiText, RotatedTextRunsUpFromItsPoint) {
  Canvas c(60, 200);
  c.dc->SelectFont(MakeFont(30, "Arial", FW_NORMAL, false, false, 900));
  c.dc->SetBkMode(TRANSPARENT);
  c.dc->TextOut(10, 190, "HHHH");
  int top = 200, bottom = -1;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 60; ++x)
      if (c.At(x, y) != 0xFFFFFF) top = std::min(top, y), bottom = std::max(bottom, y);
  int w = c.dc->GetTextExtent("HHHH").cx;
  EXPECT_LE(bottom, 190);
  // The run ends its advance above the starting point. With an advance of 80, the topmost ink must
  // lie in rows 109 to 119, which leaves room for the side bearing of the last H.
  EXPECT_GE(top, 190 - w - 1);
  EXPECT_LT(top, 190 - w + 10);
}

TEST(GdiText, WhiteOnBlackIntoAMonochromeMask) {
  Bitmap mask(64, 32);
  auto mem = MakeMemoryDc();
  mem->SelectBitmap(mask);
  mem->SelectFont(MakeFont(24, "Arial"));
  // White text on black makes glyph pixels 1 and the rest 0 in the mask, which the bit count below
  // relies on.
  mem->SetBkColor(RGB(0, 0, 0));
  mem->SetTextColor(RGB(255, 255, 255));
  mem->TextOut(1, 1, "T");
  int stride = 0;
  std::vector<uint8_t> bits = mask.GetMonochromeBits(&stride);
  EXPECT_EQ(stride, 8);
  ASSERT_EQ(bits.size(), 8u * 32);
  // The bar of the T: a run of ink across near the top of the cell.
  int bestRow = 0;
  for (int y = 0; y < 32; ++y) {
    int n = 0;
    // Eight bytes make a row and the leftmost pixel is the highest bit: x = 10 is byte 1 of its
    // row, shifted right by 5.
    for (int x = 0; x < 64; ++x) n += (bits[y * 8 + x / 8] >> (7 - x % 8)) & 1;
    bestRow = std::max(bestRow, n);
  }
  EXPECT_GE(bestRow, mem->GetFont().CharWidth('T') / 2);
}

TEST(GdiCp1252, OneTableBothWays) {
  EXPECT_EQ(Cp1252ToUnicode(0x41), u'A');
  EXPECT_EQ(Cp1252ToUnicode(0x80), u'\u20AC');
  EXPECT_EQ(Cp1252ToUnicode(0x93), u'\u201C');
  // Windows-1252 assigns no character to 0x81. Mapping it to the control code of the same number
  // is what lets all 256 bytes survive the round trip below.
  EXPECT_EQ(Cp1252ToUnicode(0x81), u'\u0081');
  EXPECT_EQ(Cp1252ToUnicode(0xE9), u'\u00E9');
  for (int c = 0; c < 256; ++c) EXPECT_EQ(UnicodeToCp1252(Cp1252ToUnicode(uint8_t(c))), c);
  EXPECT_EQ(UnicodeToCp1252(0x4E2D), -1);
  EXPECT_EQ(Cp1252ToUtf8("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
  // The three bytes of the Chinese character become a single question mark, not one for each byte.
  EXPECT_EQ(Utf8ToCp1252("caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD"), "caf\xE9 \x80 ?");
  // A lead byte with nothing after it is also replaced by one question mark.
  EXPECT_EQ(Utf8ToCp1252("bad \xC3"), "bad ?");
}

}  // namespace

namespace {

// Any text and any box width lays out, every byte but separators on some line.
TEST(GdiText, DrawTextLaysOutArbitraryText) {
  LineCatcher dc;
  dc.SelectFont(MakeFont(12, "Arial"));
  // A fixed seed makes each run of the test use the same texts, so a failure can be repeated. The
  // unsigned arithmetic wraps around by definition.
  unsigned seed = 7;
  const char alphabet[] = "ab  \r\n&W";
  for (int round = 0; round < 500; ++round) {
    std::string text;
    int n = int(seed % 40);
    for (int i = 0; i < n; ++i) {
      seed = seed * 1103515245u + 12345u;
      // Uses the upper bits, as the low bits of such a generator repeat quickly. Subtracting 1
      // leaves out the terminating null, so the index runs from 0 to 7, and the two spaces double
      // the chance of a space.
      text += alphabet[(seed >> 16) % (sizeof alphabet - 1)];
    }
    seed = seed * 1103515245u + 12345u;
    // Widths run from 0 to 59, so a box can be too narrow for any letter and the layout must still
    // move forward.
    Rect r{0, 0, int((seed >> 16) % 60), 100};
    dc.calls.clear();
    // DT_NOPREFIX keeps each & in the output; otherwise the two counts below would differ.
    dc.DrawText(text, r, DT_WORDBREAK | DT_NOPREFIX | DT_NOCLIP);
    size_t letters = 0, drawn = 0;
    for (char c : text) letters += c != ' ' && c != '\r' && c != '\n';
    for (auto& call : dc.calls)
      for (char c : call.text) drawn += c != ' ';
    EXPECT_EQ(drawn, letters) << text;
  }
}

}  // namespace
