#include "app/about_dialog.h"

#include "app/small_shared.h"
#include "app/splash_screen.h"

namespace {

// The screen closes itself when its time is up; it takes no input meanwhile.
class TimedPictureScreen : public PictureScreenDlg {
 public:
  bool OnInitDialog() override {
    PictureScreenDlg::OnInitDialog();
    SetTimer(kTimer, kAboutScreenMs);
    return true;
  }
  void OnTimer(int timerId) override {
    if (timerId != kTimer) return;
    KillTimer(kTimer);
    EndDialog(plat::IDOK);
  }

 private:
  static constexpr int kTimer = 1;
};

}  // namespace

void ShowPictureScreen(int pictureId) {
  g_PictureId = pictureId;
  TimedPictureScreen screen;
  RedrawAllViews();
  // Modal, so the windows behind take no clicks or keys while it is up, yet
  // they and the screen still paint.
  screen.DoModal();
  RedrawAllViews();
}
