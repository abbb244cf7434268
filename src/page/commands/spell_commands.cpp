// Text > Spell Check in the page view: the walk over the layout's tokens
// from the caret (or over the selection), stopping at each word the engine
// does not accept and showing it in the modeless Spell Check dialog.
#include <algorithm>
#include <climits>

#include "page/commands/spell_check.h"
#include "page/commands/spell_check_dialog.h"
#include "page/commands/view_commands.h"
#include "page/engine/entities.h"
#include "page/view/quorin_view.h"
#include "platform/framework/cmd_ui.h"
#include "platform/ui/message_box.h"

namespace {

constexpr unsigned kSpellCheck = 33103;

int IndexOf(const std::vector<std::string>& list, const std::string& word) {
  const auto it = std::find(list.begin(), list.end(), word);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

}  // namespace

void CQuorinView::OnSpellCheck() {
  RunPendingLayout(false);
  m_Tools.m_bSpellWrapped = 0;
  m_Tools.m_nSpellStart = m_Page.m_nCaret;
  if (!SpellCheckNextWord()) return;
  if (m_Tools.m_pSpellDlg) static_cast<CSpellCheckDlg*>(m_Tools.m_pSpellDlg)->Close();
  plat::MessageBox(kDoneSpellChecking, plat::ApplicationTitle(), plat::MB_OK);
}

bool CQuorinView::SkipWordAtCaret() {
  RunPendingLayout(false);
  const int k = SpellTokenAt(m_Page, ShownText(), m_Page.m_nCaret);
  if (k < 0) return false;
  m_Page.m_nCaret = m_Page.m_TokenEnd[k];
  m_Page.m_nSelEnd = -1;
  return true;
}

bool CQuorinView::SpellCheckNextWord() {
  RunPendingLayout(false);
  PageRecord& page = m_Page;
  auto* dlg = static_cast<CSpellCheckDlg*>(m_Tools.m_pSpellDlg);
  int rangeStart = 0, rangeEnd = INT_MAX;
  if (dlg) {
    rangeStart = dlg->m_nRangeStart, rangeEnd = dlg->m_nRangeEnd;
  } else if (page.m_nSelEnd > page.m_nCaret) {
    rangeStart = page.m_nCaret, rangeEnd = page.m_nSelEnd;
  }
  if (m_Tools.m_nSpellStart == -1) m_Tools.m_nSpellStart = page.m_nCaret;
  page.m_nSelEnd = -1;
  if (!m_Tools.m_pSpellEngine) {
    m_Tools.m_pSpellEngine = OpenSpellEngine();
    if (!m_Tools.m_pSpellEngine) {
      plat::MessageBox(kErrorOpeningDictionary, plat::ApplicationTitle(), plat::MB_OK);
      return true;
    }
  }
  if (!dlg) {
    dlg = new CSpellCheckDlg(this);
    dlg->m_nRangeStart = rangeStart, dlg->m_nRangeEnd = rangeEnd;
    dlg->SetAutoDelete(true);
    if (!dlg->Create()) {
      delete dlg;
      return true;
    }
    m_Tools.m_pSpellDlg = dlg;
  }
  // Only a change takes a snapshot: the walk's own replacements share one,
  // which Quit takes back.
  m_Tools.m_bSpellWalkSnapshot = 0;
  // The walk's own replacements are laid out once, when it stops: until
  // then the layout's offsets lie `shift` bytes behind the text.
  int shift = 0;
  const bool done = [&] {
    for (;;) {
      const std::string_view text = ShownText();
      int& caret = page.m_nCaret;
      if (caret > rangeEnd) return true;
      int k = SpellTokenAt(page, text, caret, shift);
      // Past the last token is the end of the page: the line breaks after
      // its end tag have none, and a check started after the last word goes
      // on from the start.
      if (caret >= static_cast<int>(text.size()) || k < 0) {
        caret = 0;
        if (m_Tools.m_bSpellWrapped) return true;
        m_Tools.m_bSpellWrapped = 1;
        if (shift != 0) UpdateAllViewsFull();  // the offsets before the replacements are the layout's own
        shift = 0;
        k = SpellTokenAt(page, ShownText(), caret, shift);
      }
      if (k < 0 || page.m_TokenStart[k] + shift > rangeEnd) return true;
      const int start = page.m_TokenStart[k] + shift, end = page.m_TokenEnd[k] + shift;
      caret = end;
      // Back at the word the check began with: every word has been seen once.
      if (m_Tools.m_bSpellWrapped && start >= m_Tools.m_nSpellStart) return true;
      // The word as the page holds it, and as the user and the dictionary read it.
      const std::string pageWord = LetterRunAt(text, start, end), word = PageTextToUserText(pageWord);
      if (PassedOverWord(word) || IndexOf(dlg->m_IgnoreAllWords, word) >= 0) continue;
      if (const int i = IndexOf(dlg->m_ReplaceAllWords, word); i >= 0) {
        const std::string& replacement = dlg->m_ReplaceAllTexts[static_cast<size_t>(i)];
        if (!m_Tools.m_bSpellWalkSnapshot) SaveUndoSnapshot();
        m_Tools.m_bSpellWalkSnapshot = 1;
        const PageEdit edit = MainPageEdit();
        // The primitive moves the caret, which lies behind the word, by the difference.
        if (::ReplaceTextAt(edit, pageWord, replacement, start)) {
          edit.MarkModified();
          const int growth = static_cast<int>(replacement.size()) - static_cast<int>(pageWord.size());
          if (m_Tools.m_nSpellStart > start) m_Tools.m_nSpellStart += growth;
          shift += growth;
        }
        continue;
      }
      if (m_Tools.m_pSpellEngine->Check(word)) continue;
      dlg->m_nWordStart = start;
      dlg->m_nTokenEnd = end;
      dlg->m_strWord = word;
      dlg->m_strPageWord = pageWord;
      dlg->m_Suggestions = OfferedSuggestions(word, m_Tools.m_pSpellEngine->Suggest(word));
      dlg->m_strReplacement = dlg->m_Suggestions.empty() ? std::string() : dlg->m_Suggestions.front();
      page.m_nCaret = start;
      page.m_nSelEnd = start + static_cast<int>(pageWord.size());
      return false;
    }
  }();
  if (m_Tools.m_bSpellWalkSnapshot) UpdateAllViewsFull();
  if (done) {
    // The walk stops a token or more past where it began, often behind tags
    // (before a table the caret would still be drawn in); the user's next
    // keys belong where the caret stood when the check began.
    const int size = static_cast<int>(ShownText().size());
    page.m_nCaret = std::clamp(m_Tools.m_nSpellStart, 0, size);
    page.m_nSelEnd = -1;
    ScrollCaretIntoView();
    Invalidate(true);
    return true;
  }
  dlg->ShowWord(true);
  ScrollCaretIntoView();  // the misspelt word is shown where the page has it
  Invalidate(true);
  return false;
}

bool CQuorinView::ReplaceSpelledWord(int pos, const std::string& word, const std::string& replacement) {
  const CommandContext ctx = CommandContextOf(*this);
  // The dialog is modeless: the page may have changed since the word was shown.
  if (!WordStillAt(ctx.text(), pos, word)) return false;
  if (!Transact(ctx, [&] {
        if (!::ReplaceTextAt(ctx.edit, word, replacement, pos)) return false;
        ctx.edit.MarkModified();
        return true;
      }))
    return false;
  if (m_Tools.m_nSpellStart > pos)
    m_Tools.m_nSpellStart += static_cast<int>(replacement.size()) - static_cast<int>(word.size());
  m_Page.m_nCaret = pos;
  m_Page.m_nSelEnd = -1;
  return true;
}

void CQuorinView::TakeBackSpellWalk() {
  if (!m_Tools.m_bSpellWalkSnapshot) return;
  m_Tools.m_bSpellWalkSnapshot = 0;
  RestoreUndoSnapshot();
}

void CQuorinView::MapSpellCommands() {
  MapCommand(kSpellCheck, &CQuorinView::OnSpellCheck);
  AddUpdate(kSpellCheck, kSpellCheck, [this](plat::CmdUI& ui) {
    if (!DisabledForPageState(*this, ui)) ui.Enable(true);
  });
}
