/*
 * Shows one picture in a dialog and paints frame, shadow and overlay by hand. The caller sets
 * g_PictureId, and g_BannerPictureId if wanted, before the dialog is created: OnInitDialog loads
 * the pictures and sizes the window from them, and OnDrawItem later passes painting to
 * PictureButton::Draw. Draw reads g_PictureId again on each paint to choose the overlay, so the id
 * should stay unchanged while a screen is up.
 */
#include "app/splash_screen.h"

#include <string>

int g_PictureId = IDB_SPLASH;
int g_BannerPictureId = 0;

namespace {

std::string PicturePath(int id) { return ":/res/pictures/" + std::to_string(id) + ".png"; }

void BlitBitmap(plat::Dc& dc, const plat::Bitmap& bitmap, int x, int y, int sx, int sy, int w, int h) {
  auto memory = plat::MakeMemoryDc();
  plat::Bitmap old = memory->SelectBitmap(bitmap);
  dc.BitBlt(x, y, w, h, *memory, sx, sy, plat::SRCCOPY);
  // The earlier bitmap goes back before the memory context is destroyed.
  memory->SelectBitmap(old);
}

void DrawTextLine(plat::Dc& dc, int x, int y, const char* text, int height, int weight) {
  plat::LogFont lf;
  lf.height = -height;
  lf.weight = weight;
  lf.faceName = "Arial";
  plat::Font old = dc.SelectFont(plat::Font(lf));
  dc.TextOut(x, y, text);
  dc.SelectFont(old);
}

}  // namespace

bool PictureButton::LoadPictures() {
  if (!picture_.Load(PicturePath(g_PictureId))) return false;
  plat::Size size = picture_.GetSize();
  width_ = size.cx;
  height_ = size.cy;
  // A banner that fails to load does not fail the call; Draw skips it when it is null.
  if (g_BannerPictureId != 0) banner_.Load(PicturePath(g_BannerPictureId));
  return true;
}

void PictureButton::Draw(plat::Dc& dc, int w, int h) const {
  plat::Pen oldPen = dc.SelectPen(plat::Pen{});
  // The frame leaves four pixels for the shadow and the picture starts two pixels inside it. With
  // the eight pixels OnInitDialog adds, a 400-pixel-wide picture gets a 408-pixel button, a
  // 404-pixel frame and columns 2 to 401.
  dc.Rectangle({0, 0, w - 4, h - 4});
  dc.SelectPen(oldPen);
  // A four-pixel shadow on the right and at the bottom.
  dc.FillSolidRect({w - 4, 4, w, h}, plat::RGB(128, 128, 128));
  dc.FillSolidRect({4, h - 4, w, h}, plat::RGB(128, 128, 128));
  if (picture_.IsNull()) return;
  BlitBitmap(dc, picture_, 2, 2, 0, 0, width_, height_);
  switch (g_PictureId) {
    case IDB_SPLASH:
      if (!banner_.IsNull()) BlitBitmap(dc, banner_, 2, 45, 0, 0, 300, 48);
      break;
    case IDB_ABOUT: {
      dc.SetBkMode(plat::TRANSPARENT);
      plat::ColorRef oldColor = dc.SetTextColor(plat::RGB(255, 255, 255));
      DrawTextLine(dc, 16, 140, "Parvelle 4.0", 20, plat::FW_BOLD);
      const char* products[] = {"Parvelle Penwrell", "Parvelle Glimora", "Parvelle Thumbery", "Parvelle Nestrovel"};
      for (int i = 0; i < 4; ++i) DrawTextLine(dc, 48, 168 + 26 * i, products[i], 16, plat::FW_NORMAL);
      dc.SetTextColor(oldColor);
      break;
    }
    case IDB_CREDITS: {
      dc.SetBkMode(plat::TRANSPARENT);
      plat::ColorRef oldColor = dc.SetTextColor(plat::RGB(224, 224, 96));
      DrawTextLine(dc, 230, 72, "4.0", 16, plat::FW_BOLD);
      dc.SetTextColor(oldColor);
      break;
    }
    default: break;
  }
}

PictureScreenDlg::PictureScreenDlg() : plat::Dialog(IDD) {}

bool PictureScreenDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  // Loading comes first because the button and dialog sizes below are taken from the picture.
  button_.LoadPictures();
  int w = button_.PictureWidth(), h = button_.PictureHeight();
  plat::Rect at = GetDlgItemRect(IDC_PICTURE);
  MoveDlgItem(IDC_PICTURE, {at.left, at.top, at.left + w + 8, at.top + h + 8});
  SetDialogSize({w + 32, h + 32});
  return true;
}

void PictureScreenDlg::OnDrawItem(int id, plat::DrawItemStruct& item) {
  if (id == IDC_PICTURE && item.dc) button_.Draw(*item.dc, item.rcItem.Width(), item.rcItem.Height());
}

void PictureScreenDlg::OnCommand(int, int) {}

std::unique_ptr<PictureScreenDlg> ShowSplashDialog() {
  auto screen = std::make_unique<PictureScreenDlg>();
  if (!screen->Create()) return nullptr;
  return screen;
}

bool TimedPictureScreen::OnInitDialog() {
  PictureScreenDlg::OnInitDialog();
  SetTimer(kTimer, ms_);
  return true;
}

void TimedPictureScreen::OnTimer(int timerId) {
  if (timerId != kTimer) return;
  // The timer is stopped first so that it ends the dialog only once. OnOK and OnCancel do nothing,
  // which leaves this as the way the screen closes.
  KillTimer(kTimer);
  EndDialog(plat::IDOK);
}
