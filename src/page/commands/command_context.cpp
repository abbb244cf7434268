/*
 * Makes several text edits one undo step or none, and keeps positions valid while text is spliced
 * around them. EditTransaction copies the text and positions when it is built, so it has to exist
 * before the first edit; Fail writes that copy back. TextSplicer measures how much each edit grew
 * or shrank the text and moves its kept positions by that. A refused step doesn't stop the later
 * ones, so callers ask ok() at the end.
 */
#include "page/commands/command_context.h"

#include <algorithm>

#include "page/editing/style_steps.h"

PageCommandServices& GetPageCommandServices() {
  static PageCommandServices services;
  return services;
}

EditTransaction::EditTransaction(const CommandContext& ctx)
    : ctx_(ctx),
      text_(ctx.edit.view()),
      caret_(ctx.page().m_nCaret),
      selEnd_(ctx.page().m_nSelEnd),
      bodyEnd_(ctx.page().m_nBodyEnd),
      generation_(ctx.edit.doc.m_nTextGeneration),
      modified_(ctx.wasModified) {
  // Inside another command no snapshot is pushed, but the copies above are already made, so Fail
  // still restores the text and leaves the outer command's snapshot alone.
  if (ctx.suppressUndo && *ctx.suppressUndo) return;
  SaveUndoSnapshot(ctx.edit.doc, UndoSelection{caret_, selEnd_, ctx.wasModified ? 1 : 0}, pushedOut_);
  snapshot_ = true;
}

void EditTransaction::Fail() {
  if (failed_) return;
  failed_ = true;
  PageDocumentState& doc = ctx_.edit.doc;
  doc.ReplaceText(text_);
  // Set after ReplaceText, so the generation ends at the saved value whatever the replacement did
  // to it.
  doc.m_nTextGeneration = generation_;
  PageRecord& page = ctx_.page();
  page.m_nCaret = caret_;
  page.m_nSelEnd = selEnd_;
  page.m_nBodyEnd = bodyEnd_;
  if (snapshot_) TakeBackUndoSnapshot(doc, pushedOut_);
  snapshot_ = false;
  if (ctx_.setModified) ctx_.setModified(modified_);
}

// Positions inside deleted text collapse onto its start: removing 4 characters at 10 takes 12 to
// 10 and 20 to 16.
void TextSplicer::Shift(int pos, int delta, bool ties) {
  for (int* p : kept_) {
    if (delta > 0) {
      if (*p > pos || (ties && *p == pos)) *p += delta;
    } else if (*p > pos) {
      *p = std::max(pos, *p + delta);
    }
  }
}

void TextSplicer::Insert(int& pos, std::string_view s, bool before) {
  const int at = pos;
  int behind = at;
  if (!InsertText(e_, s, behind)) {
    ok_ = false;
    return;
  }
  Shift(at, static_cast<int>(s.size()), before);
  pos = behind;  // `pos` may be a kept position itself
}

void TextSplicer::LineBreakBefore(int& pos) {
  PageRecord& page = e_.page;
  const int caret = page.m_nCaret, selEnd = page.m_nSelEnd, length = e_.length();
  // The primitive works at the page's caret, so the caret is lent to it with no selection and put
  // back afterwards.
  page.m_nCaret = pos;
  page.m_nSelEnd = -1;
  if (!EnsureLineBreakBefore(e_)) ok_ = false;
  const int added = e_.length() - length;
  pos = page.m_nCaret;
  page.m_nCaret = caret, page.m_nSelEnd = selEnd;
  if (added) Shift(pos - added, added, true);
}

void TextSplicer::LineBreakAfter(int& pos) {
  PageRecord& page = e_.page;
  const int caret = page.m_nCaret, selEnd = page.m_nSelEnd, length = e_.length();
  page.m_nCaret = pos;
  page.m_nSelEnd = -1;
  if (!EnsureLineBreakAfter(e_)) ok_ = false;
  const int added = e_.length() - length;
  page.m_nCaret = caret, page.m_nSelEnd = selEnd;
  if (added) Shift(pos, added, false);
}

int TextSplicer::RemoveTag(int pos) {
  PageRecord& page = e_.page;
  const int caret = page.m_nCaret, selEnd = page.m_nSelEnd, length = e_.length();
  page.m_nCaret = pos;
  page.m_nSelEnd = -1;
  if (!DeleteTagAtCaret(e_)) ok_ = false;
  const int removed = length - e_.length();
  page.m_nCaret = caret, page.m_nSelEnd = selEnd;
  if (removed) Shift(pos, -removed, false);
  return removed;
}

int TextSplicer::InsertOrCancel(int& pos, std::string_view tag, std::string_view counterpart) {
  PageRecord& page = e_.page;
  const int caret = page.m_nCaret, selEnd = page.m_nSelEnd, length = e_.length();
  page.m_nCaret = pos;
  page.m_nSelEnd = -1;
  const int inserted = InsertOrCancelTag(e_, tag, counterpart);
  const int delta = e_.length() - length;
  const int after = page.m_nCaret;
  page.m_nCaret = caret, page.m_nSelEnd = selEnd;
  // Inserted: behind the tag. Cancelled before the position: where it stood.
  if (inserted) Shift(pos, delta, true);
  else Shift(after != pos ? after : pos, delta, false);
  if (inserted || after != pos) pos = after;
  return inserted;
}

void TextSplicer::Replace(int pos, std::string_view oldText, std::string_view newText) {
  PageRecord& page = e_.page;
  const int caret = page.m_nCaret, selEnd = page.m_nSelEnd;
  if (!ReplaceTextAt(e_, oldText, newText, pos)) {
    ok_ = false;
    return;
  }
  page.m_nCaret = caret, page.m_nSelEnd = selEnd;
  const int delta = static_cast<int>(newText.size()) - static_cast<int>(oldText.size());
  // Shifting starts behind the shorter text: 8 characters at 20 replaced by 5 take 30 to 27, and
  // 26 to 25.
  if (delta) Shift(pos + static_cast<int>(std::min(oldText.size(), newText.size())), delta, false);
}

// Needs a selection whose end is not before the caret. With 10 to 15 selected, a new CR LF and a
// 3-character `open` move `end` to 20, and the caret becomes 20 - 5 = 15.
bool WrapSelection(const CommandContext& ctx, const std::string& open, const std::string& close, bool breakAfterOpen) {
  PageRecord& page = ctx.page();
  const int length = page.m_nSelEnd - page.m_nCaret;
  TextSplicer sp(ctx.edit);
  int end = page.m_nSelEnd;
  sp.Keep(&end);
  int pos = page.m_nCaret;
  sp.LineBreakBefore(pos);
  sp.Insert(pos, open);
  if (breakAfterOpen) sp.LineBreakAfter(pos);
  sp.Insert(end, close, false);
  // Insert left `end` behind `close`, although it is a kept position, so the tag's length comes
  // off again.
  end -= static_cast<int>(close.size());
  page.m_nSelEnd = end;
  page.m_nCaret = end - length;
  return sp.ok();
}
