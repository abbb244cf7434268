// The source view's keyboard, mouse, typing and Edit commands. Caret moves
// that need pixel positions walk the text again; word moves, extenders and
// the mouse only repaint. Every change ends with the caret and the
// selection end inside the text and in order.
#include <algorithm>

#include "page/editing/clipboard_text.h"
#include "page/editing/typing.h"
#include "page/editing/undo.h"
#include "page/source/source_view.h"
#include "page/view/quorin_doc.h"
#include "platform/framework/window.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/message_box.h"

namespace {

// Turns keys, mouse and Edit commands into changes of the caret, the selection and the text. The
// caret is the selection's start, m_nSelEnd its exclusive end or -1 for none, and m_bStartActive
// tells which end the Shift keys move. A typed character is inserted and drawn at once, while the
// general update waits for a timer so that fast typing does not pay for it on each key. Move and
// delete keys, clicks, Undo, Redo, Cut and Paste run a waiting update first, so they start from
// settled state.
constexpr unsigned kDeferredUpdateTimer = 7;
// A y position meant to lie below the text, so that Ctrl+End lands on the last line.
constexpr int kFarBelow = 999999;

bool IsArrow(unsigned key) {
  return key == plat::VK_LEFT || key == plat::VK_RIGHT || key == plat::VK_UP || key == plat::VK_DOWN;
}

bool IsMoveKey(unsigned key) {
  return IsArrow(key) || key == plat::VK_HOME || key == plat::VK_END || key == plat::VK_PRIOR ||
         key == plat::VK_NEXT;
}

bool IsBackwardKey(unsigned key) {
  return key == plat::VK_LEFT || key == plat::VK_UP || key == plat::VK_PRIOR || key == plat::VK_HOME;
}

// Keys whose move reads the pixel position of the end being moved.
bool MovesByPixels(unsigned key) {
  return key == plat::VK_UP || key == plat::VK_DOWN || key == plat::VK_PRIOR || key == plat::VK_NEXT ||
         key == plat::VK_HOME || key == plat::VK_END;
}

// Gives 0 outside the text, so callers can look one byte before or after a position without a
// range check. The unsigned result keeps bytes above 127 from turning negative.
unsigned char At(std::string_view t, int i) {
  return i >= 0 && i < static_cast<int>(t.size()) ? static_cast<unsigned char>(t[i]) : 0;
}

// Steps back over spacing, then to the start of the run of one class: in "ab  cd" it goes from 6
// to 4 and from 4 to 0.
int WordLeft(std::string_view t, int c) {
  if (c <= 0) return 0;
  --c;
  while (c > 0 && IsSourceSpacing(At(t, c))) --c;
  if (IsSourceWordChar(At(t, c))) {
    while (c > 0 && IsSourceWordChar(At(t, c - 1))) --c;
  } else if (IsSourcePunct(At(t, c))) {
    while (c > 0 && IsSourcePunct(At(t, c - 1))) --c;
  }
  return c;
}

// Skips the run under the caret and then the spacing behind it, so in "ab  cd" it goes from 0 to 4
// and from 4 to 6.
int WordRight(std::string_view t, int c) {
  const int len = static_cast<int>(t.size());
  auto skip = [&](bool (*cls)(unsigned char)) {
    while (c < len && cls(At(t, c))) ++c;
  };
  if (c >= len) return len;
  if (IsSourceWordChar(At(t, c))) skip(IsSourceWordChar);
  else if (IsSourcePunct(At(t, c))) skip(IsSourcePunct);
  skip(IsSourceSpacing);
  return c;
}

// The CR LF pair the caret stands on (at its CR or its LF): the pair's start, or -1.
int LineJointAt(std::string_view t, int c) {
  // In "a", CR, LF, "b" the positions 1 and 2 both give 1, and 0 and 3 give -1. An LF without a CR
  // is no pair.
  if (At(t, c) == '\r' && At(t, c + 1) == '\n') return c;
  if (At(t, c) == '\n' && c > 0 && At(t, c - 1) == '\r') return c - 1;
  return -1;
}

}  // namespace

// ---- Moves

