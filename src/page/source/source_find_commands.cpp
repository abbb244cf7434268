// Edit > Find..., Repeat (F3) and Edit > Replace... in the source view: the
// Find and Replace dialogs run modally with the view as owner; their buttons
// search the raw text while they are open.
#include <algorithm>
#include <string>
#include <vector>

#include "page/dialogs/find_dialogs.h"
#include "page/engine/entities.h"
#include "page/source/source_find.h"
#include "page/source/source_view.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/window.h"

namespace {

// Searches and replaces in the page text through FindText, which turns a hit into the caret and
// the selection end. While a dialog is open its callbacks act on the view at once; after it
// closes, the command does one last search or replacement with the values left in it. Both dialogs
// store the search text in the view, where Repeat picks it up. Text from a dialog passes through
// UserTextToPageText before it meets the page text, while messages show it as typed. Replacements
// take their undo snapshot first and leave the general update to the caller.
constexpr unsigned kEditFind = 57636, kEditRepeat = 57640, kEditReplace = 57641;

// The series rule shared by both dialogs' Find Next: the first hit is where
// the series comes back to.
template <class Dlg>
void NoteSeriesHit(CSourceView& view, Dlg& dlg) {
  // Runs after a successful FindText, so the caret is the start of the hit. With -1 no series is
  // open: a first hit at 120 is stored, hits at 300 and 450 change nothing, and coming back to 120
  // reports the end.
  if (dlg.m_nSeriesStart == -1) {
    dlg.m_nSeriesStart = view.m_nCaret;
  } else if (dlg.m_nSeriesStart == view.m_nCaret) {
    ShowFindMessage("Done searching for '%s'", dlg.m_strFindText);
    dlg.m_nSeriesStart = -1;  // the next press starts a new series
  }
}

void FindDialogNext(CSourceView& view, CFindDlg& dlg, bool newSeries) {
  if (newSeries) dlg.m_nSeriesStart = -1;
  view.ClampSelection();
  // Must come before FindText, which searches from the caret as it stands after this call.
  StartOfNextSearch(view.m_nCaret, view.m_nSelEnd, dlg.m_nScope);
  view.m_strLastFind = dlg.m_strFindText;
  view.m_bFindMatchCase = dlg.m_bMatchCase;  // what F3 repeats
  if (view.FindText(UserTextToPageText(dlg.m_strFindText), view.m_nCaret, true, dlg.m_bMatchCase != 0))
    NoteSeriesHit(view, dlg);
  else
    ShowFindMessage("Cannot find '%s'", dlg.m_strFindText);
  view.Invalidate(true);
}

// Replace ignores case and leaves m_bFindMatchCase alone, so a later F3 takes this text with the
// case setting of the last Find.
void ReplaceDialogFindNext(CSourceView& view, CReplaceDlg& dlg) {
  view.ClampSelection();
  StartOfNextSearch(view.m_nCaret, view.m_nSelEnd, dlg.m_nScope);
  view.m_strLastFind = dlg.m_strFindText;
  if (view.FindText(UserTextToPageText(dlg.m_strFindText), view.m_nCaret, true, false))
    NoteSeriesHit(view, dlg);
  else
    ShowFindMessage("Cannot find '%s'", dlg.m_strFindText);
  view.Invalidate(true);
}

// The search includes the caret position itself, so a hit at 40 that Find Next has just selected
// is found again at 40 and is the one replaced. With scope All the search starts at 0 on each
// press.
void ReplaceDialogReplace(CSourceView& view, CReplaceDlg& dlg) {
  if (dlg.m_strFindText.empty()) return;
  if (dlg.m_nScope == kFindScopeAll) view.m_nCaret = 0;
  view.m_strLastFind = dlg.m_strFindText;
  if (view.FindText(UserTextToPageText(dlg.m_strFindText), view.m_nCaret, true, false)) {
    view.ReplaceSelection(UserTextToPageText(dlg.m_strReplacement));
    view.GeneralUpdate();
  } else {
    ShowFindMessage("Cannot find '%s'", dlg.m_strFindText);
  }
  view.Invalidate(true);
}

}  // namespace

// Expects a pattern already in page form. When nothing is found the caret and selection stay as
// they were.
bool CSourceView::FindText(std::string_view pattern, int start, bool scroll, bool matchCase) {
  const int hit = FindSourceText(Text(), pattern, start, matchCase);
  if (hit < 0) return false;
  m_nCaret = hit;
  // The end is exclusive: a pattern of 5 bytes found at 40 gives caret 40 and end 45. An empty
  // pattern counts as a hit but selects nothing.
  m_nSelEnd = pattern.empty() ? -1 : hit + static_cast<int>(pattern.size());
  m_bStartActive = 0;
  Relayout();
  if (scroll) ScrollCaretIntoView();
  return true;
}

// The snapshot precedes both changes, so one Undo brings the old text back. No general update
// happens here; the callers do it once the whole replacement is in place.
void CSourceView::ReplaceSelection(std::string_view replacement) {
  PushUndoSnapshot();
  DeleteSelection(false);
  // DeleteSelection returns early on an empty selection without resetting the end, so it is
  // dropped here too.
  m_nSelEnd = -1;
  InsertText(replacement);
}

