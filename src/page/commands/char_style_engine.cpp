#include "page/commands/char_style_engine.h"

#include <algorithm>
#include <array>
#include <vector>

#include "page/commands/tag_rewrite.h"
#include "page/editing/clipboard_text.h"
#include "page/editing/style_steps.h"
#include "page/editing/tokens.h"

namespace {

bool IsWhite(char c) { return c == ' ' || c == '\r' || c == '\n'; }

int Len(std::string_view s) { return static_cast<int>(s.size()); }

// The styles with fixed texts "<name>" and "</name>" that the removal closes
// and reopens by name; other elements are reopened with their own start tag.
bool IsKnownStyle(int code) {
  switch (code) {
    case 0: case 1: case 2: case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 12: case 14: case 18:
      return true;
    default:
      return false;
  }
}

// Past the next '>' at or after `pos`; -1 when there is none.
int PastNextGt(std::string_view text, int pos) {
  const size_t gt = text.find('>', static_cast<size_t>(std::max(0, pos)));
  return gt == std::string_view::npos ? -1 : static_cast<int>(gt) + 1;
}

// The start tag at `pos` as written, through its '>'.
std::string StartTagAt(std::string_view text, int pos) {
  const int end = PastNextGt(text, pos);
  return std::string(text.substr(static_cast<size_t>(pos), static_cast<size_t>((end < 0 ? Len(text) : end) - pos)));
}

// An element of the stack open at the caret, with the texts that close and
// reopen it.
struct OpenElement {
  int code;
  std::string open, close;
  bool removed;  // the element of the style being removed
};

std::vector<OpenElement> ReadCaretStack(const CommandContext& ctx, int code, std::string_view open,
                                        std::string_view close) {
  const PageRecord& page = ctx.page();
  const std::string_view text = ctx.text();
  std::vector<OpenElement> stack;
  const int depth = std::min({page.m_nCaretInlineDepth, static_cast<int>(page.m_CaretInlineCode.size()),
                              static_cast<int>(page.m_CaretInlinePos.size())});
  for (int k = 0; k < depth; ++k) {
    const int c = page.m_CaretInlineCode[static_cast<size_t>(k)];
    const std::string name(InlineStyleName(c));
    OpenElement el{c, "<" + name + ">", "</" + name + ">", IsKnownStyle(c) && c == code};
    if (el.removed) {
      el.open = open, el.close = close;
    } else if (!IsKnownStyle(c)) {
      const int pos = page.m_CaretInlinePos[static_cast<size_t>(k)];
      if (pos >= 0 && pos < Len(text) && text[static_cast<size_t>(pos)] == '<') el.open = StartTagAt(text, pos);
    }
    stack.push_back(std::move(el));
  }
  return stack;
}

void SelectionAtLeastCaret(PageRecord& page) {
  if (page.m_nSelEnd == -1) page.m_nSelEnd = page.m_nCaret;
}

// Lays the page out with the caret at the selection end and no selection,
// calls `fn`, and puts the caret and the selection end back.
template <class Fn>
void AtSelectionEnd(const CommandContext& ctx, Fn fn) {
  PageRecord& page = ctx.page();
  const int caret = page.m_nCaret, selEnd = page.m_nSelEnd;
  page.m_nCaret = selEnd, page.m_nSelEnd = -1;
  fn();
  page.m_nCaret = caret, page.m_nSelEnd = selEnd;
}

}  // namespace

// Inserts at `pos`; the caret and the selection end stay where they are.
int InsertAt(const CommandContext& ctx, int pos, std::string_view s) {
  int at = pos;
  return InsertText(ctx.edit, s, at) ? Len(s) : 0;
}

// Deletes the tag whose '<' is at `pos` (through its '>'); the caret and the
// selection end stay where they are. Returns the length removed.
int DeleteTagAt(const CommandContext& ctx, int pos) {
  PageRecord& page = ctx.page();
  const int caret = page.m_nCaret, selEnd = page.m_nSelEnd, length = ctx.edit.length();
  page.m_nCaret = pos, page.m_nSelEnd = -1;
  DeleteTagAtCaret(ctx.edit);
  page.m_nCaret = caret, page.m_nSelEnd = selEnd;
  return length - ctx.edit.length();
}

