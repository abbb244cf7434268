// The page view's keyboard: typed characters, caret keys with Shift and
// Ctrl, Delete and Backspace. Typing defers the layout while keys are
// queued behind it; every key that reads the token arrays runs it first.
#include <algorithm>
#include <cctype>
#include <string_view>

#include "page/editing/deletion.h"
#include "page/editing/hit_test.h"
#include "page/editing/style_steps.h"
#include "page/editing/typing.h"
#include "page/engine/ascii_text.h"
#include "page/view/caret_place.h"
#include "page/view/handlers_common.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/framework/window.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/message_box.h"

namespace {

bool IsArrow(unsigned key) {
  return key == plat::VK_LEFT || key == plat::VK_RIGHT || key == plat::VK_UP || key == plat::VK_DOWN;
}

// Keys that read the token arrays of the last layout.
bool ReadsLayout(unsigned key) {
  return IsArrow(key) || key == plat::VK_DELETE || key == plat::VK_BACK || key == plat::VK_HOME ||
         key == plat::VK_END || key == plat::VK_PRIOR || key == plat::VK_NEXT || key == plat::VK_TAB;
}

// Whether a form's or a table's start or end tag begins in text[from, to]
// (loosely: a name followed by any byte no name holds). The paint frames
// the form and the table the caret stands in while the format marks show,
// so a caret that crosses such a tag changes frames beyond its lines.
bool FramedElementTagIn(std::string_view text, int from, int to) {
  const size_t end = std::min(text.size(), static_cast<size_t>(std::max(to, 0)) + 1);
  for (size_t at = text.find('<', static_cast<size_t>(std::max(from, 0))); at < end; at = text.find('<', at + 1)) {
    std::string_view rest = text.substr(at + 1);
    if (!rest.empty() && rest[0] == '/') rest.remove_prefix(1);
    for (std::string_view name : {"form", "table"}) {
      const bool named = StartsWithNoCase(rest, name);
      if (named && (rest.size() == name.size() || !std::isalnum(static_cast<unsigned char>(rest[name.size()]))))
        return true;
    }
  }
  return false;
}

constexpr int kNoLimit = 9999999;
constexpr unsigned ID_NEXT_CELL = 32821;  // Insert > Table > Next Cell

}  // namespace

void CQuorinView::OnChar(unsigned code, unsigned repeat, unsigned flags) {
  if (IsEditingLocked()) return plat::Beep();
  // The character a Backspace sends after its key, and others no key types
  // here, change nothing: they leave a run of keys (one undo step) going.
  if (!TypeCharActsOn(code)) return;
  // The key's edit reads the layout at the caret; its layout goes on from
  // before the caret to where it meets the layout that follows.
  LayOutPastCaret();
  // Typed text reads nothing the layout records at the caret: a caret it
  // starts is placed by the key's own layout, which then walks once.
  if (IsTypedText(code)) StartMissingCaret(m_Page);
  else StartCaretForEditing();
  // Enter, Ctrl+Enter and Esc read the caret's context and tokens.
  if (!IsTypedText(code)) RunPendingLayout();
  // This key waited behind the last one's layout: go on deferring while
  // keys are queued, up to four in a row unless the input lags behind.
  if (m_Edit.m_bTypingPending && !KeepTypingLayoutDeferred(plat::InputEventAgeMs())) RunPendingLayout();
  const TypingHooks hooks{[this] { SaveUndoSnapshot(); }, [this] { UpdateAllViewsFull(); }};
  TypedOutcome out;
  RunKeyOfUndoRun(IsTypedText(code) ? UndoRun::kTyping : UndoRun::kNone,
                  [&] { out = TypeChar(MainPageEdit(), code, hooks); });
  ClampSelection(m_Page, GetQuorinDoc()->m_nLength);
  if (out.caretMoved) UpdateOtherViews();
  if (!out.pending) return;
  m_Edit.m_bTypingPending = 1;
  // The zero-time timer fires once the queued input is handled, and before
  // the idle pass; the layout then paints the lines it changed, and until
  // then the view shows the page as it was. With no window (nothing can be
  // queued) the layout runs at once.
  if (host()) SetTimer(kTypingLayoutTimerId, 0);
  else RunPendingLayout();
  (void)repeat, (void)flags;
}

