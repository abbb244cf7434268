/*
 * Turns one end of a styled selection into at most one edit of the page text. The four open, close
 * and reopen steps look up the token at the caret, walk over the tags next to it and finish
 * through InsertTagAt or DeleteTokenTag, which shift the caret and selection end. That edit makes
 * both the token arrays and the local text view out of date, so a step returns right after it, and
 * the next step needs a new layout. Finding empty pairs and skipping end tags read the bytes
 * around the caret instead and need no tokens.
 */
#include "page/editing/style_steps.h"

#include <array>
#include <string_view>

#include "page/editing/tokens.h"

namespace {

// The order is free, because InlineNameAt also checks the byte behind the name: in "<big>" the
// entry "b" matches but is followed by 'i', so the search goes on to "big".
constexpr std::array<std::string_view, 22> kInlineNames = {
    "b",   "blink", "i",   "tt",  "strike",  "sub",     "sup", "big",    "small", "cite", "code",
    "dfn", "em",    "kbd", "listing", "marquee", "s", "strong", "u",     "var",  "xmp",  "font"};

// Unlike IsBlankByte, a tab does not count here. Neither does the '\0' that ByteAt gives outside
// the text, which is what ends the walks at the text's edges.
bool IsBlank(char c) { return c == ' ' || c == '\r' || c == '\n'; }

// The inline name whose tag form stands at `pos` (empty: none).
std::string_view InlineNameAt(std::string_view text, int pos, bool& isEnd) {
  // `isEnd` stays unwritten on this path, so callers set it beforehand.
  if (ByteAt(text, pos) != '<') return {};
  isEnd = ByteAt(text, pos + 1) == '/';
  const int nameAt = pos + (isEnd ? 2 : 1);
  for (std::string_view name : kInlineNames) {
    if (!TextHasAt(text, nameAt, name)) continue;
    const char after = ByteAt(text, nameAt + static_cast<int>(name.size()));
    if (after == ' ' || after == '>') return name;
  }
  return {};
}

bool IsInlineStart(std::string_view text, int pos) {
  bool isEnd = false;
  return IsInlineStyleTagAt(text, pos, &isEnd) && !isEnd;
}

bool IsInlineEnd(std::string_view text, int pos) {
  bool isEnd = false;
  return IsInlineStyleTagAt(text, pos, &isEnd) && isEnd;
}

int Start(const PageRecord& page, int k) { return page.m_TokenStart[k]; }
int End(const PageRecord& page, int k) { return page.m_TokenEnd[k]; }

// Inserts `tag` at `pos`; the caret follows when it is at or behind `pos`
// and the selection end moves by the length when set.
void InsertTagAt(const PageEdit& e, std::string_view tag, int pos) {
  PageRecord& page = e.page;
  const int n = static_cast<int>(tag.size());
  // Decided before the insertion, because InsertText advances `pos`.
  const bool caretFollows = page.m_nCaret >= pos;
  if (!InsertText(e, tag, pos)) return;
  if (caretFollows) page.m_nCaret += n;
  if (page.m_nSelEnd != -1) page.m_nSelEnd += n;
}

void InsertAtCaret(const PageEdit& e, std::string_view tag) { InsertTagAt(e, tag, e.page.m_nCaret); }

// Removes the tag's length of bytes at token k's start.
void DeleteTokenTag(const PageEdit& e, int k, std::string_view tag) {
  // The whole tag must be passed, '>' included: exactly its length is removed, and a bare "<b"
  // would also match "<big>".
  PageRecord& page = e.page;
  const int pos = Start(page, k);
  if (!TextHasAt(e.view(), pos, tag)) return;  // stale token: leave the text
  const int n = e.doc.RemoveBytes(pos, static_cast<int>(tag.size()));
  if (page.m_nBodyEnd != -1 && page.m_nBodyEnd > pos) page.m_nBodyEnd -= n;
  // A caret inside the removed tag lands on its start: with a 4-byte tag at 10 and the caret at
  // 12, max(10, 8) gives 10.
  if (page.m_nCaret > pos) page.m_nCaret = std::max(pos, page.m_nCaret - n);
  if (page.m_nSelEnd != -1) page.m_nSelEnd = std::max(pos, page.m_nSelEnd - n);
}

// The token a removing step starts from: the first whose end lies after the
// caret, or whose end is the caret while the byte there is neither '<' nor
// '&', or that starts at the caret.
int TokenForRemoval(const PageRecord& page, std::string_view text, int caret) {
  const int n = TokenCountOf(page);
  for (int k = 0; k < n; ++k) {
    const int end = End(page, k);
    if (end > caret || Start(page, k) == caret) return k;
    const char at = ByteAt(text, end);
    if (end == caret && at != '<' && at != '&') return k;
  }
  return -1;
}

}  // namespace

