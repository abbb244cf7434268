// The object dialogs of the image editor: describing an object, choosing
// objects by description, and the three size dialogs (Size/Rotate, Object
// Attributes, Resize Image) with their proportional size editing.
#pragma once

#include <string>

#include "imageeditor/layer.h"
#include "imageeditor/size_edit.h"
#include "platform/ui/dialog.h"

class CImageView;

// The colour chooser starting at a colour, with the shared custom colours
// loaded before and saved after an OK; false (nothing changed) on Cancel.
bool ChooseColorKeepingCustom(plat::ColorRef& color);

// The two colours of the area outline as colour texts, each with a swatch
// and a Pick button.
class CColorsOfAreaOutlineDlg : public plat::Dialog {
 public:
  CColorsOfAreaOutlineDlg() : plat::Dialog(284) {}
  std::string m_FirstColorText, m_SecondColorText;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnCommand(int id, int notifyCode) override;
  void OnDrawItem(int id, plat::DrawItemStruct& item) override;
};

class CDescribeObjectDlg : public plat::Dialog {
 public:
  CDescribeObjectDlg() : plat::Dialog(140) {}
  std::string m_Description;
  std::string m_Title = "Describe Object";
  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
};

// Shared by the three size dialogs: the fields, the "Original" and
// "Current" texts and the typing handlers.
class CSizeDialog : public plat::Dialog {
 public:
  explicit CSizeDialog(int templateId) : plat::Dialog(templateId) {}
  SizeFields m_Fields;
  std::string m_OriginalWidthText, m_OriginalHeightText, m_CurrentWidthText, m_CurrentHeightText;
  int m_EditingField = 0;

  // The fields and texts of an object.
  void FillFromObject(const CLayer& object);
  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnCommand(int id, int notifyCode) override;

 protected:
  virtual bool HasAngle() const { return true; }
  // Writes every control but the edit being typed.
  void Refresh(int skipId);
  bool m_Ready = false;
};

class CSizeRotateDlg : public CSizeDialog {
 public:
  CSizeRotateDlg() : CSizeDialog(134) {}
};

class CResizeImageDlg : public CSizeDialog {
 public:
  CResizeImageDlg() : CSizeDialog(264) {}

 protected:
  bool HasAngle() const override { return false; }
};

class CObjectAttributesDlg : public CSizeDialog {
 public:
  CObjectAttributesDlg() : CSizeDialog(151) {}
  std::string m_Description, m_FileName, m_SerialNumber, m_LevelLabel;
  int m_X = 0, m_Y = 0, m_Level = 1;
  int m_Locked = 0, m_Visible = 1;
  void DoDataExchange(plat::DataExchange& dx) override;
};

class CSelectObjectDlg : public plat::Dialog {
 public:
  CSelectObjectDlg() : plat::Dialog(141) {}
  CImageView* m_View = nullptr;
  CLayer* m_CurrentObject = nullptr;
  int m_CurrentIndex = -1;
  CLayerList m_Selection;  // not owning
  int m_SingleChoice = 0;
  std::string m_Title = "Select Object";
  bool OnInitDialog() override;
  void OnOK() override;
};