int CSourceView::MovedCaret(unsigned key, bool ctrl, int from, int fromX, int fromY) {
  // Returns the new position and leaves the caret to the caller, though the page keys scroll the
  // view as well. Up, Down and the page keys need fromX and fromY from a current layout; Left and
  // Right use the text alone.
  const std::string_view t = Text();
  const int len = static_cast<int>(t.size());
  // At least 1, so Up and Down still ask for a different y when the line height is zero.
  const int lh = std::max(1, m_nLineHeight);
  switch (key) {
    case plat::VK_LEFT:
      if (ctrl) return WordLeft(t, from);
      if (from <= 0) return from;
      // Passes over a CR so that a line break takes one key press: with "a", CR, LF, "b", Left
      // goes from 3 to 2 and then to 0.
      do --from;
      while (from > 0 && At(t, from) == '\r');
      return from;
    case plat::VK_RIGHT:
      if (ctrl) return WordRight(t, from);
      if (from >= len) return from;
      do ++from;
      while (from < len && At(t, from) == '\r');
      return from;
    case plat::VK_UP: return HitTest(fromX, std::max(0, fromY - lh));
    case plat::VK_DOWN: return HitTest(fromX, fromY + lh);
    case plat::VK_HOME: return ctrl ? HitTest(0, 0) : HitTest(0, fromY);
    case plat::VK_END: return ctrl ? HitTest(kSourceLineEndX, kFarBelow) : HitTest(kSourceLineEndX, fromY);
    case plat::VK_PRIOR:
    case plat::VK_NEXT: {
      const int page = GetPageSize().cy;
      const plat::Point pos = GetScrollPosition();
      const bool down = key == plat::VK_NEXT;
      // The scroll stops at the ends while the caret still moves a full page. With a total height
      // of 1000 and a page of 400 the limit is 600, so Page Down scrolls from 0 to 400 and then to
      // 600.
      const int limit = std::max(0, GetTotalSize().cy - page);
      ScrollToPosition({pos.x, down ? std::min(pos.y + page, limit) : std::max(0, pos.y - page)});
      return HitTest(fromX, down ? fromY + page : std::max(0, fromY - page));
    }
    default: return from;
  }
}

void CSourceView::RepaintAfterMove(bool scroll) {
  ClampSelection();
  if (scroll) {
    LayoutText();
    ScrollCaretIntoView();
  }
  Invalidate(false);
}

void CSourceView::MoveKey(unsigned key, bool ctrl) {
  // Brings m_nCaretX and m_nCaretY up to date, which the vertical moves start from.
  LayoutText();
  const bool word = ctrl && (key == plat::VK_LEFT || key == plat::VK_RIGHT);
  const bool hasSel = m_nSelEnd != -1;
  // Left and Right without Ctrl first collapse a selection to its near end instead of moving: from
  // 10 to 15, Left leaves the caret at 10 and Right at 15.
  if (key == plat::VK_LEFT && !ctrl && hasSel) {
    m_nSelEnd = -1;
    return RepaintAfterMove(false);
  }
  if (!word) m_bStartActive = 0;
  if (key == plat::VK_RIGHT && !ctrl && hasSel) {
    m_nCaret = m_nSelEnd, m_nSelEnd = -1;
    return RepaintAfterMove(true);
  }
  m_nSelEnd = -1;
  m_nCaret = MovedCaret(key, ctrl, m_nCaret, m_nCaretX, m_nCaretY);
  RepaintAfterMove(!word);
}

