#pragma once
// The item properties dialog of both library views, and the progress of
// thumbnails made for many files at once.

#include <functional>
#include <string>

#include "platform/ui/dialog.h"

// The file filter of Add Multiple Items and of the dialog's Browse button.
extern const char* const kThumbImageFilter;

class CThumberyItemPropertiesDlg : public plat::Dialog {
 public:
  static constexpr int IDD = 254;
  static constexpr int IDC_FILENAME = 1376, IDC_DESCRIPTION = 1377, IDC_BROWSE = 1378;
  CThumberyItemPropertiesDlg();
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnCommand(int id, int notifyCode) override;
  // Asks for the image file; the typed description is kept.
  void OnBrowse();

  std::string m_strFileName;
  std::string m_strDescription;
};

// Runs step(0) .. step(count - 1), one per timer tick of a modal progress
// window, so the window keeps answering while thumbnails are made; Stop
// ends the run between files, as does a step that returns false (the user
// stopped what it waited for). Returns how many steps ran.
constexpr int IDD_THUMB_PROGRESS = 9010;
constexpr int IDC_THUMB_PROGRESS_BAR = 9011, IDC_THUMB_PROGRESS_TEXT = 9012;
int RunThumbSteps(int count, const std::function<bool(int)>& step);