void CQuorinView::InsertTypedChar(unsigned code, unsigned repeat, unsigned flags) {
  OnChar(code, repeat, flags);
}

void CQuorinView::AfterCaretMove(CaretMove move) {
  ClampSelection(m_Page, MainCaretContext().text.size());
  if (move == CaretMove::kRefused) return plat::Beep();
  if (move != CaretMove::kMoved) return;
  m_Page.m_bScrollToCaret = 1;
  UpdateOtherViews();
  ScrollCaretIntoView();
}

void CQuorinView::CaretKey(CaretStep step, bool shift) {
  EndUndoRunOfKeys();
  // The page's end is where the whole layout ends.
  if (step == CaretStep::kDocEnd) FinishLayout();
  CaretContext c = MainCaretContext();
  std::function<CaretMove()> move = [&] { return RunCaretStep(c, step); };
  if (step == CaretStep::kPageUp || step == CaretStep::kPageDown) {
    move = [&] {
      PageCaretMove(step == CaretStep::kPageDown);
      return CaretMove::kMoved;
    };
  }
  // Page Up and Page Down place the caret and paint by themselves: the
  // other views do not follow them, and the caret is in view already.
  const bool page = step == CaretStep::kPageUp || step == CaretStep::kPageDown;
  if (page && !shift) return (void)move();
  const int selEnd = m_Page.m_nSelEnd;
  const CaretMove moved = shift ? ExtendSelection(c, step, move) : move();
  KeepCaretInBody(m_Page);
  // A key that cannot move (Up on the first line) still drops the
  // selection: the view shows the caret alone, placed as a layout places it.
  if (moved != CaretMove::kMoved && m_Page.m_nSelEnd != selEnd) UpdateOtherViews();
  // The page's start is its top, margin included: the caret's token alone
  // would be scrolled into view below the margin.
  if (step == CaretStep::kDocStart && moved != CaretMove::kRefused) ScrollToPosition({GetScrollPosition().x, 0});
  AfterCaretMove(moved);
  if (step == CaretStep::kLineStart || step == CaretStep::kLineEnd) UpdateWindow();
}

void CQuorinView::PageCaretMove(bool down) {
  // The caret keeps its place in the view while the view moves a page.
  CaretContext c = MainCaretContext();
  // The selection it drops was drawn over whatever lies between its ends.
  if (m_Page.m_nSelEnd != -1) Invalidate(true);
  m_Page.m_nSelEnd = -1;
  if (m_Page.m_nCaret >= static_cast<int>(c.text.size())) return;
  int goal = CaretXAt(c, m_Page.m_nCaret);
  if (m_Page.m_nGoalX != -1) goal = m_Page.m_nGoalX;
  const int visible = GetClientRect().Height();
  const int scrollY = GetScrollPosition().y;
  const int offset = std::clamp(CaretTokenY(c, m_Page.m_nCaret) - scrollY, 0, visible);
  PageStep step;
  const HitTestIndex* index = HitTestIndexFor(c.text);
  const LinesUpTo* lines = index ? &index->lines : nullptr;
  const bool moves = down ? PageDownStep(m_Page, scrollY, visible, GetPageSize().cy, GetTotalSize().cy, offset, step,
                                         lines)
                          : PageUpStep(m_Page, scrollY, visible, GetPageSize().cy, offset, step, lines);
  if (!moves) return;
  const int oldBarY = m_Paint.m_ptCaretBar.y, oldBarHeight = m_Paint.m_nCaretBarHeight, oldCaret = m_Page.m_nCaret;
  auto place = [&] { ::HitTestText(c.text, m_Page, goal, step.caretY, HitMode::kPlaceCaret, index); };
  if (step.placeBeforeScroll) place();
  ScrollToPosition({GetScrollPosition().x, step.scrollY});
  if (!step.placeBeforeScroll) place();
  m_Page.m_nGoalX = goal;
  PlaceCaret(m_Page, c.text);
  // The pixels kept move with the scroll; the old caret bar and the new
  // caret are drawn again. A frame the caret left or entered around its
  // form or table spans the whole element: then everything is.
  const int from = std::min(oldCaret, m_Page.m_nCaret), to = std::max(oldCaret, m_Page.m_nCaret);
  if (handlers::ShowsFormatMarks(*this) && FramedElementTagIn(c.text, from, to)) {
    Invalidate(true);
  } else {
    InvalidateCaretLine(oldBarY, oldBarHeight);
    InvalidateCaretLine(m_Page.m_ptCaret[1]);
  }
  UpdateWindow();
}