void CSourceView::ExtendKey(unsigned key, bool ctrl) {
  LayoutText();
  const int c = m_nCaret, s = m_nSelEnd;
  const bool backward = IsBackwardKey(key) || (ctrl && key == plat::VK_LEFT);
  // With no selection the caret is the fixed end. From 10, Shift+Right gives 10 to 11 with the end
  // active, and Shift+Left gives 9 to 10 with the start active.
  if (s == -1) {
    const int moved = MovedCaret(key, ctrl, c, m_nCaretX, m_nCaretY);
    if (backward) m_nCaret = moved, m_nSelEnd = c, m_bStartActive = 1;
    else m_nCaret = c, m_nSelEnd = moved, m_bStartActive = 0;
  } else if (backward && c >= s) {
    // Nothing lies between the two ends, so a backward key drops the selection and the caret
    // stays.
    m_nSelEnd = -1;
  } else if (m_bStartActive) {
    const int moved = MovedCaret(key, ctrl, c, m_nCaretX, m_nCaretY);
    if (backward || key == plat::VK_RIGHT) {
      m_nCaret = moved;
      // Reaching or passing the fixed end leaves nothing selected: from 14 to 15, Shift+Right puts
      // the caret at 15 with no selection.
      m_nSelEnd = moved < s ? s : -1;
    } else if (moved > s) {
      // Moving the start beyond the fixed end turns the selection over: 10 to 15 with a move to 40
      // becomes 15 to 40, and the end is now the active one.
      m_nCaret = s, m_nSelEnd = moved, m_bStartActive = 0;
    } else {
      m_nCaret = moved;
    }
  } else {
    // Here the end moves, so vertical and line moves must start from its pixel position and not
    // from the caret's.
    const bool pixels = MovesByPixels(key) && !ctrl;
    const int end = MovedCaret(key, ctrl, s, pixels ? m_nSelX : m_nCaretX, pixels ? m_nSelY : m_nCaretY);
    if (key == plat::VK_LEFT && !ctrl) {
      m_nSelEnd = std::max(end, c);  // Left never swaps: the end stops at the caret
    } else if (backward && end < c) {
      // A backward move past the caret swaps the roles: 10 to 15 with the end moved to 3 becomes 3
      // to 10, and the start is active from then on.
      m_nCaret = end, m_nSelEnd = c, m_bStartActive = 1;
    } else {
      m_nSelEnd = end;
    }
  }
  ClampSelection();
  Invalidate(false);
}

void CSourceView::OnKeyDown(unsigned key, unsigned, unsigned) {
  const bool shift = plat::IsKeyDown(plat::VK_SHIFT), ctrl = plat::IsKeyDown(plat::VK_CONTROL);
  if (IsMoveKey(key) || key == plat::VK_DELETE || key == plat::VK_BACK) RunDeferredUpdate();
  if (IsMoveKey(key)) {
    if (ctrl && (key == plat::VK_UP || key == plat::VK_DOWN)) return;
    // Moving the caret closes the run of keys that share one undo snapshot, so typing after it is
    // undone separately.
    EndUndoRunOfKeys();
    if (shift) return ExtendKey(key, ctrl);
    return MoveKey(key, ctrl);
  }
  if (key != plat::VK_DELETE && key != plat::VK_BACK) return;
  if (!GetQuorinDoc() || !GetQuorinDoc()->m_pText) return plat::Beep();
  ClampSelection();
  // Backspace and Delete are runs of different kinds. Repeated presses of one share a snapshot for
  // as long as ContinuesUndoRun accepts them.
  RunKeyOfUndoRun(key == plat::VK_BACK ? UndoRun::kBackspace : UndoRun::kDelete, [&] { DeleteKey(key); });
}

void CSourceView::DeleteKey(unsigned key) {
  MarkModified();
  if (m_nSelEnd > m_nCaret) return DeleteSelection(true);
  m_nSelEnd = -1;
  if (key == plat::VK_BACK) {
    // At the start of the text there is nothing before the caret to remove.
    if (m_nCaret == 0) return GeneralUpdate();
    // Backspace becomes a Delete one step to the left. The zeros do no harm, since a Left move
    // reads no pixel position. From 3 in "a", CR, LF, "b" it reaches the LF, and the pair check
    // below then removes both bytes.
    m_nCaret = MovedCaret(plat::VK_LEFT, false, m_nCaret, 0, 0);
  }
  // A line break written as CR LF goes as a whole.
  if (const int joint = LineJointAt(Text(), m_nCaret); joint >= 0) {
    m_nCaret = joint, m_nSelEnd = joint + 2;
    return DeleteSelection(true);
  }
  if (m_nCaret >= static_cast<int>(Text().size())) return GeneralUpdate();
  DeleteCharAtCaret();
}

// ---- Typing

