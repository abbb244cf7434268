// Edit > Find... and Edit > Replace... in the page view: the two dialogs run
// modally with the view as owner, their buttons searching and replacing in
// the view's main page while they are open.
#include "page/commands/find_text.h"
#include "page/commands/view_commands.h"
#include "page/dialogs/find_dialogs.h"
#include "page/engine/entities.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/framework/cmd_ui.h"
#include "platform/ui/message_box.h"

namespace {

// The Find and Replace boxes hold text as the page view shows it: sought
// and written as page text whose '<', '>' and '&' are references.
std::string ShownTextToPageText(const std::string& typed) {
  return UserTextToPageText(typed, PageTextPlace::kFieldText);
}

constexpr unsigned kEditFind = 57636, kEditReplace = 57641;

// A find changes no text, so the layout already knows where the found text
// stands: the view scrolls it into sight now.
void ShowCaret(CQuorinView& view) {
  if (view.m_Page.m_nCaret >= 0) view.ScrollCaretIntoView(false);
  view.Invalidate(true);
}

void FindDialogNext(CQuorinView& view, CFindDlg& dlg, bool newSeries) {
  PageRecord& page = view.m_Page;
  if (newSeries && dlg.m_nScope == kFindScopeAll) page.m_nCaret = 0, page.m_nSelEnd = -1;
  if (newSeries) dlg.m_nSeriesStart = page.m_nCaret;
  StartOfNextSearch(page.m_nCaret, page.m_nSelEnd, dlg.m_nScope);
  view.m_Tools.m_strLastFind = dlg.m_strFindText;
  const int caretBefore = page.m_nCaret, selBefore = page.m_nSelEnd;
  int caret = page.m_nCaret, selEnd = -1;
  const FindRequest request{dlg.m_nSeriesStart, dlg.m_nScope == kFindScopeUp, dlg.m_bMatchCase != 0, false};
  if (FindPageText(ShownTextToPageText(dlg.m_strFindText), view.ShownText(), caret, selEnd, request)) {
    page.m_nCaret = caret, page.m_nSelEnd = selEnd;
    // The first hit of a series is where the series comes back to.
    if (newSeries || dlg.m_nSeriesStart == -1) {
      dlg.m_nSeriesStart = caret;
    } else if (dlg.m_nSeriesStart == caret) {
      ShowFindMessage("Done searching for '%s'", dlg.m_strFindText);
      dlg.m_strPreviousFind.clear();
    }
  } else {
    page.m_nCaret = caretBefore, page.m_nSelEnd = selBefore;
    ShowFindMessage(caretBefore == dlg.m_nSeriesStart ? "Cannot find '%s'" : "Done searching for '%s'", dlg.m_strFindText);
    dlg.m_strPreviousFind.clear();
  }
  ShowCaret(view);
}

// Searches from the caret with letters folded and no wrapping; on a miss the
// caret is put back.
bool FindFromCaret(CQuorinView& view, const std::string& findText, int scope) {
  PageRecord& page = view.m_Page;
  if (scope == kFindScopeAll) page.m_nCaret = 0;
  int caret = page.m_nCaret, selEnd = -1;
  if (!FindPageText(ShownTextToPageText(findText), view.ShownText(), caret, selEnd,
                    {-1, scope == kFindScopeUp, false, true}))
    return false;
  page.m_nCaret = caret, page.m_nSelEnd = selEnd;
  return true;
}

void ReplaceDialogFindNext(CQuorinView& view, CReplaceDlg& dlg) {
  PageRecord& page = view.m_Page;
  StartOfNextSearch(page.m_nCaret, page.m_nSelEnd, dlg.m_nScope);
  view.m_Tools.m_strLastFind = dlg.m_strFindText;
  const int caretBefore = page.m_nCaret;
  if (FindFromCaret(view, dlg.m_strFindText, dlg.m_nScope == kFindScopeUp ? kFindScopeUp : kFindScopeDown)) {
    if (dlg.m_nSeriesStart == -1)
      dlg.m_nSeriesStart = page.m_nCaret;
    else if (dlg.m_nSeriesStart == page.m_nCaret)
      ShowFindMessage("Done searching for '%s'", dlg.m_strFindText);
  } else {
    page.m_nCaret = caretBefore;
    plat::Beep();
  }
  ShowCaret(view);
}

// One replacement at (or after) the caret, one undo step.
void ReplaceOne(CQuorinView& view, const std::string& findText, const std::string& replacement, int scope) {
  const int caretBefore = view.m_Page.m_nCaret;
  if (findText.empty()) return;
  if (!FindFromCaret(view, findText, scope)) {
    view.m_Page.m_nCaret = caretBefore;
    ShowFindMessage("Cannot find '%s'", findText);
    return;
  }
  const CommandContext ctx = CommandContextOf(view);
  Transact(ctx, [&] { return ReplaceMatch(ctx.edit, ShownTextToPageText(findText), ShownTextToPageText(replacement)); });
}

// Every occurrence, as one undo step; nothing found leaves no step.
void ReplaceEvery(CQuorinView& view, const std::string& findText, const std::string& replacement, int scope) {
  if (findText.empty()) return;
  if (scope == kFindScopeAll) view.m_Page.m_nCaret = 0;
  view.m_Page.m_nSelEnd = -1;
  const CommandContext ctx = CommandContextOf(view);
  const bool replaced = Transact(ctx, [&] {
    return ReplaceAllMatches(ctx.edit, ShownTextToPageText(findText), ShownTextToPageText(replacement),
                             scope == kFindScopeUp) > 0;
  });
  if (!replaced) ShowFindMessage("Cannot find '%s'", findText);
}

}  // namespace