int FindOpenStyleTagBefore(std::string_view text, int pos, int code) {
  int i = std::min(pos, Len(text));
  for (;;) {
    while (i > 0 && IsWhite(text[static_cast<size_t>(i - 1)])) --i;
    if (i <= 0 || text[static_cast<size_t>(i - 1)] != '>') return -1;
    const size_t lt = text.rfind('<', static_cast<size_t>(i - 1));
    if (lt == std::string_view::npos) return -1;
    bool close = false;
    const int c = ClassifyStyleTag(text, static_cast<int>(lt), &close);
    if (c < 0 || close) return -1;
    if (c == code) return static_cast<int>(lt);
    i = static_cast<int>(lt);
  }
}

int FindCloseStyleTagAfter(std::string_view text, int pos, int code) {
  int i = std::max(0, pos);
  for (;;) {
    while (i < Len(text) && IsWhite(text[static_cast<size_t>(i)])) ++i;
    bool close = false;
    const int c = ClassifyStyleTag(text, i, &close);
    if (c < 0 || !close) return -1;
    if (c == code) return i;
    i = PastNextGt(text, i);
    if (i < 0) return -1;
  }
}

int FindStyleBoundary(std::string_view text, int start, int end, int code) {
  int depth = 0, leaving = -1, lastOpen = -1;
  end = std::min(end, Len(text));
  for (int pos = std::max(0, start); pos < end; ++pos) {
    if (text[static_cast<size_t>(pos)] != '<') continue;
    bool close = false;
    const int c = ClassifyStyleTag(text, pos, &close);
    if (c < 0) continue;
    if (code >= 0 && c == code) return pos;
    if (close) {
      if (--depth < 0 && leaving < 0) leaving = pos;
    } else {
      if (depth == 0) lastOpen = pos;
      ++depth;
    }
  }
  if (leaving >= 0) return leaving;
  return lastOpen >= 0 ? lastOpen : end;
}

bool IsSelectionStyleBalanced(std::string_view text, const PageRecord& page) {
  static constexpr std::array<std::string_view, 8> kTableTags = {"<table ", "<table>", "</table ", "</table>",
                                                                 "<td ",    "<td>",    "</td ",    "</td>"};
  if (page.m_nSelEnd == -1) return true;
  const int end = std::min(page.m_nSelEnd, Len(text));
  int count = 0;
  for (int pos = std::max(0, page.m_nCaret); pos < end; ++pos) {
    if (text[static_cast<size_t>(pos)] != '<') continue;
    for (std::string_view t : kTableTags)
      if (TextHasAt(text, pos, t)) return false;
    bool close = false;
    const int c = ClassifyStyleTag(text, pos, &close);
    if (c < 0 || c == style_code::kMarquee) continue;
    count += close ? -1 : 1;
    if (count < 0) return false;
  }
  return count == 0;
}

int CommonStyleFlags(const PageRecord& page) {
  if (page.m_nSelEnd != -1 && page.m_nSelEnd > page.m_nCaret) return page.m_nSelStyleAnd;
  return page.m_nStyleAtCaret;
}

bool UnwrapExactStylePair(const CommandContext& ctx, int code, std::string_view open, std::string_view close) {
  PageRecord& page = ctx.page();
  if (page.m_nCaret == 0) return false;
  SelectionAtLeastCaret(page);
  std::string_view text = ctx.text();
  if (page.m_nSelEnd >= Len(text)) return false;
  const int openAt = FindOpenStyleTagBefore(text, page.m_nCaret, code);
  int closeAt = FindCloseStyleTagAfter(text, page.m_nSelEnd, code);
  if (openAt < 0 || closeAt < 0) return false;
  // "<b" also begins "<br", "<big", "<body": any of them inside declines.
  const std::string_view prefix = open.substr(0, open.empty() ? 0 : open.size() - 1);
  for (int pos = page.m_nCaret; pos < page.m_nSelEnd; ++pos)
    if (TextHasAt(text, pos, prefix)) return false;
  const int removed = DeleteTagAt(ctx, openAt);
  page.m_nCaret -= removed, page.m_nSelEnd -= removed, closeAt -= removed;
  DeleteTagAt(ctx, closeAt);
  (void)close;
  return true;
}