void CSourceView::OnChar(unsigned code, unsigned, unsigned) {
  CQuorinDoc* doc = GetQuorinDoc();
  const bool printable = code >= 32 && code <= 126;
  const bool entity = (code >= 192 && code <= 255) || IsTypedOtherChar(code);
  // Other codes are ignored without a beep; Backspace, for one, also arrives as a character but is
  // handled in OnKeyDown.
  if (!printable && !entity && code != 13) return;
  if (!doc || !doc->m_pText) return plat::Beep();
  // This key waited behind the last one's update: keep waiting while keys
  // are queued, up to four in a row unless the input lags behind.
  if (m_bUpdatePending) {
    ++g_SourceTypingDeferCount;
    if (g_SourceTypingDeferCount >= kMaxDeferredTypingLayouts && plat::InputEventAgeMs() <= kLaggingInputMs)
      RunDeferredUpdate();
  }
  ClampSelection();
  // Kept from before the insertion, which drops the selection, so that the redraw below knows a
  // highlight was showing.
  const bool selectionShown = m_nSelEnd != -1;
  if (code == 13) {
    // No snapshot of its own: a selection is only dropped, never deleted.
    m_nSelEnd = -1;
    InsertChar('\n');
  } else {
    // The snapshot is taken before this code runs, so one Undo takes back the typed text and
    // restores the selection it replaced.
    RunKeyOfUndoRun(UndoRun::kTyping, [&] {
      if (m_nSelEnd > m_nCaret) DeleteSelection(true);
      m_nSelEnd = -1;
      InsertText(printable ? std::string(1, static_cast<char>(code)) : TypedCharText(code));
    });
  }
  // Without a host the update is made now and not left to the timer.
  if (!host()) return GeneralUpdate();
  m_bUpdatePending = true;
  // The key shows at once: the lines it changed are drawn again.
  const plat::Point oldCaret{m_nCaretX, m_nCaretY};
  LayoutText();
  InvalidateLaidOut(oldCaret, selectionShown);
  // The zero-time timer fires once the queued input is handled.
  SetTimer(kDeferredUpdateTimer, 0);
}

void CSourceView::RunDeferredUpdate() {
  // Commands can call this freely: with no update waiting it does nothing.
  if (!m_bUpdatePending) return;
  KillTimer(kDeferredUpdateTimer);
  // Cleared first, so that its value after the update tells whether this update queued lines to
  // paint.
  m_bLinesQueued = false;
  GeneralUpdate();
  // What the update changed shows at once; with nothing changed nothing is painted.
  if (m_bLinesQueued) UpdateWindow();
}

void CSourceView::OnTimer(unsigned id) {
  if (id == kDeferredUpdateTimer) RunDeferredUpdate();
  if (id == kSourceIndexTimer) IndexNextSlice();
}

// ---- Mouse

void CSourceView::OnLButtonDown(unsigned, plat::Point point) {
  RunDeferredUpdate();
  EndUndoRunOfKeys();
  // Capture keeps the move and release messages coming when the pointer leaves the window.
  SetCapture();
  m_bDragging = true;
  const plat::Point p = DeviceToLogical(point);
  m_nSelEnd = -1;
  m_nCaret = HitTest(p.x, p.y);
  // Kept apart from the caret, which moves when the drag goes backward.
  m_nMouseAnchor = m_nCaret;
  ClampSelection();
  Invalidate(false);
}

void CSourceView::OnMouseMove(unsigned, plat::Point point) {
  if (!m_bDragging) return;
  const plat::Point p = DeviceToLogical(point);
  const int r = HitTest(p.x, p.y), a = m_nMouseAnchor;
  // The character under the pointer and the one at the anchor are both included. With the anchor
  // at 10, a drag to 14 selects 10 to 15 and a drag to 6 selects 6 to 11.
  if (r < a) m_nCaret = r, m_nSelEnd = a + 1, m_bStartActive = 1;
  else m_nCaret = a, m_nSelEnd = r + 1;
  ClampSelection();
  Invalidate(false);
}

void CSourceView::OnLButtonUp(unsigned flags, plat::Point point) {
  if (!m_bDragging) return;
  m_bDragging = false;
  ReleaseCapture();
  const plat::Point p = DeviceToLogical(point);
  // Released on the character where it was pressed, the drag counts as a click and selects
  // nothing, even if it went elsewhere in between.
  if (HitTest(p.x, p.y) == m_nMouseAnchor) {
    m_nCaret = m_nMouseAnchor, m_nSelEnd = -1;
    ClampSelection();
    return Invalidate(false);
  }
  // OnMouseMove ignores calls outside a drag, so the flag is set again while the release point is
  // applied.
  m_bDragging = true;
  OnMouseMove(flags, point);
  m_bDragging = false;
}

