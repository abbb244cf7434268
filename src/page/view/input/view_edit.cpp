// The page view's side of editing: the page record and text the free
// functions work on, the modified flag, undo, the updates that end an edit
// and the deferred typing layout.
#include <algorithm>
#include <chrono>
#include <utility>

#include "page/editing/hit_test.h"
#include "page/editing/tokens.h"
#include "page/editing/typing.h"
#include "page/editing/undo.h"
#include "page/view/caret_place.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/framework/command_ids.h"
#include "platform/framework/window.h"
#include "platform/os/memory_advice.h"
#include "platform/ui/message_box.h"

PageEdit CQuorinView::MainPageEdit() {
  CQuorinDoc* doc = GetQuorinDoc();
  // A view always has its document while it edits; a bare view edits an empty state.
  static PageDocumentState none;
  return PageEdit{doc ? static_cast<PageDocumentState&>(*doc) : none, m_Page, [this] { MarkDocumentModified(); }};
}

CaretContext CQuorinView::MainCaretContext() {
  int length = 0;
  const char* text = ViewText(&length);
  return CaretContext{std::string_view(text ? text : "", static_cast<size_t>(text ? length : 0)), m_Page,
                      [this](int pos) {
                        int n = 0;
                        const char* t = ViewText(&n);
                        return t ? GetTagFlagsAt(t, n, pos) : 0u;
                      }};
}

namespace {

// The titles of a view that is not painted follow its first change after this long.
constexpr unsigned kTitleBackstopMs = 100;
// The most room the idle pass takes ahead for the lists a longer edit's layout copies.
constexpr size_t kPreparedCopyBytes = 32 << 20;

}  // namespace

void CQuorinView::MarkDocumentModified() {
  CQuorinDoc* doc = GetQuorinDoc();
  if (!doc) return;
  const bool wasModified = doc->IsModified();
  NoteTextChanged(*doc, wasModified);
  if (!wasModified && host()) {
    // A title repainted before the view would show the mark before the
    // edit: the titles follow the view's next paint (at the latest after
    // the timer's backstop, for a view that is not painted).
    doc->SetModifiedFlagOnly(true);
    m_Edit.m_bTitlesAfterPaint = true;
    SetTimer(kTitleTimerId, kTitleBackstopMs);
    return;
  }
  doc->SetModifiedFlag(true);
  doc->OnChangedViewList();
}