bool WrapBalancedSelection(const CommandContext& ctx, std::string_view open, std::string_view close) {
  PageRecord& page = ctx.page();
  if (!IsSelectionStyleBalanced(ctx.text(), page)) return false;
  const bool noSelection = page.m_nSelEnd == -1 || page.m_nSelEnd <= page.m_nCaret;
  const int caretWasEnd = page.m_nSelEnd;
  page.m_nCaret += InsertAt(ctx, page.m_nCaret, open);
  if (noSelection) {
    InsertAt(ctx, page.m_nCaret, close);
    if (caretWasEnd != -1) page.m_nSelEnd = page.m_nCaret;
  } else {
    page.m_nSelEnd += Len(open);
    InsertAt(ctx, page.m_nSelEnd, close);
  }
  return true;
}

void ApplyInlineStyle(const CommandContext& ctx, int bit, int code, std::string_view open, std::string_view close) {
  PageRecord& page = ctx.page();
  SelectionAtLeastCaret(page);
  int p = page.m_nCaret, e = page.m_nSelEnd, deletedAt = -1;
  bool deletion = false, oldElement = false;
  auto isCodeTag = [&](int pos, bool* isClose) {
    return code >= 0 && ClassifyStyleTag(ctx.text(), pos, isClose) == code;
  };
  if (code >= 0 && (page.m_nStyleAtCaret & bit)) {
    // Inside the style already: its end tag in the selection goes, and the
    // element runs on over the selection.
    for (; p < e; ++p) {
      bool isClose = false;
      if (ctx.text()[static_cast<size_t>(p)] == '<' && isCodeTag(p, &isClose) && isClose) break;
    }
    if (p >= e) return;
    e -= DeleteTagAt(ctx, p);
    deletedAt = p, deletion = true;
  }
  while (p < e) {
    int b = FindStyleBoundary(ctx.text(), p, e, code);
    if (b == p && !(deletion && b == deletedAt)) {
      p = PastNextGt(ctx.text(), p);
      if (p < 0) break;
      continue;
    }
    if (b != p && !deletion) {
      const int n = InsertAt(ctx, p, open);
      if (p == page.m_nCaret) page.m_nCaret += n;
      p += n, e += n, b += n;
    }
    p = b;
    bool isClose = false;
    if (isCodeTag(b, &isClose)) {
      if (isClose && b >= e) break;  // the old element goes on after the selection
      const int n = DeleteTagAt(ctx, b);
      if (b < e) e -= n;
      deletion = true;
      deletedAt = b;
      if (!isClose) oldElement = true;
      continue;
    }
    if (!oldElement) {
      const int n = InsertAt(ctx, b, close);
      if (b < e) e += n;
      p = b + n;
      deletion = false;
    }
    p = PastNextGt(ctx.text(), p);
    if (p < 0) break;
  }
  page.m_nSelEnd = e;
}

void StyleSelectionSteps(const CommandContext& ctx, std::string_view open, std::string_view close) {
  PageRecord& page = ctx.page();
  SelectionAtLeastCaret(page);
  const bool nothingSelected = page.m_nSelEnd == page.m_nCaret;
  OpenStyleAtSelectionStart(ctx.edit, open, close);
  ctx.UpdateAllViews();
  if (nothingSelected) {
    // The end step would take the start tag just written for a tag of an
    // adjacent run and leave the caret past bytes that are no longer there;
    // the element closes right behind the caret instead, so typing takes it.
    InsertAt(ctx, page.m_nCaret, close);
    page.m_nSelEnd = page.m_nCaret;
  } else {
    AtSelectionEnd(ctx, [&] { CloseStyleAtSelectionEnd(ctx.edit, open, close); });
  }
  ctx.UpdateAllViews();
}

