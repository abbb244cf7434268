#pragma once
// The modeless Spell Check dialog of a page view: shows the word the engine
// did not accept, offers its suggestions, and walks on with each button.

#include <climits>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"

class CQuorinView;

constexpr int IDD_SPELL_CHECK = 186, IDC_SPELL_WORD = 1144, IDC_SPELL_REPLACE = 1146, IDC_SPELL_IGNORE = 1147,
              IDC_SPELL_IGNORE_ALL = 1148, IDC_SPELL_REPLACE_ALL = 1149, IDC_SPELL_REPLACEMENT = 1150;

class CSpellCheckDlg : public plat::Dialog {
 public:
  explicit CSpellCheckDlg(CQuorinView* owner);

  std::string m_strWord;         // user text, as shown
  std::string m_strPageWord;     // the same word as the page holds it
  std::string m_strReplacement;  // user text
  CQuorinView* m_pOwner = nullptr;
  int m_nWordStart = 0;
  int m_nTokenEnd = 0;
  std::vector<std::string> m_Suggestions;
  std::vector<std::string> m_IgnoreAllWords;   // user text
  std::vector<std::string> m_ReplaceAllWords;  // user text
  std::vector<std::string> m_ReplaceAllTexts;  // page text, same index
  int m_nRangeStart = 0, m_nRangeEnd = INT_MAX;

  void DoDataExchange(plat::DataExchange& dx) override;
  void OnCommand(int id, int notifyCode) override;
  void OnReplace();
  void OnIgnore();
  void OnIgnoreAll();
  void OnReplaceAll();
  void OnOK() override;      // Done
  void OnCancel() override;  // Quit, Esc and the close box
  // The controls from the members, the suggestions in the list with the first selected.
  void ShowWord(bool newSuggestions);
  // Leaves the owner and goes (the owner is being destroyed or is done).
  void Close();

 private:
  // The owner's walk on from its caret; at the end "Done spell checking" and the dialog goes.
  void GoOn();
  // Replaces the word by the replacement when it still stands where it was shown.
  void ReplaceShownWord();
  std::string ReplacementPageText() const;
  // Replace and Replace All usable (and Replace the default) only while the
  // box holds a text; whether it does.
  bool OfferReplace();
};
