// The picture screen: a borderless window showing one picture (the splash,
// About and Credits screens), framed with a drop shadow, with a few text
// lines or a banner drawn over it.
#pragma once

#include <memory>

#include "platform/gdi/dc.h"
#include "platform/ui/dialog.h"

// The picture the next picture screen shows (237 splash, 248 About,
// 239 Credits) and the banner drawn over the splash picture (0: none).
extern int g_PictureId;
extern int g_BannerPictureId;

constexpr int IDB_SPLASH = 237, IDB_ABOUT = 248, IDB_CREDITS = 239, IDB_BANNER = 295;

// The owner-drawn button that paints the picture.
class PictureButton {
 public:
  // Loads g_PictureId (and g_BannerPictureId when set) from res/pictures.
  bool LoadPictures();
  // Paints the picture, its frame and shadow and the texts into a
  // `width` x `height` button.
  void Draw(plat::Dc& dc, int width, int height) const;
  int PictureWidth() const { return width_; }
  int PictureHeight() const { return height_; }

 private:
  plat::Bitmap picture_, banner_;
  int width_ = 0, height_ = 0;
};

class PictureScreenDlg : public plat::Dialog {
 public:
  static constexpr int IDD = 238;
  static constexpr int IDC_PICTURE = 1310;
  PictureScreenDlg();
  bool OnInitDialog() override;
  void OnDrawItem(int id, plat::DrawItemStruct& item) override;
  // Clicks and keys change nothing while the screen is up.
  void OnCommand(int id, int notifyCode) override;
  void OnCancel() override {}
  void OnOK() override {}

  const PictureButton& Button() const { return button_; }

 private:
  PictureButton button_;
};

// The picture screen held up for a time. It is modal meanwhile, so the
// program takes no input (as a plain sleep would) while the screen still
// gets painted, which a sleeping thread cannot do.
class TimedPictureScreen : public PictureScreenDlg {
 public:
  explicit TimedPictureScreen(int ms) : ms_(ms) {}
  bool OnInitDialog() override;
  void OnTimer(int timerId) override;

 private:
  static constexpr int kTimer = 1;
  int ms_;
};

// Creates the picture screen of g_PictureId modeless, shown; the caller
// destroys it.
std::unique_ptr<PictureScreenDlg> ShowSplashDialog();