void UnstyleSelectionSteps(const CommandContext& ctx, std::string_view open, std::string_view close) {
  SelectionAtLeastCaret(ctx.page());
  CloseStyleAtSelectionStart(ctx.edit, close, open);
  ctx.UpdateAllViews();
  AtSelectionEnd(ctx, [&] { ReopenStyleAtSelectionEnd(ctx.edit, open, close); });
  ctx.UpdateAllViews();
}

void RemoveInlineStyle(const CommandContext& ctx, int bit, int code, std::string_view open, std::string_view close) {
  (void)bit;
  PageRecord& page = ctx.page();
  SelectionAtLeastCaret(page);
  if (IsSelectionStyleBalanced(ctx.text(), page)) {
    ctx.UpdateAllViews();
    const std::vector<OpenElement> stack = ReadCaretStack(ctx, code, open, close);
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
      const OpenElement& el = *it;
      if (el.removed || IsKnownStyle(el.code)) {
        UnstyleSelectionSteps(ctx, el.open, el.close);
        if (el.removed) break;
        // The inner element goes on over the selection.
        page.m_nCaret += InsertAt(ctx, page.m_nCaret, el.open);
        page.m_nSelEnd += Len(el.open);
        ctx.UpdateAllViews();
        InsertAt(ctx, page.m_nSelEnd, el.close);
        ctx.UpdateAllViews();
      } else {
        // Split around the selection, then wrapped around it again.
        page.m_nCaret += InsertAt(ctx, page.m_nCaret, el.close);
        page.m_nSelEnd += Len(el.close);
        InsertAt(ctx, page.m_nSelEnd, el.open);
        ctx.UpdateAllViews();
        InsertAt(ctx, page.m_nCaret, el.open);
        page.m_nSelEnd += Len(el.open);
        page.m_nSelEnd += InsertAt(ctx, page.m_nSelEnd, el.close);
        ctx.UpdateAllViews();
      }
    }
    return;
  }
  ctx.UpdateAllViews();
  const std::vector<OpenElement> stack = ReadCaretStack(ctx, code, open, close);
  int last = static_cast<int>(stack.size());
  bool metRemoved = false;
  // Every element open at the selection start is closed there, innermost
  // first; all but the removed style's open again right behind.
  for (int k = static_cast<int>(stack.size()) - 1; k >= 0; --k) {
    const OpenElement& el = stack[static_cast<size_t>(k)];
    const int n = InsertAt(ctx, page.m_nCaret, el.close);
    page.m_nCaret += n, page.m_nSelEnd += n;
    if (!el.removed) page.m_nSelEnd += InsertAt(ctx, page.m_nCaret, el.open);
    ctx.UpdateAllViews();
    last = k;
    if (el.removed) {
      metRemoved = true;
      break;
    }
  }
  std::vector<OpenElement> atEnd;
  AtSelectionEnd(ctx, [&] {
    ctx.UpdateAllViews();
    atEnd = ReadCaretStack(ctx, code, open, close);
  });
  // Split at the selection end, from the top down to the last one handled.
  for (int k = static_cast<int>(atEnd.size()) - 1; k >= last; --k) {
    const OpenElement& el = atEnd[static_cast<size_t>(k)];
    InsertAt(ctx, page.m_nSelEnd, el.open);
    if (!el.removed) page.m_nSelEnd += InsertAt(ctx, page.m_nSelEnd, el.close);
  }
  if (metRemoved) page.m_nSelEnd += InsertAt(ctx, page.m_nSelEnd, open);
}

void ToggleInlineStyle(const CommandContext& ctx, int bit, int code, std::string_view open, std::string_view close) {
  PageRecord& page = ctx.page();
  EditTransaction tx(ctx);
  SuppressUndo hold(ctx);
  if (!UnwrapExactStylePair(ctx, code, open, close)) {
    if (CommonStyleFlags(page) & bit) RemoveInlineStyle(ctx, bit, code, open, close);
    else if (!WrapBalancedSelection(ctx, open, close)) ApplyInlineStyle(ctx, bit, code, open, close);
  }
  if (page.m_nSelEnd == page.m_nCaret) page.m_nSelEnd = -1;
  ClampSelection(page, ctx.edit.length());
  ctx.UpdateAllViews();
}
