// The recording context against its golden file, and printing to PDF.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>

#include <cstdlib>
#include <regex>

#include "gdi_test_util.h"
#include "platform/gdi/print.h"
#include "support/test_support.h"

using namespace plat;

namespace {

// One of everything the page and image code draw with.
void FixedDrawing(Dc& dc) {
  dc.SelectFont(Font::Create(19, 0, 0, 0, FW_BOLD, true, true, false, ANSI_CHARSET, 0, 0, 0, 0, "Times New Roman"));
  dc.SetTextColor(RGB(0, 0, 255));
  dc.SetBkColor(RGB(192, 192, 192));
  dc.SetBkMode(TRANSPARENT);
  // Logical y 40 now falls on device row 0. This is set before SaveDC, so the RestoreDC below
  // keeps it and only drops the clip.
  dc.SetViewportOrg(0, -40);
  int saved = dc.SaveDC();
  dc.IntersectClipRect({0, 0, 200, 100});
  dc.TextOut(8, 12, "Caf\xE9 \"quoted\"\t\x80");
  Rect r{10, 20, 110, 44};
  dc.DrawText("&Label", r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  dc.RestoreDC(saved);
  dc.SelectPen({PS_SOLID, 1, RGB(128, 128, 128)});
  dc.MoveTo(8, 50);
  dc.LineTo(8, 40);
  dc.LineTo(100, 40);
  dc.SetROP2(R2_NOT);
  dc.SelectBrush(Brush::Hollow());
  dc.Rectangle({1, 2, 3, 4});
  dc.Ellipse({-5, -5, 5, 5});
  dc.SetROP2(R2_COPYPEN);
  dc.SelectBrush(Brush::Solid(RGB(255, 0, 0)));
  // On an image this whitens columns 4 to 67 of the grey line too, so only its part from x 68 to
  // 99 stays visible.
  dc.PatBlt(4, 4, 64, 64, WHITENESS);
  dc.PatBlt(4, 4, 2, 64, DSTINVERT);
  dc.FillRect({0, 0, 10, 10}, Brush::Solid(RGB(1, 2, 3)));
  dc.DrawFocusRect({4, 100, 300, 140});
  auto mem = MakeMemoryDc();
  Bitmap cell(16, 16);
  mem->SelectBitmap(cell);
  dc.StretchBlt(0, 0, 32, 32, *mem, 0, 0, 16, 16, SRCAND);
  // The fresh bitmap is black: SRCAND clears the target, then this step fills it with the selected
  // red brush.
  dc.StretchBlt(0, 0, 32, 32, *mem, 0, 0, 16, 16, 0xBA0B09);
  dc.BitBlt(5, 6, 17, 14, *mem, 0, 0, SRCPAINT);
  // Two pixels in blue, green, red order: one red, one white.
  uint8_t row[6] = {0, 0, 255, 255, 255, 255};
  dc.StretchDIBits(3, 9, 4, 1, 0, 0, 2, 1, DibRows{2, 1, 24, row, 0});
}

TEST(GdiRecording, FixedDrawingMatchesGoldenFile) {
  std::string text;
  auto dc = MakeRecordingDc(&text, {640, 480});
  FixedDrawing(*dc);
  std::string golden = std::string(PV_TEST_DATA) + "/gdi/recording.txt";
  // The file is rewritten before it is read back, so a run with this variable set cannot fail on
  // the text; look over the changed file by hand.
  if (std::getenv("PV_UPDATE_GOLDEN")) pvtest::WriteFile(golden, text);
  EXPECT_EQ(text, pvtest::ReadFile(golden));
  // The recording keeps state like any context.
  EXPECT_EQ(dc->GetROP2(), R2_COPYPEN);
  EXPECT_EQ(dc->GetViewportOrg(), (Point{0, -40}));
  EXPECT_EQ(dc->GetDeviceCaps(HORZRES), 640);
}

// Character codes beyond Windows-1252 are written as code points; the rest
// as the bytes TextOut writes.
TEST(GdiRecording, CharacterCodesAreWrittenAsCodePoints) {
  std::string text;
  auto dc = MakeRecordingDc(&text);
  // 0x93 still fits a byte and keeps the \x form, while the quote gets a backslash.
  dc->TextOutCodes(3, 4, U"a\u4E2D\x93\"\U0001F600");
  EXPECT_EQ(text, "TextOut 3,4 \"a\\u{4e2d}\\x93\\\"\\u{1f600}\"\n");
}

TEST(GdiRecording, SameDrawingPaintsOnAnImage) {
  gditest::Canvas canvas(320, 200);
  FixedDrawing(*canvas.dc);
  // The viewport moved everything up by 40: the grey line at logical y 40 is on row 0.
  EXPECT_EQ(canvas.At(80, 0), 0x808080u);
  EXPECT_EQ(canvas.At(99, 0), 0x808080u);
  EXPECT_EQ(canvas.At(100, 0), 0xFFFFFFu) << "end point left out";
  // Device (5,10) is logical (5,50), inside the two inverted columns 4 and 5; x 6 is the first
  // column left white.
  EXPECT_EQ(canvas.At(5, 10), 0u) << "inverted band over the whitened box";
  EXPECT_EQ(canvas.At(6, 10), 0xFFFFFFu);
}

int CountPages(const std::string& pdf) {
  // The lookahead keeps the page tree's /Type /Pages node from being counted as a page.
  std::regex page("/Type\\s*/Page(?![a-zA-Z])");
  return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

TEST(GdiPrint, TwoBandPagesToPdf) {
  pvtest::TempDir dir;
  std::string path = (dir / "out.pdf").string();
  auto job = PrintJob::ToPdf(path, 100);
  Size page = job->PageSize();
  ASSERT_GT(page.cy, 600);
  // The extra row keeps an odd height at two bands: 1101 rows split into 551 and 550, where bands
  // of 550 would leave a third of one row.
  job->SetBandHeight(page.cy / 2 + 1);  // two bands per page
  auto info = job->MakeInfoDc();
  EXPECT_TRUE(info->IsPrinting());
  EXPECT_EQ(info->GetDeviceCaps(LOGPIXELSY), 100);
  EXPECT_EQ(info->GetDeviceCaps(VERTRES), page.cy);

  std::vector<Rect> bands;
  std::vector<ColorRef> seen;
  int middle = page.cy / 2;
  // Runs once per band and repeats the whole page's drawing each time; the clip box, in page
  // coordinates, tells which band is being painted.
  auto paint = [&](Dc& dc) {
    EXPECT_TRUE(dc.IsPrinting());
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), page.cx);
    bands.push_back(dc.GetClipBox());
    // 12 points at 100 dpi: -1200 / 72 truncates to -16, and a negative height asks for character
    // height, not cell height.
    dc.SelectFont(Font::Create(-12 * 100 / 72, 0, 0, 0, FW_NORMAL, false, false, false, 0, 0, 0, 0, 0, "Arial"));
    dc.TextOut(50, 50, "Printed page");
    // One rectangle across the band boundary.
    dc.SelectBrush(Brush::Solid(RGB(0, 0, 0)));
    dc.Rectangle({100, middle - 20, 300, middle + 20});
    Rect clip = dc.GetClipBox();
    // Reads a pixel inside the current band: the first band starts at 0 and takes middle - 5, the
    // second starts at middle + 1 and takes middle + 5.
    seen.push_back(dc.GetPixel(clip.top < middle ? Point{200, middle - 5} : Point{200, middle + 5}));
  };
  ASSERT_TRUE(job->StartDoc("gdi test"));
  ASSERT_TRUE(job->PrintPage(paint));
  ASSERT_TRUE(job->PrintPage(paint));
  ASSERT_TRUE(job->EndDoc());
  EXPECT_EQ(job->PagesPrinted(), 2);

  // Two pages of two bands each; the list runs on across both pages.
  ASSERT_EQ(bands.size(), 4u);
  EXPECT_EQ(bands[0], (Rect{0, 0, page.cx, page.cy / 2 + 1}));
  EXPECT_EQ(bands[1], (Rect{0, page.cy / 2 + 1, page.cx, page.cy}));
  for (ColorRef c : seen) EXPECT_EQ(c, RGB(0, 0, 0)) << "each band holds its part of the rectangle";

  // Read only after EndDoc, when the document is complete.
  std::string pdf = pvtest::ReadFile(path);
  ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_EQ(CountPages(pdf), 2);

  // Poppler reads it back: two pages, and the rectangle spans the band seam.
  QProcess pdfinfo;
  pdfinfo.start("pdfinfo", {QString::fromStdString(path)});
  ASSERT_TRUE(pdfinfo.waitForFinished(30000));
  // The match includes pdfinfo's column padding, so it depends on that tool's output layout.
  EXPECT_TRUE(pdfinfo.readAllStandardOutput().contains("Pages:           2"));
  QString prefix = QString::fromStdString((dir / "page").string());
  // Rendering at the job's own 100 dpi makes one picture pixel one device unit, so the coordinates
  // used in paint can be looked up directly.
  ASSERT_EQ(QProcess::execute("pdftoppm", {"-r", "100", "-f", "1", "-l", "1", "-png", QString::fromStdString(path), prefix}), 0);
  QImage shot(prefix + "-1.png");
  ASSERT_FALSE(shot.isNull());
  // Page coordinates start at the printable area but the picture starts at the paper's edge, hence
  // the offsets.
  int ox = info->GetDeviceCaps(PHYSICALOFFSETX), oy = info->GetDeviceCaps(PHYSICALOFFSETY);
  // The seam lies between rows middle and middle + 1; a gap between the bands would show there as
  // a light row.
  for (int y : {middle - 15, middle - 1, middle, middle + 1, middle + 15})
    EXPECT_LT(qGray(shot.pixel(ox + 200, oy + y)), 64) << y;
  // Twenty rows below the rectangle's bottom edge the paper must still be light.
  EXPECT_GT(qGray(shot.pixel(ox + 200, oy + middle + 40)), 192);
}

TEST(GdiPrint, UnwritablePathFailsToStart) {
  // ToPdf still hands back a job for a bad path; the failure shows in StartDoc, and PrintPage then
  // refuses as well.
  auto job = PrintJob::ToPdf("/nonexistent-folder/x/out.pdf", 72);
  EXPECT_FALSE(job->StartDoc("x"));
  EXPECT_FALSE(job->PrintPage([](Dc&) {}));
}

}  // namespace