int ClassifyBlockTag(std::string_view text, int pos, bool* isClose) {
  // The position in this list is the returned code less 100, so the order must stay: "</h3>" has
  // index 2 and gives 102 with `isClose` true.
  static constexpr std::array<std::string_view, 12> kNames = {
      "h1", "h2", "h3", "h4", "h5", "h6", "h7", "address", "blockquote", "center", "div", "pre"};
  if (ByteAt(text, pos) != '<') return -1;
  const bool close = ByteAt(text, pos + 1) == '/';
  if (isClose) *isClose = close;
  const int nameAt = pos + (close ? 2 : 1);
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (!TextHasAt(text, nameAt, kNames[i])) continue;
    const char after = ByteAt(text, nameAt + static_cast<int>(kNames[i].size()));
    if (after == ' ' || after == '>') return 100 + static_cast<int>(i);
  }
  return -1;
}

bool IsInlineStyleTagAt(std::string_view text, int pos, bool* isEnd) {
  bool end = false;
  const bool found = !InlineNameAt(text, pos, end).empty();
  if (isEnd) *isEnd = end;
  return found;
}

// In "<b>x</b>y" with the caret at 8, making y bold finds the "</b>" at 4 and deletes it, so y
// joins the bold run and the caret moves to 4.
void OpenStyleAtSelectionStart(const PageEdit& e, std::string_view startTag, std::string_view endTag) {
  PageRecord& page = e.page;
  const std::string_view text = e.view();
  const int caret = page.m_nCaret;
  int a = TokenAt(page, text, caret, "<&");
  if (a < 0) return InsertAtCaret(e, startTag);
  if (Start(page, a) < caret && caret < End(page, a)) return InsertAtCaret(e, startTag);
  // The walk back begins with the token before the caret and may take `a` to -1; the increment
  // after the loop then makes it the first tag of the run.
  if (Start(page, a) == caret) --a;
  while (a >= 0 && IsInlineStyleTagAt(text, Start(page, a))) --a;
  ++a;
  for (const int n = TokenCountOf(page); a < n; ++a) {
    if (!IsTagToken(page, text, a)) return InsertAtCaret(e, startTag);
    if (TextHasAt(text, Start(page, a), endTag)) return DeleteTokenTag(e, a, endTag);
  }
  InsertAtCaret(e, startTag);
}

// In "<b>x<b>y</b>" with the caret at 4, the second "<b>" is deleted instead of a "</b>" being
// inserted, which leaves "<b>xy</b>". The walk back here passes every kind of tag, not just inline
// ones.
void CloseStyleAtSelectionEnd(const PageEdit& e, std::string_view startTag, std::string_view endTag) {
  PageRecord& page = e.page;
  const std::string_view text = e.view();
  const int caret = page.m_nCaret;
  int a = TokenAt(page, text, caret, "<&");
  if (a < 0) return InsertAtCaret(e, endTag);
  if (Start(page, a) < caret && caret < End(page, a)) return InsertAtCaret(e, endTag);
  if (Start(page, a) == caret) --a;
  while (a >= 0 && IsTagToken(page, text, a)) --a;
  ++a;
  for (const int n = TokenCountOf(page); a < n; ++a) {
    if (!IsTagToken(page, text, a)) return InsertAtCaret(e, endTag);
    if (TextHasAt(text, Start(page, a), startTag)) return DeleteTokenTag(e, a, startTag);
  }
  InsertAtCaret(e, endTag);
}

