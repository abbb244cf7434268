// The picture screens: About and Credits close themselves and take no input;
// the picture is framed with a shadow and carries its texts.
#include <gtest/gtest.h>

#include "app/about_dialog.h"
#include "app/splash_screen.h"
#include "platform/gdi/dc.h"
#include "platform/ui/responder.h"
#include "support/responder_gtest.h"

namespace {

// Paints the button of picture `id` into a memory bitmap.
plat::Bitmap PaintButton(int id, int banner, plat::Size* size) {
  // PictureButton takes no arguments, so the picture and banner ids reach it through these globals
  // and must be set before LoadPictures. They stay set after the return.
  g_PictureId = id;
  g_BannerPictureId = banner;
  PictureButton button;
  EXPECT_TRUE(button.LoadPictures());
  // The 8 extra pixels each way hold the frame and shadow; the picture itself starts 2 in from the
  // left and top.
  int w = button.PictureWidth() + 8, h = button.PictureHeight() + 8;
  *size = {w, h};
  plat::Bitmap bitmap(w, h);
  auto dc = plat::MakeMemoryDc();
  plat::Bitmap old = dc->SelectBitmap(bitmap);
  // A fill colour unlike the frame and shadow shows which pixels Draw leaves untouched.
  dc->FillSolidRect({0, 0, w, h}, plat::RGB(1, 2, 3));
  button.Draw(*dc, w, h);
  // The bitmap must be out of the DC before the DC goes and the caller reads the pixels.
  dc->SelectBitmap(old);
  return bitmap;
}

// Right and bottom edges are excluded, and only exact matches count, so blended glyph edges add
// nothing.
int CountColor(const plat::Bitmap& b, plat::Rect r, plat::ColorRef c) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += b.GetPixel(x, y) == c;
  return n;
}

TEST(PictureScreenTest, ButtonFramesThePictureWithAShadow) {
  plat::Size size;
  plat::Bitmap b = PaintButton(IDB_CREDITS, 0, &size);
  EXPECT_EQ(b.GetPixel(0, 0), plat::RGB(0, 0, 0));                            // frame
  EXPECT_EQ(b.GetPixel(size.cx - 2, size.cy - 2), plat::RGB(128, 128, 128));  // shadow
  EXPECT_EQ(b.GetPixel(size.cx - 2, 1), plat::RGB(1, 2, 3));                  // shadow starts 4 down
  plat::Bitmap picture;
  ASSERT_TRUE(picture.Load(":/res/pictures/239.png"));
  // Button pixel (12, 30) is picture pixel (10, 28) because of the 2-pixel offset.
  EXPECT_EQ(b.GetPixel(12, 30), picture.GetPixel(10, 28));
  // "4.0" in its pale yellow beside the name.
  EXPECT_GT(CountColor(b, {230, 72, 270, 92}, plat::RGB(224, 224, 96)), 10);
}

TEST(PictureScreenTest, AboutCarriesItsTextLinesAndSplashItsBanner) {
  plat::Size size;
  plat::Bitmap about = PaintButton(IDB_ABOUT, IDB_BANNER, &size);
  for (int line = 0; line < 4; ++line)
    EXPECT_GT(CountColor(about, {48, 168 + 26 * line, 200, 186 + 26 * line}, plat::RGB(255, 255, 255)), 10) << line;
  plat::Bitmap splash = PaintButton(IDB_SPLASH, IDB_BANNER, &size);
  plat::Bitmap banner;
  ASSERT_TRUE(banner.Load(":/res/pictures/295.png"));
  // The banner's corner lies at (2, 45) of the button.
  EXPECT_EQ(splash.GetPixel(2 + 150, 45 + 24), banner.GetPixel(150, 24));
  // Cleared so that the banner does not carry over into later tests.
  g_BannerPictureId = 0;
}

TEST(PictureScreenTest, AboutScreenTakesNoInputAndClosesWhenItsTimeIsUp) {
  plat::Responder r;
  r.Dialog(PictureScreenDlg::IDD, [](plat::Dialog& d) {
    auto& screen = dynamic_cast<PictureScreenDlg&>(d);
    EXPECT_EQ(d.GetDialogSize().cx, screen.Button().PictureWidth() + 32);
    EXPECT_EQ(d.GetDialogSize().cy, screen.Button().PictureHeight() + 32);
    d.PressEscape();
    d.ClickButton(PictureScreenDlg::IDC_PICTURE);
    EXPECT_FALSE(d.IsEnded());
    // Calling the handler directly saves waiting for the real timer.
    screen.OnTimer(1);  // the 7-second timer
    EXPECT_TRUE(d.IsEnded());
    return 0;
  });
  ShowPictureScreen(IDB_ABOUT);
  EXPECT_TRUE(r.Done());
  EXPECT_EQ(g_PictureId, IDB_ABOUT);
}

}  // namespace
