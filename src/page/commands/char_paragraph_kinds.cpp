/*
 * Turns a paragraph or a selection into preformatted or address text, and adds or takes away a
 * blockquote level, by writing start and end tags at its two ends. With a selection, tags of the
 * same element inside it are removed first, then the start is edited, then the end. The end
 * position is registered with the TextSplicer so that it follows the first edit, and the caret is
 * worked out back from it. Without a selection, the kinds go to SetBlockKindOnParagraph, while
 * blockquotes find the paragraph through SelectParagraph. A step that fails marks the transaction
 * as failed and returns false before the views are updated.
 */
#include "page/commands/char_paragraph_kinds.h"

#include "page/commands/char_style_engine.h"
#include "page/commands/headings.h"
#include "page/commands/paragraph_engine.h"
#include "page/editing/style_steps.h"
#include "page/editing/tokens.h"

namespace {

// `flag` is the bit tested in the style masks of the page record; `open` and `close` are the exact
// texts written.
struct KindTexts {
  const char* open;
  const char* close;
  int flag;
};

KindTexts TextsOf(ParagraphKind kind) {
  return kind == ParagraphKind::kPreformatted ? KindTexts{"<pre>", "</pre>", kStylePre}
                                              : KindTexts{"<address>", "</address>", kStyleAddress};
}

// An end of -1 means no selection, and an end at or before the caret counts as none too.
bool HasSelection(const PageRecord& page) { return page.m_nSelEnd != -1 && page.m_nSelEnd > page.m_nCaret; }

// `close` at `pos` (or its counterpart cancelled), a line break behind it when inserted.
void CloseAt(TextSplicer& sp, int pos, const std::string& close, const std::string& open) {
  if (sp.InsertOrCancel(pos, close, open)) sp.LineBreakAfter(pos);
}

// A line break before `pos`, then `open` (or its counterpart cancelled).
void OpenAt(TextSplicer& sp, int pos, const std::string& open, const std::string& close) {
  sp.LineBreakBefore(pos);
  sp.InsertOrCancel(pos, open, close);
}

// The selection's ends: which of them stand in the kind decides the tags.
bool KindOverSelection(const CommandContext& ctx, const KindTexts& k) {
  PageRecord& page = ctx.page();
  // These three are read before the tags inside are removed, so they describe the selection as it
  // was. `whole` means that the kind covers all of it, and the command then takes the kind away.
  const bool whole = (CommonStyleFlags(page) & k.flag) != 0;
  const bool caretIn = (page.m_nStyleAtCaret & k.flag) != 0, endIn = (page.m_nStyleAtSelEnd & k.flag) != 0;
  RemoveTagsInSelection(ctx.edit, k.open, k.close);
  TextSplicer sp(ctx.edit);
  int start = page.m_nCaret, end = page.m_nSelEnd;
  // The edits that follow touch just the two ends, so this length stays true and gives the caret
  // back later.
  const int length = end - start;
  sp.Keep(&end);
  // The start side first; the selection then ends where `end` stands.
  if (whole) CloseAt(sp, start, k.close, k.open);
  else if (!caretIn) OpenAt(sp, start, k.open, k.close);
  else if (!endIn) sp.LineBreakBefore(start);
  // Taken before the end is edited, so the tag written there stays outside the selection.
  const int selEnd = end;
  // With b selected in <pre>abc</pre>, the start gets </pre> and the end <pre>, which leaves a and
  // c preformatted. If the selection starts inside the kind and ends outside it, the start gets no
  // tag and the element runs on to a new end tag here.
  if (whole && endIn) OpenAt(sp, end, k.open, k.close);
  else if (!whole && !endIn) CloseAt(sp, end, k.close, k.open);
  page.m_nSelEnd = selEnd;
  // With a selection from 10 to 15 and 9 characters put in at the start, the end stands at 24 and
  // the caret at 19.
  page.m_nCaret = selEnd - length;
  return sp.ok();
}

// The blockquote pair: `first` at the paragraph's (selection's) start,
// `second` at its end. Indenting puts a line break before the first and
// after the second; unindenting after the first and before the second.
bool QuoteEdit(const CommandContext& ctx, bool indent) {
  const std::string open = "<blockquote>", close = "</blockquote>";
  // Unindenting writes the pair the other way round: the end tag in front closes the surrounding
  // quote and the start tag behind opens it again for the text that follows.
  const std::string& first = indent ? open : close;
  const std::string& second = indent ? close : open;
  PageRecord& page = ctx.page();
  EditTransaction tx(ctx);
  bool ok = true;
  if (HasSelection(page)) {
    RemoveTagsInSelection(ctx.edit, open, close);
    TextSplicer sp(ctx.edit);
    int start = page.m_nCaret, end = page.m_nSelEnd;
    const int length = end - start;
    sp.Keep(&end);
    if (indent) OpenAt(sp, start, first, second);
    else CloseAt(sp, start, first, second);
    const int selEnd = end;
    if (indent) CloseAt(sp, end, second, first);
    else OpenAt(sp, end, second, first);
    page.m_nSelEnd = selEnd;
    page.m_nCaret = selEnd - length;
    ok = sp.ok();
  } else {
    // SelectParagraph puts the paragraph's bounds into the page's caret and selection end, so the
    // real caret is saved here and put back at the end.
    int caret = page.m_nCaret;
    ok = SelectParagraph(ctx.text(), page);
    if (ok) {
      int start = page.m_nCaret, end = page.m_nSelEnd;
      TextSplicer sp(ctx.edit);
      sp.Keep(&caret);
      sp.Keep(&end);
      const std::string_view text = ctx.text();
      // A paragraph of nothing but spaces and line breaks counts as empty.
      const bool empty = start == end || text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start))
                                                 .find_first_not_of(" \r\n") == std::string_view::npos;
      if (empty) {
        int pos = caret;
        if (indent) sp.LineBreakBefore(pos);
        sp.Insert(pos, first);
        // Taken between the two inserts, so the caret ends up between the tags and typing goes
        // inside them.
        caret = pos;
        sp.Insert(pos, second, false);
        if (indent) sp.LineBreakAfter(pos);
      } else {
        int pos = start;
        // A paragraph that begins with a tag, such as <p>, keeps that tag in front and the edit
        // goes behind its '>'. </body is excepted, since the edit would otherwise land after the
        // end of the body.
        if (ByteAt(text, start) == '<' && !TextHasAt(text, start, "</body")) {
          const size_t gt = text.find('>', static_cast<size_t>(start));
          if (gt != std::string_view::npos) pos = static_cast<int>(gt) + 1;
        }
        if (indent) OpenAt(sp, pos, first, second);
        else CloseAt(sp, pos, first, second);
        if (indent) CloseAt(sp, end, second, first);
        else OpenAt(sp, end, second, first);
      }
      page.m_nCaret = caret;
      // Drops the selection that SelectParagraph made.
      page.m_nSelEnd = -1;
      ok = sp.ok();
    }
  }
  // Reached both when no paragraph was found and when the splicer refused an edit.
  if (!ok) {
    tx.Fail();
    return false;
  }
  ctx.UpdateAllViews();
  return true;
}

}  // namespace

bool SetParagraphKind(const CommandContext& ctx, ParagraphKind kind) {
  PageRecord& page = ctx.page();
  const KindTexts k = TextsOf(kind);
  const bool selection = HasSelection(page);
  // Returns before a transaction is opened, as there is nothing to change.
  if (!selection && (page.m_nStyleAtCaret & k.flag)) return false;
  EditTransaction tx(ctx);
  const bool ok = selection ? KindOverSelection(ctx, k) : SetBlockKindOnParagraph(ctx, {k.open, k.close, false});
  if (!ok) {
    tx.Fail();
    return false;
  }
  ctx.UpdateAllViews();
  return true;
}

bool Blockquote(const CommandContext& ctx) { return QuoteEdit(ctx, true); }
bool RemoveBlockquote(const CommandContext& ctx) { return QuoteEdit(ctx, false); }