void CQuorinView::DeleteKey() {
  // Deleting the selection, a picture or a frame is a step of its own.
  const bool run = !m_Page.m_bFramesetPage && m_Page.m_nSelEnd == -1 &&
                   !TextHasAt(MainPageEdit().view(), m_Page.m_nCaret, "<img ");
  RunKeyOfUndoRun(run ? UndoRun::kDelete : UndoRun::kNone, [this] { DeleteKeyEdit(); });
}

void CQuorinView::DeleteKeyEdit() {
  const PageEdit e = MainPageEdit();
  SaveUndoSnapshot();
  if (m_Page.m_bFramesetPage) {
    int pos = m_FrameEdit.m_nFramesetPos, index = m_FrameEdit.m_nCaretFrameIndex;
    if (DeleteFrameAtCaret(e, pos, index)) MarkDocumentModified(), UpdateAllViewsFull();
    m_FrameEdit.m_nFramesetPos = pos, m_FrameEdit.m_nCaretFrameIndex = index;
    return;
  }
  if (TextHasAt(e.view(), m_Page.m_nCaret, "<img ")) {
    if (::DeleteTagAtCaret(e)) MarkDocumentModified(), UpdateAllViewsFull();
    return;
  }
  if (m_Page.m_nSelEnd != -1) {
    if (::DeleteSelectionKeepTags(e)) MarkDocumentModified();
    UpdateAllViewsFull();
    return;
  }
  switch (DeleteForward(e, kNoLimit)) {
    case DeleteOutcome::kChanged: MarkDocumentModified(), UpdateAllViewsFull(); break;
    case DeleteOutcome::kRefusedCaret: plat::Beep(), UpdateOtherViews(); break;
    case DeleteOutcome::kRefused: plat::Beep(); break;
    case DeleteOutcome::kNothing: break;
  }
}

void CQuorinView::BackspaceKey() {
  RunKeyOfUndoRun(m_Page.m_nSelEnd == -1 ? UndoRun::kBackspace : UndoRun::kNone, [this] { BackspaceKeyEdit(); });
}

void CQuorinView::BackspaceKeyEdit() {
  const PageEdit e = MainPageEdit();
  SaveUndoSnapshot();
  if (m_Page.m_nSelEnd != -1) {
    if (::DeleteSelectionKeepTags(e)) MarkDocumentModified();
    UpdateAllViewsFull();
    return;
  }
  const int old = m_Page.m_nCaret;
  if (::CaretLeft(MainCaretContext()) != CaretMove::kMoved) return plat::Beep();
  switch (DeleteForward(e, old)) {
    case DeleteOutcome::kChanged: MarkDocumentModified(), UpdateAllViewsFull(); break;
    case DeleteOutcome::kRefusedCaret: plat::Beep(), UpdateOtherViews(); break;
    case DeleteOutcome::kRefused: plat::Beep(); break;
    case DeleteOutcome::kNothing: UpdateOtherViews(); break;
  }
}

