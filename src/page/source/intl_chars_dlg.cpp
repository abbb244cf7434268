/*
 * Turns a click on a letter button into a typed character in the page view that opened the
 * palette. The view maps the menu command, opens at most one palette at a time and keeps a pointer
 * to it in m_Tools. The palette clears that pointer in OnDestroy, which lets the command open a
 * new one.
 */
#include "page/source/intl_chars_dlg.h"

#include "page/view/quorin_view.h"
#include "platform/ui/message_box.h"

namespace {

constexpr unsigned ID_INTERNATIONAL_CHARACTERS = 33218;
constexpr unsigned kMultiplication = 215, kDivision = 247;

}  // namespace

void CInternationalCharactersDlg::OnCommand(int id, int notifyCode) {
  // Button ids run in step with the character codes: 1424 gives 192 and 1487 gives 255, while 1447
  // and 1479 would give the two excluded signs and go to the base class.
  const int code = 192 + id - kFirstButtonId;
  if (code >= 192 && code <= 255 && code != static_cast<int>(kMultiplication) &&
      code != static_cast<int>(kDivision))
    return OnCharButton(static_cast<unsigned>(code));
  plat::Dialog::OnCommand(id, notifyCode);
}

void CInternationalCharactersDlg::OnCharButton(unsigned code) {
  if (auto* view = dynamic_cast<CQuorinView*>(m_pOwnerView)) view->InsertTypedChar(code, 0, 0);
}

void CInternationalCharactersDlg::OnOK() { DestroyWindow(); }

void CInternationalCharactersDlg::OnCancel() { DestroyWindow(); }

void CInternationalCharactersDlg::OnDestroy() {
  if (auto* view = dynamic_cast<CQuorinView*>(m_pOwnerView); view && view->m_Tools.m_pIntlCharsDlg == this)
    view->m_Tools.m_pIntlCharsDlg = nullptr;
  m_pOwnerView = nullptr;
}

void CQuorinView::MapInternationalCharactersCommand() {
  MapCommand(ID_INTERNATIONAL_CHARACTERS, &CQuorinView::OnInternationalCharacters);
}

void CQuorinView::OnInternationalCharacters() {
  if (m_Tools.m_pIntlCharsDlg) return;  // this view's palette is open already
  auto* palette = new CInternationalCharactersDlg;
  palette->m_pOwnerView = this;
  palette->SetAutoDelete(true);
  if (!palette->Create()) {
    delete palette;
    return plat::Beep();
  }
  m_Tools.m_pIntlCharsDlg = palette;
}

void InstallSourceViewCommands() { CQuorinView::AddCommandFamily(&CQuorinView::MapInternationalCharactersCommand); }