// With "<b>x<i>y" and the caret at 7, "</b>" goes in at 4, giving "<b>x</b><i>y" with the caret at
// 11, still before y. A start tag of the style directly before the caret is deleted instead.
void CloseStyleAtSelectionStart(const PageEdit& e, std::string_view endTag, std::string_view startTag) {
  PageRecord& page = e.page;
  const std::string_view text = e.view();
  const int caret = page.m_nCaret;
  const int n = TokenCountOf(page);
  int a = TokenForRemoval(page, text, caret);
  if (a < 0) return InsertAtCaret(e, endTag);
  if (Start(page, a) < caret) {
    if (caret < End(page, a)) return InsertAtCaret(e, endTag);
    ++a;
  }
  int runStart = a;
  bool passedEnd = false;
  for (int k = a - 1; k >= 0; --k) {
    const int pos = Start(page, k);
    if (TextHasAt(text, pos, startTag)) return DeleteTokenTag(e, k, startTag);
    if (IsInlineStart(text, pos)) {
      // Start tags in front of an end tag may belong to a pair already closed, so the insertion
      // point is not moved ahead of them.
      if (passedEnd) break;
      runStart = k;
    } else if (IsInlineEnd(text, pos)) {
      passedEnd = true;
    } else {
      break;
    }
  }
  for (int k = runStart; k < n; ++k) {
    const int pos = Start(page, k);
    // The smaller offset keeps the tag from landing behind the caret when no start tag was passed
    // and the next token begins further on.
    if (pos >= caret) return InsertTagAt(e, endTag, std::min(Start(page, runStart), caret));
    if (!IsTagToken(page, text, k)) {
      page.m_nCaret = pos;
      return InsertAtCaret(e, endTag);
    }
    if (TextHasAt(text, pos, startTag)) return DeleteTokenTag(e, k, startTag);
  }
  InsertAtCaret(e, endTag);
}

// If the style's end tag follows the caret with only inline tags between, nothing behind needs the
// style and that end tag is deleted. Otherwise the style starts again for the text behind.
void ReopenStyleAtSelectionEnd(const PageEdit& e, std::string_view startTag, std::string_view endTag) {
  PageRecord& page = e.page;
  const std::string_view text = e.view();
  const int caret = page.m_nCaret;
  const int n = TokenCountOf(page);
  const int a = TokenForRemoval(page, text, caret);
  if (a < 0) return InsertAtCaret(e, startTag);
  if (caret > Start(page, a) && caret <= End(page, a)) return InsertAtCaret(e, startTag);
  int firstStart = -1;
  for (int k = a; k < n; ++k) {
    const int pos = Start(page, k);
    if (TextHasAt(text, pos, endTag)) return DeleteTokenTag(e, k, endTag);
    if (IsInlineStart(text, pos)) {
      if (firstStart < 0) firstStart = k;
    } else if (!IsInlineEnd(text, pos)) {
      break;
    }
  }
  // Placed ahead of the first inline start tag, the reopened style encloses the styles that begin
  // there.
  page.m_nCaret = Start(page, firstStart >= 0 ? firstStart : a);
  InsertAtCaret(e, startTag);
}

int InsertOrCancelTag(const PageEdit& e, std::string_view tag, std::string_view counterpart) {
  PageRecord& page = e.page;
  int inserted = 0;
  // The second call runs only if the first removed nothing, so one counterpart at most is
  // cancelled.
  if (!RemoveTagBeforeCaret(e, counterpart) && !RemoveTagAfterCaret(e, counterpart)) {
    InsertAtCaret(e, tag);
    inserted = 1;
  }
  page.m_bActiveEndIsStart = 0;
  return inserted;
}

