/*
 * Turns the dialog's buttons into steps of the owner view's spelling walk. The view fills the
 * members and calls ShowWord; a button edits or skips the word, then GoOn asks the view for the
 * next one. The word lists live here and are read by the walk, so they last as long as the dialog.
 */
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
    case IDC_SPELL_REPLACEMENT:
      if (notifyCode == plat::CBN_EDITCHANGE || notifyCode == plat::CBN_SELCHANGE) OfferReplace();
      return;
    default: plat::Dialog::OnCommand(id, notifyCode);
  }
}

// An empty box would replace the word by nothing: Replace and Replace All
// wait for a text, and Enter goes on to the next word meanwhile.
bool CSpellCheckDlg::OfferReplace() {
  // Reads the control, since m_strReplacement follows the user's typing only after
  // UpdateData(true).
  const bool offered = !GetDlgItemText(IDC_SPELL_REPLACEMENT).empty();
  EnableWindow(IDC_SPELL_REPLACE, offered);
  EnableWindow(IDC_SPELL_REPLACE_ALL, offered);
  SetDefID(offered ? IDC_SPELL_REPLACE : IDC_SPELL_IGNORE);
  return offered;
}

void CSpellCheckDlg::ShowWord(bool newSuggestions) {
  if (newSuggestions) {
    ResetContent(IDC_SPELL_REPLACEMENT);
    for (const std::string& s : m_Suggestions) AddString(IDC_SPELL_REPLACEMENT, s);
  }
  UpdateData(false);
  if (newSuggestions && !m_Suggestions.empty()) SetCurSel(IDC_SPELL_REPLACEMENT, 0);
  SetFocus(OfferReplace() ? IDC_SPELL_REPLACE : IDC_SPELL_IGNORE);
}

void CSpellCheckDlg::GoOn() {
  if (!m_pOwner) return Close();
  // False means the walk stopped at another word and has already shown it here; true means it is
  // over.
  if (!m_pOwner->SpellCheckNextWord()) return;
  plat::MessageBox(kDoneSpellChecking, plat::ApplicationTitle(), plat::MB_OK);
  Close();
}

void CSpellCheckDlg::OnIgnore() {
  if (!m_pOwner) return Close();
  // The caret stands at the start of the shown word; without this step the walk would stop at the
  // same word again.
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
  if (!m_pOwner || m_strReplacement.empty()) return;
  // On success the caret is at the start of the replacement, and the skip keeps the token there
  // from being checked. If the page has changed at that place, the caret stays.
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
  // Both lists grow together, because the walk uses a word's index to find its text. For a word
  // entered twice the first entry counts.
  m_ReplaceAllWords.push_back(m_strWord);
  m_ReplaceAllTexts.push_back(ReplacementPageText());
  ReplaceShownWord();
  GoOn();
}

void CSpellCheckDlg::OnOK() { Close(); }

void CSpellCheckDlg::OnCancel() {
  // Must precede Close, which clears m_pOwner. It takes back only what the latest run of the walk
  // replaced by itself.
  if (m_pOwner) m_pOwner->TakeBackSpellWalk();
  Close();
}

void CSpellCheckDlg::Close() {
  if (m_pOwner && m_pOwner->m_Tools.m_pSpellDlg == this) m_pOwner->m_Tools.m_pSpellDlg = nullptr;
  m_pOwner = nullptr;
  // Comes last because the view sets the dialog to delete itself; no member may be used
  // afterwards.
  DestroyWindow();
}
