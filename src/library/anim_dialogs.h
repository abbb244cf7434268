#pragma once
// The two dialogs of the animation commands: the properties of one frame
// and those of the whole animation. Every number is checked against what a
// GIF can hold.

#include <string>

#include "platform/ui/dialog.h"

constexpr int IDD_ANIMATION_FRAME_PROPERTIES = 269, IDD_ANIMATION_PROPERTIES = 270;
constexpr int IDC_FRAME_FILENAME = 1407, IDC_FRAME_BROWSE = 1408, IDC_FRAME_LEFT = 1409, IDC_FRAME_TOP = 1410,
              IDC_FRAME_WIDTH = 1411, IDC_FRAME_HEIGHT = 1412, IDC_FRAME_DELAY = 1413, IDC_FRAME_DISPOSAL0 = 1420,
              IDC_FRAME_DISPOSAL1 = 1421, IDC_FRAME_DISPOSAL2 = 1422;
constexpr int IDC_ANIM_WIDTH = 1414, IDC_ANIM_HEIGHT = 1415, IDC_ANIM_LOOP_COUNT = 1418;

class CAnimationFramePropertiesDlg : public plat::Dialog {
 public:
  CAnimationFramePropertiesDlg();
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnCommand(int id, int notifyCode) override;
  // Browse: a new file for the frame, whose size the dialog then shows.
  void OnBrowse();

  std::string m_FileName;
  int m_Left = 0, m_Top = 0, m_Delay = 0;
  // The frame's size as its file gives it: shown, not typed.
  int m_Width = 0, m_Height = 0;
  int m_Disposal = -1;  // radio index; -1 until preset
};

class CAnimationPropertiesDlg : public plat::Dialog {
 public:
  CAnimationPropertiesDlg();
  void DoDataExchange(plat::DataExchange& dx) override;

  int m_Width = 0, m_Height = 0, m_LoopCount = 0;
};