void CQuorinView::PrepareEditRoom() {
  if (IsEditingLocked()) return;
  const size_t at = static_cast<size_t>(m_Page.m_nCaret >= 0 ? m_Page.m_nCaret : CaretStartPlace(m_Page));
  m_Page.m_CharWidths.PlaceGapAt(at);
  m_Page.m_CharHeights.PlaceGapAt(at);
  PrepareSpliceRoom(m_Checkpoints, m_Page, m_Layout);
  // A page being edited: the room the layout after a longer edit (a paste)
  // copies the per-token and per-line lists behind it into, taken once
  // and written once, so the first such edit finds it in memory (up to a
  // bound: a page that long keeps the room only once it needs it). It is
  // made on another thread and taken at a later pass: its megabytes,
  // written here, held a key typed just after the first for tens of
  // milliseconds.
  if (!GetQuorinDoc() || !GetQuorinDoc()->IsModified()) return;
#define PV_COUNT_LIST(list, kind) +1
  constexpr size_t kTokenLists = 0 PV_TOKEN_LISTS(PV_COUNT_LIST), kLineLists = 0 PV_LINE_LISTS(PV_COUNT_LIST);
#undef PV_COUNT_LIST
  const size_t tokens = static_cast<size_t>(TokenCountOf(m_Page)) + 1;
  const size_t lines = static_cast<size_t>(LineCountOf(m_Page));
  if ((tokens * kTokenLists + lines * kLineLists) * sizeof(int) > kPreparedCopyBytes) return;
  LayoutTail& tail = m_Checkpoints.splice.tail;
  if (tail.tokens.size() < kTokenLists) tail.tokens.resize(kTokenLists);
  if (tail.lines.size() < kLineLists) tail.lines.resize(kLineLists);
  std::vector<std::pair<std::vector<int>*, size_t>> copies;  // each list and the entries it needs room for
  for (std::vector<int>& copy : tail.tokens) copies.emplace_back(&copy, tokens);
  for (std::vector<int>& copy : tail.lines) copies.emplace_back(&copy, lines);
  std::future<std::vector<std::vector<int>>>& made = m_Edit.m_CopyRoom;
  if (made.valid()) {
    if (made.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    std::vector<std::vector<int>> room = made.get();
    // A walk under way holds what it took apart in the lists.
    if (!m_Checkpoints.splice.armed)
      for (size_t i = 0; i < copies.size() && i < room.size(); ++i)
        if (auto [copy, entries] = copies[i]; copy->capacity() < entries && room[i].capacity() >= entries)
          copy->swap(room[i]);
  }
  std::vector<size_t> rooms(copies.size(), 0);
  bool lacking = false;
  for (size_t i = 0; i < copies.size(); ++i)
    if (auto [copy, entries] = copies[i]; copy->capacity() < entries) rooms[i] = entries + entries / 8, lacking = true;
  if (lacking) made = plat::MakeWrittenListsAsync(std::move(rooms));
}

bool CQuorinView::IsEditingLocked() {
  return (m_Browse.m_bBrowseMode && m_Page.m_pOwnText) || m_Page.m_bFramesetPage || !GetQuorinDoc() ||
         !GetQuorinDoc()->m_pText;
}

void CQuorinView::StartCaretForEditing() {
  if (IsEditingLocked() || !StartMissingCaret(m_Page)) return;
  m_Checkpoints.caretStarted = true;
  UpdateAllViewsFull();
  m_Checkpoints.caretStarted = false;
}

void CQuorinView::SaveUndoSnapshot() {
  CQuorinDoc* doc = GetQuorinDoc();
  if (m_Edit.m_bSuppressUndo || !doc) return;
  ::SaveUndoSnapshot(*doc, {m_Page.m_nCaret, m_Page.m_nSelEnd, doc->IsModified() ? 1 : 0});
}

void CQuorinView::RunKeyOfUndoRun(UndoRun run, const std::function<void()>& key) {
  CQuorinDoc* doc = GetQuorinDoc();
  // A command that types holds its own one snapshot: its keys make no run.
  const bool held = m_Edit.m_bSuppressUndo != 0;
  const long long now = UndoRunClockMs();
  const bool goesOn = doc && !held && ContinuesUndoRun(*doc, run, {m_Page.m_nCaret, m_Page.m_nSelEnd, 0}, now);
  if (goesOn) m_Edit.m_bSuppressUndo = 1;
  key();
  if (goesOn) m_Edit.m_bSuppressUndo = 0;
  if (doc && !held) NoteUndoRunKey(*doc, run, m_Page.m_nCaret, now);
}

void CQuorinView::EndUndoRunOfKeys() {
  if (CQuorinDoc* doc = GetQuorinDoc()) EndUndoRun(*doc);
}

void CQuorinView::SaveRedoSnapshot() {
  CQuorinDoc* doc = GetQuorinDoc();
  if (m_Edit.m_bSuppressUndo || !doc) return;
  ::SaveRedoSnapshot(*doc, {m_Page.m_nCaret, m_Page.m_nSelEnd, doc->IsModified() ? 1 : 0});
}

namespace {

// Ends an undo or redo step: every view lays the restored text out and the
// document is modified exactly when the text is not the saved one.
void AfterRestore(CQuorinView& view, CQuorinDoc& doc, const UndoSelection& restored) {
  view.m_Page.m_nCaret = restored.caret;
  view.m_Page.m_nSelEnd = restored.selEnd;
  view.m_Page.m_bActiveEndIsStart = 0;
  ClampSelection(view.m_Page, doc.m_nLength);
  view.UpdateAllViewsFull();
  doc.SetModifiedFlag(restored.modified != 0);
  doc.OnChangedViewList();
}

// Undo and redo work wherever the page's own text is edited: also on a
// frameset page, whose frame commands and Delete take snapshots like every
// other edit; not in a browse view showing a page of its own.
bool UndoLocked(CQuorinView& view) {
  const CQuorinDoc* doc = view.GetQuorinDoc();
  return (view.m_Browse.m_bBrowseMode && view.m_Page.m_pOwnText) || !doc || !doc->m_pText;
}

}  // namespace

void CQuorinView::RestoreUndoSnapshot() {
  CQuorinDoc* doc = GetQuorinDoc();
  UndoSelection restored;
  if (!doc) return;
  if (!doc->IsModified()) NoteTextSaved(*doc);
  if (::RestoreUndoSnapshot(*doc, restored)) AfterRestore(*this, *doc, restored);
}

void CQuorinView::OnEditUndo() {
  CQuorinDoc* doc = GetQuorinDoc();
  if (UndoLocked(*this) || !CanUndo(*doc)) return plat::Beep();
  plat::WaitCursor wait;
  UndoSelection restored;
  if (UndoStep(*doc, {m_Page.m_nCaret, m_Page.m_nSelEnd, doc->IsModified() ? 1 : 0}, restored))
    AfterRestore(*this, *doc, restored);
}

void CQuorinView::OnEditRedo() {
  CQuorinDoc* doc = GetQuorinDoc();
  if (UndoLocked(*this) || !CanRedo(*doc)) return plat::Beep();
  UndoSelection restored;
  if (RedoStep(*doc, doc->IsModified(), restored)) AfterRestore(*this, *doc, restored);
}

void CQuorinView::OnUpdateEditUndo(plat::CmdUI& ui) {
  const bool locked = UndoLocked(*this);
  ui.Enable(!locked && CanUndo(*GetQuorinDoc()));
  if (locked) ui.SetCheck(0);
}

void CQuorinView::OnUpdateEditRedo(plat::CmdUI& ui) {
  const bool locked = UndoLocked(*this);
  ui.Enable(!locked && CanRedo(*GetQuorinDoc()));
  if (locked) ui.SetCheck(0);
}

void CQuorinView::UpdateAllViewsFull() {
  m_Edit.m_bTypingPending = 0;
  TypingLayoutDone();
  KillTimer(kTypingLayoutTimerId);
  if (CQuorinDoc* doc = GetQuorinDoc()) {
    ClampSelection(m_Page, doc->m_pText ? doc->m_nLength : 0);
    doc->UpdateAllViews(nullptr, {0, 0, m_Page.m_nSelEnd}, &m_Page.m_nCaret);
  }
}

void CQuorinView::UpdateOtherViews() {
  PlaceCaret(m_Page, MainCaretContext().text);
  Invalidate(true);
  if (CQuorinDoc* doc = GetQuorinDoc()) doc->UpdateAllViews(this, {0, 0, m_Page.m_nSelEnd}, &m_Page.m_nCaret);
}

void CQuorinView::RunPendingLayout(bool repaintNow) {
  if (!m_Edit.m_bTypingPending) return LayOutPastCaret();
  // Typed text changes how things look only where it moves them: the
  // layout knows which lines to draw again.
  m_bTypingLayout = true;
  UpdateAllViewsFull();
  m_bTypingLayout = false;
  LayOutPastCaret();
  if (repaintNow) UpdateWindow();
}

namespace {

// The Edit commands that read and change the page only at the caret and
// the selection, as keys do: the layout of the rest may go on in slices.
bool EditsAtCaret(unsigned id) {
  return id == plat::ID_EDIT_PASTE || id == plat::ID_EDIT_CUT || id == plat::ID_EDIT_COPY ||
         id == plat::ID_EDIT_UNDO || id == plat::ID_EDIT_REDO || id == ID_EDIT_DELETE_PAGE;
}

}  // namespace

bool CQuorinView::OnCmdMsg(unsigned id, plat::CmdPhase phase, plat::CmdUI* ui) {
  // No command reads the token arrays of a layout older than the text, or
  // (but those at the caret) of one that has not reached the page's end.
  if (phase == plat::CmdPhase::Execute && (m_Edit.m_bTypingPending || IsLayoutUnfinished())) {
    RunPendingLayout();
    if (!EditsAtCaret(id)) FinishLayout();
  }
  if (phase == plat::CmdPhase::Execute) EndUndoRunOfKeys();
  return plat::ScrollView::OnCmdMsg(id, phase, ui);
}

void CQuorinView::ScrollPointIntoView(int x, int y) {
  const plat::Rect client = GetClientRect();
  const plat::Point pos = GetScrollPosition();
  const plat::Size total = GetTotalSize();
  const ScrollBox box{pos.x, pos.y, pos.x + client.Width(), pos.y + client.Height(), total.cx, total.cy};
  int sx = pos.x, sy = pos.y;
  if (!ScrollForPoint(box, x, y, sx, sy)) return;
  ScrollToPosition({sx, sy});
  Invalidate(true);
}

void CQuorinView::ScrollCaretIntoView(bool beepWhenUnplaced) {
  // A caret put beyond the slices laid out so far (a found word) is laid out first.
  LayOutPastCaret();
  CaretContext c = MainCaretContext();
  const bool caretEnd = m_Page.m_nSelEnd == -1 || m_Page.m_bActiveEndIsStart;
  const int active = caretEnd ? m_Page.m_nCaret : m_Page.m_nSelEnd;
  const int k = TokenAt(m_Page, c.text, active);
  if (k < 0) {
    if (beepWhenUnplaced) plat::Beep();
    return;
  }
  // Where the layout places the active end, as the caret is drawn there
  // (above a table that follows an empty paragraph, for one).
  PlaceCaret(m_Page, c.text);
  const int* spot = caretEnd ? m_Page.m_ptCaret : m_Page.m_ptSelEnd;
  const int x = spot[0], top = spot[1];
  int height = k < static_cast<int>(m_Page.m_TokenHeight.size()) ? m_Page.m_TokenHeight[k] : 0;
  // A tag that takes no room, such as a cell's end on the empty line Enter
  // left, still has the caret drawn on its line: that line is what must show.
  if (height == 0) height = RecordedLineHeight(m_Page, k);
  if (height == 0) return;
  ScrollPointIntoView(x, top);
  ScrollPointIntoView(x, top + height - 1);
}