// Works from the caret that the first click of the pair has set. In "foo bar" with the caret at 5
// it selects 4 to 7; on spacing it selects nothing.
void CSourceView::OnLButtonDblClk(unsigned, plat::Point) {
  const std::string_view t = Text();
  const int len = static_cast<int>(t.size());
  m_nSelEnd = -1;
  bool (*cls)(unsigned char) = nullptr;
  if (IsSourceWordChar(At(t, m_nCaret))) cls = IsSourceWordChar;
  else if (IsSourcePunct(At(t, m_nCaret))) cls = IsSourcePunct;
  if (cls) {
    int start = m_nCaret, end = m_nCaret;
    while (start > 0 && cls(At(t, start - 1))) --start;
    while (end < len && cls(At(t, end))) ++end;
    m_nCaret = start, m_nSelEnd = end;
  }
  ClampSelection();
  Invalidate(false);
}

// ---- Edit commands

void CSourceView::OnEditUndo() {
  RunDeferredUpdate();
  CQuorinDoc* doc = GetQuorinDoc();
  if (!doc || !CanUndo(*doc)) return;
  plat::WaitCursor wait;
  if (!doc->IsModified()) NoteTextSaved(*doc);
  // The present text has to be saved before the restore replaces it, or Redo could not return to
  // it. Below the newest slot this step is skipped.
  if (doc->m_nUndoTop >= kUndoNewest) ::SaveRedoSnapshot(*doc, {m_nCaret, m_nSelEnd, doc->IsModified() ? 1 : 0});
  RestoreUndoSnapshot();
}

void CSourceView::OnEditRedo() {
  RunDeferredUpdate();
  CQuorinDoc* doc = GetQuorinDoc();
  if (!doc || !CanRedo(*doc)) return;
  if (!doc->IsModified()) NoteTextSaved(*doc);
  // RestoreUndoSnapshot restores the slot at the top and then lowers the top by one, so adding two
  // gives a net step of one: from 3 it restores slot 5 and ends at 4.
  doc->m_nUndoTop += 2;
  RestoreUndoSnapshot();
}

void CSourceView::OnEditCopy() {
  ClampSelection();
  if (m_nSelEnd <= m_nCaret) return;
  plat::SetClipboardMarkup(Text().substr(static_cast<size_t>(m_nCaret), static_cast<size_t>(m_nSelEnd - m_nCaret)));
}

void CSourceView::OnEditCut() {
  RunDeferredUpdate();
  ClampSelection();
  if (m_nSelEnd == -1) return;
  const std::string_view t = Text();
  // The clipboard comes first: if it fails, the text stays and no undo step is used.
  if (!plat::SetClipboardMarkup(t.substr(static_cast<size_t>(m_nCaret), static_cast<size_t>(m_nSelEnd - m_nCaret))))
    return;
  PushUndoSnapshot();
  DeleteSelection(true);
}

void CSourceView::OnEditPaste() {
  RunDeferredUpdate();
  CQuorinDoc* doc = GetQuorinDoc();
  if (doc && doc->m_pText)
    if (std::optional<std::string> text = plat::GetClipboardText()) {
      ClampSelection();
      // Taken once there is text to paste and before the selection goes, so one Undo reverses both
      // changes.
      PushUndoSnapshot();
      if (m_nSelEnd > m_nCaret) DeleteSelection(true);
      m_nSelEnd = -1;
      InsertText(PasteTextToPageText(*text));
    }
  GeneralUpdate();
}

void CSourceView::OnUpdateEditUndo(plat::CmdUI& ui) { ui.Enable(GetQuorinDoc() && CanUndo(*GetQuorinDoc())); }
void CSourceView::OnUpdateEditRedo(plat::CmdUI& ui) { ui.Enable(GetQuorinDoc() && CanRedo(*GetQuorinDoc())); }
void CSourceView::OnUpdateEditCopy(plat::CmdUI& ui) { ui.Enable(m_nSelEnd != -1 && m_nCaret < m_nSelEnd); }
void CSourceView::OnUpdateEditCut(plat::CmdUI& ui) { ui.Enable(m_nSelEnd != -1); }
// Paste stays enabled whatever the clipboard holds; OnEditPaste inserts nothing when it gets no
// text.
void CSourceView::OnUpdateEditPaste(plat::CmdUI& ui) { ui.Enable(true); }