void CQuorinView::OnKeyDown(unsigned key, unsigned repeat, unsigned flags) {
  const bool shift = plat::IsKeyDown(plat::VK_SHIFT), ctrl = plat::IsKeyDown(plat::VK_CONTROL);
  const bool browse = m_Browse.m_bBrowseMode != 0;
  if (ReadsLayout(key)) RunPendingLayout();
  const bool horizontal = key == plat::VK_LEFT || key == plat::VK_RIGHT;
  // A caret key on a page never clicked starts the caret where typing
  // would (laid out and shown there, as for a first edit), and moves it from there.
  const bool caretKey = IsArrow(key) || key == plat::VK_HOME || key == plat::VK_END || key == plat::VK_PRIOR ||
                        key == plat::VK_NEXT;
  if (caretKey && !browse) StartCaretForEditing();
  if (shift && ctrl && horizontal && !browse)
    return CaretKey(key == plat::VK_RIGHT ? CaretStep::kWordRight : CaretStep::kWordLeft, true);
  if (shift && IsArrow(key) && !browse) {
    const CaretStep step = key == plat::VK_LEFT    ? CaretStep::kLeft
                           : key == plat::VK_RIGHT ? CaretStep::kRight
                           : key == plat::VK_UP    ? CaretStep::kUp
                                                   : CaretStep::kDown;
    return CaretKey(step, true);
  }
  if (ctrl && horizontal) return CaretKey(key == plat::VK_RIGHT ? CaretStep::kWordRight : CaretStep::kWordLeft, false);
  if (ctrl && IsArrow(key)) return;
  if (IsArrow(key)) {
    CaretContext c = MainCaretContext();
    const bool tidy = plat::UserSettings().GetInt("Settings", "delete_empty_tags_on_cursor_key", 1) != 0;
    // Only a move that removes an empty pair is an edit worth a snapshot;
    // plain navigation leaves the undo history alone.
    if (tidy && m_Page.m_nSelEnd == -1 && !m_Page.m_pOwnText && !IsEditingLocked() &&
        HasEmptyStylePair(c.text, m_Page)) {
      SaveUndoSnapshot();
      m_Edit.m_bSuppressUndo = 1;
      if (::RemoveEmptyStyleTags(MainPageEdit())) MarkDocumentModified(), UpdateAllViewsFull();
    }
    const CaretStep step = key == plat::VK_LEFT    ? CaretStep::kLeft
                           : key == plat::VK_RIGHT ? CaretStep::kRight
                           : key == plat::VK_UP    ? CaretStep::kUp
                                                   : CaretStep::kDown;
    CaretKey(step, false);
    m_Edit.m_bSuppressUndo = 0;
    return;
  }
  if (key == plat::VK_F1) return;
  // Tab in a table cell moves on to the next cell, as in every editor's
  // tables; elsewhere it does nothing.
  if (key == plat::VK_TAB && !shift && !ctrl && !browse && m_Page.m_bCaretInCell) {
    OnCmdMsg(ID_NEXT_CELL, plat::CmdPhase::Execute, nullptr);
    return;
  }
  if (key == plat::VK_DELETE && !browse) return IsEditingLocked() && !m_Page.m_bFramesetPage ? plat::Beep() : DeleteKey();
  if (key == plat::VK_BACK && !browse) return IsEditingLocked() ? plat::Beep() : BackspaceKey();
  const bool home = key == plat::VK_HOME, end = key == plat::VK_END;
  if (!browse && shift) {
    if (ctrl && home) return CaretKey(CaretStep::kDocStart, true);
    if (ctrl && end) return CaretKey(CaretStep::kDocEnd, true);
    if (home) return CaretKey(CaretStep::kLineStart, true);
    if (end) return CaretKey(CaretStep::kLineEnd, true);
    if (key == plat::VK_PRIOR) return CaretKey(CaretStep::kPageUp, true);
    if (key == plat::VK_NEXT) return CaretKey(CaretStep::kPageDown, true);
  }
  if (ctrl && home) return CaretKey(CaretStep::kDocStart, false);
  if (ctrl && end) return CaretKey(CaretStep::kDocEnd, false);
  if (home) return CaretKey(CaretStep::kLineStart, false);
  if (end) return CaretKey(CaretStep::kLineEnd, false);
  if (key == plat::VK_PRIOR) return CaretKey(CaretStep::kPageUp, false);
  if (key == plat::VK_NEXT) return CaretKey(CaretStep::kPageDown, false);
  plat::ScrollView::OnKeyDown(key, repeat, flags);
}