void CQuorinView::OnEditFind() {
  CFindDlg dlg;
  dlg.m_nScope = kFindScopeDown;
  dlg.m_strFindText = m_Tools.m_strLastFind;
  dlg.onFindNext = [this](CFindDlg& d, bool newSeries) { FindDialogNext(*this, d, newSeries); };
  if (dlg.DoModal() == plat::IDOK) {
    m_Tools.m_strLastFind = dlg.m_strFindText;
    const int caretBefore = m_Page.m_nCaret;
    int caret = dlg.m_nScope == kFindScopeAll ? 0 : m_Page.m_nCaret, selEnd = -1;
    if (FindPageText(ShownTextToPageText(dlg.m_strFindText), ShownText(), caret, selEnd,
                     {-1, dlg.m_nScope == kFindScopeUp, dlg.m_bMatchCase != 0, true})) {
      m_Page.m_nCaret = caret, m_Page.m_nSelEnd = selEnd;
    } else {
      m_Page.m_nCaret = caretBefore;
      ShowFindMessage("Cannot find '%s'", dlg.m_strFindText);
    }
  }
  ShowCaret(*this);
}

void CQuorinView::OnEditReplace() {
  CReplaceDlg dlg;
  dlg.m_nScope = kFindScopeDown;
  dlg.m_strFindText = m_Tools.m_strLastFind;
  dlg.m_strReplacement = m_Tools.m_strLastReplace;
  dlg.onFindNext = [this](CReplaceDlg& d) { ReplaceDialogFindNext(*this, d); };
  dlg.onReplace = [this](CReplaceDlg& d) { ReplaceOne(*this, d.m_strFindText, d.m_strReplacement, d.m_nScope); };
  const int result = dlg.DoModal();
  if ((result == IDC_REPLACE_ALL || result == plat::IDOK) && !dlg.m_strFindText.empty()) {
    m_Tools.m_strLastFind = dlg.m_strFindText;
    m_Tools.m_strLastReplace = dlg.m_strReplacement;
    if (result == IDC_REPLACE_ALL)
      ReplaceEvery(*this, dlg.m_strFindText, dlg.m_strReplacement, dlg.m_nScope);
    else
      ReplaceOne(*this, dlg.m_strFindText, dlg.m_strReplacement, dlg.m_nScope);
  }
  Invalidate(true);
}

void CQuorinView::MapFindCommands() {
  MapCommand(kEditFind, &CQuorinView::OnEditFind);
  MapCommand(kEditReplace, &CQuorinView::OnEditReplace);
  // Replace's update is among the bar commands' page rules.
  AddUpdate(kEditFind, kEditFind, [this](plat::CmdUI& ui) {
    if (!DisabledForPageState(*this, ui)) ui.Enable(true);
  });
}
