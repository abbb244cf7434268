// The Font Selection dialog of text objects: face, effect (style and
// weight), size, rotation, shadow offsets, centring, transparent background
// and the three colours, with a sample text object rendered live.
#pragma once

#include <memory>
#include <string>

#include "imageeditor/text_layer.h"
#include "platform/gdi/geometry.h"
#include "platform/ui/dialog.h"

class CImageView;

// The effect list: its text, the style number and the weight it sets.
struct TextEffect {
  const char* text;
  int style;
  int weight;
};
inline constexpr TextEffect kTextEffects[] = {
    {"Normal", 0, 0},         {"Bold", 6, 700},          {"Shadow", 5, 0},   {"Bold Shadow", 5, 700},
    {"3-D", 3, 0},            {"Bold 3-D", 3, 700},      {"3-D Wash", 4, 0}, {"Bold 3-D Wash", 4, 700},
    {"Keyline", 2, 0},        {"Bold Keyline", 2, 700},
};
// The entry of the effect list that shows a style and weight.
int EffectIndexOf(int style, int weight);

// Chooses an object of the image as a text pattern, and how it covers.
class CSelectTextPatternDlg : public plat::Dialog {
 public:
  CSelectTextPatternDlg() : plat::Dialog(158) {}
  int m_Method = -1;
  CImageView* m_View = nullptr;
  int m_SelectedIndex = 0;
  CLayer* m_ChosenObject = nullptr;  // none for "Current Pattern"
  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnOK() override;
};

class CFontSelectionDlg : public plat::Dialog {
 public:
  CFontSelectionDlg();
  ~CFontSelectionDlg() override;

  int m_CenterText = 0;
  int m_ShadowWidth = 0, m_ShadowHeight = 0;
  int m_Units = 0;
  int m_Degrees = 0;
  int m_TransparentBack = 0;
  int m_ScalableOnly = 1;
  LogFontRecord* m_pLogFont = nullptr;
  std::string m_FaceName;
  std::string m_SizeFace;  // the face whose sizes are listed
  plat::ColorRef m_ForeRgb = plat::RGB(255, 0, 0), m_MiddleRgb = plat::RGB(0, 255, 0),
                 m_BackRgb = plat::RGB(0, 0, 255);
  CImageView* m_View = nullptr;
  int m_Weight = 0;
  int m_Size = 0;
  int m_StyleNumber = 0;
  int m_FacePatternOn = 0, m_MiddlePatternOn = 0, m_BackPatternOn = 0;
  // Handed in by the caller and back out on OK (the sample renders copies).
  std::unique_ptr<CLayer> m_FacePatternObj, m_MiddlePatternObj, m_BackPatternObj;
  // The sample the choices are rendered into ("Abcde", drawn at twice the size).
  std::unique_ptr<CTextLayer> m_Sample;

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnCommand(int id, int notifyCode) override;
  void OnDrawItem(int id, plat::DrawItemStruct& item) override;

 private:
  void FillFaces();
  void FillSizes();
  // The LOGFONTs of the sample (twice the size) and of the caller.
  void BuildLogFont();
  void RenderSample();
  void PickColor(int buttonId);
  void PickPattern(int buttonId);
  struct ColorButton {
    plat::ColorRef* rgb;
    int* patternOn;
    std::unique_ptr<CLayer>* pattern;
    std::unique_ptr<CLayer>* samplePattern;
    int flag;
  };
  ColorButton ButtonOf(int buttonId);
  bool m_Ready = false;
};
