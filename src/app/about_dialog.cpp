#include "app/about_dialog.h"

#include "app/small_shared.h"
#include "app/splash_screen.h"

void ShowPictureScreen(int pictureId) {
  g_PictureId = pictureId;
  TimedPictureScreen screen(kAboutScreenMs);
  RedrawAllViews();
  // Modal, so the windows behind take no clicks or keys while it is up, yet
  // they and the screen still paint.
  screen.DoModal();
  RedrawAllViews();
}