// Ignores case and returns false with the text untouched when there is no hit. The caller takes
// the undo snapshot before and runs the general update after.
bool CSourceView::ReplaceAll(std::string_view pattern, std::string_view replacement) {
  const std::string_view text = Text();
  const std::vector<int> hits = ReplaceAllHits(text, pattern, m_nCaret);
  if (hits.empty()) return false;
  // The whole stretch from the first hit to the end of the last is written
  // once: one deletion and one insertion, however many hits there are.
  std::vector<int> sorted = hits;
  // Hits come in replacement order, with the wrapped ones last, but the stretch has to be built in
  // text order.
  std::sort(sorted.begin(), sorted.end());
  const int size = static_cast<int>(pattern.size()), growth = static_cast<int>(replacement.size()) - size;
  const int first = sorted.front(), end = sorted.back() + size;
  // Built as a separate string because the text it copies from changes once the deletion below
  // runs.
  std::string stretch;
  stretch.reserve(static_cast<size_t>(end - first) + sorted.size() * replacement.size());
  int from = first;
  for (int hit : sorted) {
    stretch.append(text.substr(static_cast<size_t>(from), static_cast<size_t>(hit - from)));
    stretch.append(replacement);
    from = hit + size;
  }
  // The caret ends behind the replacement made last.
  const int lastDone = hits.back();
  // Counts the replacements lying before the last one made, since each shifts it by growth. With
  // size 3, replacement size 5 and hits 50, 80, 10, 30, the last is 30 with one hit before it: 30
  // + 1 * 2 + 5 puts the caret at 37.
  const auto before = std::lower_bound(sorted.begin(), sorted.end(), lastDone) - sorted.begin();
  const int caretAfter = lastDone + static_cast<int>(before) * growth + static_cast<int>(replacement.size());
  m_nCaret = first;
  m_nSelEnd = end;
  DeleteSelection(false);
  m_nSelEnd = -1;
  InsertText(stretch);
  // Set after InsertText, which leaves the caret behind the whole stretch.
  m_nCaret = caretAfter;
  return true;
}

void CSourceView::OnEditFind() {
  CFindDlg dlg;
  dlg.m_nScope = kFindScopeDown;
  dlg.m_strFindText = m_strLastFind;
  dlg.onFindNext = [this](CFindDlg& d, bool newSeries) { FindDialogNext(*this, d, newSeries); };
  if (dlg.DoModal() == plat::IDOK) {
    m_strLastFind = dlg.m_strFindText;
    if (dlg.m_nScope == kFindScopeAll) m_nCaret = 0;
    m_bFindMatchCase = dlg.m_bMatchCase;
    if (!FindText(UserTextToPageText(m_strLastFind), m_nCaret, true, m_bFindMatchCase != 0))
      ShowFindMessage("Cannot find '%s'", m_strLastFind);
  }
  Invalidate(true);
}

// Starting one past the caret keeps the present hit from being found again at once: from a hit at
// 40 the search begins at 41. It wraps, so a lone hit is found again. A failed search shows no
// message.
void CSourceView::OnEditRepeat() {
  ClampSelection();
  m_nSelEnd = -1;
  FindText(UserTextToPageText(m_strLastFind), m_nCaret + 1, true, m_bFindMatchCase != 0);
  Invalidate(true);
}

void CSourceView::OnUpdateEditRepeat(plat::CmdUI& ui) { ui.Enable(!m_strLastFind.empty()); }

void CSourceView::OnEditReplace() {
  RunDeferredUpdate();
  CReplaceDlg dlg;
  dlg.m_nScope = kFindScopeDown;
  dlg.m_strFindText = m_strLastFind;
  dlg.m_strReplacement = m_strLastReplace;
  dlg.onFindNext = [this](CReplaceDlg& d) { ReplaceDialogFindNext(*this, d); };
  dlg.onReplace = [this](CReplaceDlg& d) { ReplaceDialogReplace(*this, d); };
  const int result = dlg.DoModal();
  // IDOK replaces one hit and IDC_REPLACE_ALL replaces all of them. With an empty search text
  // neither does anything, and the remembered strings stay as they were.
  if ((result == plat::IDOK || result == IDC_REPLACE_ALL) && !dlg.m_strFindText.empty()) {
    plat::WaitCursor wait;
    m_strLastFind = dlg.m_strFindText;
    m_strLastReplace = dlg.m_strReplacement;
    if (dlg.m_nScope == kFindScopeAll) m_nCaret = 0;
    const std::string pattern = UserTextToPageText(m_strLastFind), replacement = UserTextToPageText(m_strLastReplace);
    // One undo step for the whole command, and none when nothing matched.
    if (result == IDC_REPLACE_ALL) {
      // Looks from the same caret as ReplaceAll will, so a hit here means that call has work to
      // do.
      if (FindSourceText(Text(), pattern, m_nCaret, false) >= 0) {
        PushUndoSnapshot();
        ReplaceAll(pattern, replacement);
      }
    } else if (FindText(pattern, m_nCaret, false, false)) {
      ReplaceSelection(replacement);
    }
    GeneralUpdate();
  }
  Invalidate(true);
}

void CSourceView::MapFindCommands() {
  MapCommand(kEditFind, &CSourceView::OnEditFind);
  MapCommand(kEditRepeat, &CSourceView::OnEditRepeat);
  MapUpdate(kEditRepeat, &CSourceView::OnUpdateEditRepeat);
  MapCommand(kEditReplace, &CSourceView::OnEditReplace);
}
