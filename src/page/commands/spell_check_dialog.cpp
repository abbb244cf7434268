#include "page/commands/spell_check_dialog.h"

#include "page/commands/spell_check.h"
#include "page/engine/entities.h"
#include "page/view/quorin_view.h"
#include "platform/ui/message_box.h"

CSpellCheckDlg::CSpellCheckDlg(CQuorinView* owner) : plat::Dialog(IDD_SPELL_CHECK), m_pOwner(owner) {}

void CSpellCheckDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_Text(dx, IDC_SPELL_WORD, m_strWord);
  plat::DDX_CBString(dx, IDC_SPELL_REPLACEMENT, m_strReplacement);
}

void CSpellCheckDlg::OnCommand(int id, int notifyCode) {
  switch (id) {
    case IDC_SPELL_REPLACE: return OnReplace();
    case IDC_SPELL_IGNORE: return OnIgnore();
    case IDC_SPELL_IGNORE_ALL: return OnIgnoreAll();
    case IDC_SPELL_REPLACE_ALL: return OnReplaceAll();
    default: plat::Dialog::OnCommand(id, notifyCode);
  }
}

void CSpellCheckDlg::ShowWord(bool newSuggestions) {
  if (newSuggestions) {
    ResetContent(IDC_SPELL_REPLACEMENT);
    for (const std::string& s : m_Suggestions) AddString(IDC_SPELL_REPLACEMENT, s);
  }
  UpdateData(false);
  if (newSuggestions && !m_Suggestions.empty()) SetCurSel(IDC_SPELL_REPLACEMENT, 0);
  SetFocus(IDC_SPELL_REPLACE);
}

void CSpellCheckDlg::GoOn() {
  if (!m_pOwner) return Close();
  if (!m_pOwner->SpellCheckNextWord()) return;
  plat::MessageBox(kDoneSpellChecking, plat::ApplicationTitle(), plat::MB_OK);
  Close();
}

void CSpellCheckDlg::OnIgnore() {
  if (!m_pOwner) return Close();
  m_pOwner->SkipWordAtCaret();
  GoOn();
}

void CSpellCheckDlg::OnIgnoreAll() {
  UpdateData(true);
  m_IgnoreAllWords.push_back(m_strWord);
  OnIgnore();
}

// A replacement is text shown as typed: its '<', '>' and '&' as references.
std::string CSpellCheckDlg::ReplacementPageText() const {
  return UserTextToPageText(m_strReplacement, PageTextPlace::kFieldText);
}

void CSpellCheckDlg::ReplaceShownWord() {
  if (!m_pOwner) return;
  if (m_pOwner->ReplaceSpelledWord(m_nWordStart, m_strPageWord, ReplacementPageText()))
    m_pOwner->SkipWordAtCaret();
}

void CSpellCheckDlg::OnReplace() {
  UpdateData(true);
  ReplaceShownWord();
  GoOn();
}

void CSpellCheckDlg::OnReplaceAll() {
  UpdateData(true);
  m_ReplaceAllWords.push_back(m_strWord);
  m_ReplaceAllTexts.push_back(ReplacementPageText());
  ReplaceShownWord();
  GoOn();
}

void CSpellCheckDlg::OnOK() { Close(); }

void CSpellCheckDlg::OnCancel() {
  if (m_pOwner) m_pOwner->TakeBackSpellWalk();
  Close();
}

void CSpellCheckDlg::Close() {
  if (m_pOwner && m_pOwner->m_Tools.m_pSpellDlg == this) m_pOwner->m_Tools.m_pSpellDlg = nullptr;
  m_pOwner = nullptr;
  DestroyWindow();
}