namespace {

// The empty inline style pair around `caret`: from its start tag's '<'
// (returned) through its end tag's '>' (`gt`); -1 when there is none.
int FindEmptyStylePair(std::string_view text, int caret, int& gt) {
  int back = caret;
  while (back > 0 && IsBlank(ByteAt(text, back - 1))) --back;
  // With only white space or nothing before the caret, `back` reaches 0 and ByteAt gives '\0', so
  // this also refuses the text's start.
  if (ByteAt(text, back - 1) != '>') return -1;
  int open = back - 1;
  while (open >= 0 && ByteAt(text, open) != '<') --open;
  bool isEnd = false;
  const std::string_view name = open >= 0 ? InlineNameAt(text, open, isEnd) : std::string_view();
  const int block = name.empty() && open >= 0 ? ClassifyBlockTag(text, open, &isEnd) : -1;
  if ((name.empty() && block < 0) || isEnd) return -1;
  // Forward from the caret: a selection that holds anything but white
  // space stops the walk, so selected text is never removed.
  int fwd = caret;
  while (fwd < static_cast<int>(text.size()) && IsBlank(ByteAt(text, fwd))) ++fwd;
  bool closeIsEnd = false;
  // Both tags must be of the same element, inline name or block code. In "a<b> </b>c" with the
  // caret at 4, `open` is 1 and `gt` is 8.
  if (name.empty() ? ClassifyBlockTag(text, fwd, &closeIsEnd) != block : InlineNameAt(text, fwd, closeIsEnd) != name)
    return -1;
  if (!closeIsEnd) return -1;
  gt = fwd;
  while (gt < static_cast<int>(text.size()) && ByteAt(text, gt) != '>') ++gt;
  return open;
}

}  // namespace

bool HasEmptyStylePair(std::string_view text, const PageRecord& page) {
  int gt = 0;
  return FindEmptyStylePair(text, page.m_nCaret, gt) >= 0;
}

int RemoveEmptyStyleTags(const PageEdit& e) {
  PageRecord& page = e.page;
  int removed = 0;
  // Removing a pair can leave the one around it empty, so the search repeats on a new view:
  // "<b><i></i></b>" with the caret at 6 loses the inner pair, then the outer.
  for (int gt = 0, open; (open = FindEmptyStylePair(e.view(), page.m_nCaret, gt)) >= 0;) {
    const int count = e.doc.RemoveBytes(open, gt + 1 - open);
    if (page.m_nBodyEnd != -1 && page.m_nBodyEnd > open) page.m_nBodyEnd = std::max(open, page.m_nBodyEnd - count);
    page.m_nCaret = open;
    page.m_nSelEnd = -1;
    removed = 1;
  }
  // Runs even when nothing was removed, so a selection of no length becomes none.
  if (page.m_nSelEnd == page.m_nCaret) page.m_nSelEnd = -1;
  return removed;
}

int SkipClosingStyleTags(std::string_view text, PageRecord& page) {
  if (page.m_nSelEnd != -1 && page.m_nSelEnd != page.m_nCaret) return 0;
  int moved = 0;
  for (;;) {
    // White space is passed on a local offset; the caret stays put unless an end tag follows it.
    int p = page.m_nCaret;
    while (IsBlank(ByteAt(text, p))) ++p;
    if (!IsInlineEnd(text, p)) break;
    while (p < static_cast<int>(text.size()) && text[static_cast<size_t>(p)] != '>') ++p;
    // The limit holds the caret at the text's end when the tag has no '>'.
    page.m_nCaret = std::min(p + 1, static_cast<int>(text.size()));
    moved = 1;
  }
  if (page.m_nSelEnd == page.m_nCaret) page.m_nSelEnd = -1;
  return moved;
}
