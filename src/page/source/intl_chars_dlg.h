#pragma once
// The International Characters palette: a small modeless window with one
// button per accented Latin-1 letter. A click types the letter into the page
// view that opened it, as the keyboard would, so the page gets the letter's
// named entity (and an undo step).

#include "platform/ui/dialog.h"

namespace plat {
class Window;
}

class CInternationalCharactersDlg : public plat::Dialog {
 public:
  static constexpr int IDD = 271;
  // The button of character c (192..255 but 215 and 247).
  static constexpr int kFirstButtonId = 1424;
  CInternationalCharactersDlg() : plat::Dialog(IDD) {}
  void OnCommand(int id, int notifyCode) override;
  void OnCharButton(unsigned code);
  // Close, and Escape alike, end the palette and tell its owner.
  void OnOK() override;
  void OnCancel() override;
  void OnDestroy() override;

  // The window that receives the characters; only a page view does.
  plat::Window* m_pOwnerView = nullptr;
};

// Maps Text > International Characters on every new page view.
void InstallSourceViewCommands();
