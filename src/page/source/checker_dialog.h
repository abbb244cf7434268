#pragma once
// The modeless Validation dialog of a source view: shows one problem of the
// checker and walks on with Next, selecting each problem in its view.

#include <string>

#include "platform/ui/dialog.h"

class CSourceView;

constexpr int IDD_VALIDATION = 210, IDC_VALIDATION_NEXT = 1250, IDC_VALIDATION_MESSAGE = 1251;

class CValidationDlg : public plat::Dialog {
 public:
  explicit CValidationDlg(CSourceView* owner);

  std::string m_strMessage = "Error";
  CSourceView* m_pOwner = nullptr;

  void DoDataExchange(plat::DataExchange& dx) override;
  void OnCommand(int id, int notifyCode) override;
  void OnOK() override;      // Done
  void OnCancel() override;  // Esc and the close box
  void OnNext();
  // Leaves the owner and goes (the owner is being destroyed or is done).
  void Close();
};
