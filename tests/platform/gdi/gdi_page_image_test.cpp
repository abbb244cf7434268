// Print preview pictures: a page painted in bands at the printer's
// resolution and shrunk to a picture.
#include <gtest/gtest.h>

#include <QImage>
#include <QPrinter>

#include "platform/gdi/print.h"
#include "platform/gdi/qt_dc.h"

namespace {

using namespace plat;

TEST(GdiPageImage, PageShrinksIntoThePictureBandByBand) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setResolution(150);
  QImage picture(200, 260, QImage::Format_RGB32);
  picture.fill(Qt::red);   // a stale picture must not show through
  auto job = MakePageImageJob(&printer, &picture);
  const Size page = job->PageSize();
  ASSERT_GT(page.cy, 1000);
  job->SetBandHeight(page.cy / 3);   // several bands
  EXPECT_EQ(job->Dpi(), 150);
  int bands = 0;
  ASSERT_TRUE(job->StartDoc("preview"));
  // Pages replace one another: the second has its block on the right.
  for (bool right : {false, true}) {
    bands = 0;
    ASSERT_TRUE(job->PrintPage([&](Dc& dc) {
      ++bands;
      EXPECT_TRUE(dc.IsPrinting());
      EXPECT_EQ(dc.GetDeviceCaps(HORZRES), page.cx);
      // The left (or right) half, top to bottom, across every band seam.
      const int left = right ? page.cx / 2 : 0;
      dc.FillSolidRect({left, 0, left + page.cx / 2, page.cy}, RGB(0, 0, 0));
    }));
  }
  ASSERT_TRUE(job->EndDoc());
  EXPECT_GE(bands, 3);
  EXPECT_EQ(job->PagesPrinted(), 2);
  for (int y : {5, 130, 255}) {
    EXPECT_GT(qGray(picture.pixel(40, y)), 200) << y;    // left: white on the last page
    EXPECT_LT(qGray(picture.pixel(160, y)), 60) << y;    // right: black
  }
  EXPECT_EQ(picture.pixelColor(40, 130), QColor(Qt::white));
}

TEST(GdiPageImage, NullPictureFailsToStart) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  QImage none;
  auto job = MakePageImageJob(&printer, &none);
  EXPECT_FALSE(job->StartDoc("x"));
  EXPECT_FALSE(job->PrintPage([](Dc&) {}));
}

}  // namespace
