// The source view's edit primitives and its side of the shared undo ring.
// Each change is told to the other views: an insertion before the text
// changes, a deletion after, with the caret as the place; the page view
// moves its caret by them and lays out at the general update that follows.
#include <algorithm>

#include "page/editing/primitives.h"
#include "page/editing/undo.h"
#include "page/source/source_view.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/framework/window.h"
#include "platform/ui/message_box.h"

namespace {

// A hint's count field holds 24 bits: longer changes go as several hints.
constexpr int kMaxHintCount = 0xFFFFFF;

void SendCountHint(CSourceView& view, CQuorinDoc& doc, int kind, int count, int position) {
  while (count > 0) {
    const int n = std::min(count, kMaxHintCount);
    doc.UpdateAllViews(&view, {kind, n, position}, nullptr);
    count -= n;
  }
}

}  // namespace

void CSourceView::MarkModified() {
  CQuorinDoc* doc = GetQuorinDoc();
  if (!doc) return;
  NoteTextChanged(*doc, doc->IsModified());
  doc->SetModifiedFlag(true);
  doc->OnChangedViewList();
}

void CSourceView::GeneralUpdate() {
  m_bUpdatePending = false;
  g_SourceTypingDeferCount = 0;
  ClampSelection();
  if (CQuorinDoc* doc = GetQuorinDoc()) {
    const int caret = m_nCaret;
    doc->UpdateAllViews(nullptr, {0, 0, m_nSelEnd}, const_cast<int*>(&caret));
  }
}

void CSourceView::InsertChar(char c) { InsertText(std::string_view(&c, 1)); }

void CSourceView::InsertText(std::string_view s) {
  CQuorinDoc* doc = GetQuorinDoc();
  if (s.empty() || !doc || !doc->m_pText) return;
  ClampSelection();
  // The caret rests on the LF of a CR LF line break (a click right of a line,
  // End, Right): text typed there goes before the CR, so the pair stays
  // whole and no stray CR breaks the line the user typed on.
  if (m_nCaret > 0 && m_nCaret < doc->m_nLength && doc->m_pText[m_nCaret] == '\n' && doc->m_pText[m_nCaret - 1] == '\r')
    --m_nCaret;
  const int n = static_cast<int>(s.size());
  SendCountHint(*this, *doc, HINT_INSERTED, n, m_nCaret);
  doc->InsertBytes(m_nCaret, s);
  m_nCaret += n;
  m_bStartActive = 0;
  MarkModified();
}

void CSourceView::DeleteCharAtCaret() {
  CQuorinDoc* doc = GetQuorinDoc();
  if (!doc || !doc->m_pText || m_nCaret < 0 || m_nCaret >= doc->m_nLength) return;
  MarkModified();
  doc->RemoveBytes(m_nCaret, 1);
  SendCountHint(*this, *doc, HINT_DELETED, 1, m_nCaret);
  GeneralUpdate();
}

void CSourceView::DeleteSelection(bool update) {
  m_bStartActive = 0;
  CQuorinDoc* doc = GetQuorinDoc();
  if (!doc || !doc->m_pText) return;
  ClampSelection();
  if (m_nCaret >= doc->m_nLength || m_nSelEnd <= m_nCaret) return;
  const int n = m_nSelEnd - m_nCaret;
  MarkModified();
  doc->RemoveBytes(m_nCaret, n);
  m_nSelEnd = -1;
  SendCountHint(*this, *doc, HINT_DELETED, n, m_nCaret);
  if (update) GeneralUpdate();
}

void CSourceView::PushUndoSnapshot() {
  CQuorinDoc* doc = GetQuorinDoc();
  if (!doc) return;
  ::SaveUndoSnapshot(*doc, {m_nCaret, m_nSelEnd, doc->IsModified() ? 1 : 0});
  doc->UpdateAllViews(this, {HINT_UNDO_SAVED, 0, 0}, nullptr);
}

void CSourceView::RunKeyOfUndoRun(UndoRun run, const std::function<void()>& key) {
  CQuorinDoc* doc = GetQuorinDoc();
  if (!doc) return key();
  const long long now = UndoRunClockMs();
  if (!ContinuesUndoRun(*doc, run, {m_nCaret, m_nSelEnd, 0}, now)) PushUndoSnapshot();
  key();
  NoteUndoRunKey(*doc, run, m_nCaret, now);
}

void CSourceView::EndUndoRunOfKeys() {
  if (CQuorinDoc* doc = GetQuorinDoc()) EndUndoRun(*doc);
}

void CSourceView::RestoreUndoSnapshot() {
  CQuorinDoc* doc = GetQuorinDoc();
  if (!doc) return;
  const int top = doc->m_nUndoTop;
  UndoSelection restored;
  if (!::RestoreUndoSnapshot(*doc, restored)) return;
  // The other views read their own caret for the slot being restored.
  doc->m_nUndoTop = top;
  doc->UpdateAllViews(this, {HINT_UNDO_RESTORED, 0, 0}, nullptr);
  doc->m_nUndoTop = top - 1;
  m_nCaret = restored.caret, m_nSelEnd = restored.selEnd;
  m_bStartActive = 0;
  GeneralUpdate();
  doc->SetModifiedFlag(restored.modified != 0);
  doc->OnChangedViewList();
}

bool CSourceView::CanInsertAtCaret() {
  const std::string_view t = Text();
  for (int i = std::min(m_nCaret, static_cast<int>(t.size())) - 1; i >= 0; --i) {
    if (t[i] == '>') return true;
    if (t[i] == '<') {
      plat::Beep();
      return false;
    }
  }
  return true;
}
