#include "page/editing/typing.h"

#include <optional>

#include "page/editing/clipboard_text.h"
#include "page/editing/deletion.h"
#include "page/editing/primitives.h"
#include "page/editing/style_steps.h"
#include "page/editing/tokens.h"
#include "page/engine/ascii_text.h"
#include "page/engine/entities.h"
#include "page/engine/element_chain.h"
#include "page/engine/text_journal.h"

int g_TypingDeferCount = 0;

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\r' || c == '\n'; }

bool BytesAt(std::string_view text, int p, std::string_view s) {
  return p >= 0 && static_cast<size_t>(p) + s.size() <= text.size() && text.substr(static_cast<size_t>(p), s.size()) == s;
}

void Insert(const PageEdit& e, std::string_view s) { InsertText(e, s, e.page.m_nCaret); }

// Enter and Ctrl+Enter in a definition list on an empty last item: the item
// goes and the caret leaves the list.
void LeaveDefinitionList(const PageEdit& e) {
  e.page.m_nCaret -= 4;
  if (DeleteTagAtCaret(e)) e.MarkModified(), e.page.m_nCaret += 5;
  else e.page.m_nCaret += 4;
}

const char* DefinitionItemTag(const PageRecord& page) { return page.m_bCaretInDd ? "<dt>" : "<dd>"; }

// At the end tag of a link ("</a>", any case).
bool IsAtLinkEnd(std::string_view text, int p) {
  return BytesAt(text, p, "</") && (ByteAt(text, p + 2) | 0x20) == 'a' && ByteAt(text, p + 3) == '>';
}

// Where a paragraph started after the block whose end tag begins at `end`
// goes: behind that tag and the blanks after it, so before whatever comes
// next (a table, a list, the body's end) and never into it.
int ParagraphPlaceAfter(std::string_view text, int end) {
  const size_t gt = text.find('>', static_cast<size_t>(end));
  int p = gt == std::string_view::npos ? static_cast<int>(text.size()) : static_cast<int>(gt) + 1;
  while (IsBlank(ByteAt(text, p))) ++p;
  return p;
}

TypedOutcome TypeEnter(const PageEdit& e, const TypingHooks& hooks) {
  PageRecord& page = e.page;
  const std::string_view text = e.view();
  // Enter at the end of a link's text (where the caret stands after
  // Insert > Link) starts the paragraph or item after the link: the link
  // does not run on into the new block.
  if (!page.m_bCaretInTextarea && !page.m_bCaretInSelect && IsAtLinkEnd(text, page.m_nCaret)) page.m_nCaret += 4;
  const int caret = page.m_nCaret;
  TypedOutcome out{true, false};
  if (page.m_bCaretInTextarea) {
    hooks.saveUndo();
    InsertCharAtCaret(e, '\n');
  } else if (page.m_bCaretInSelect) {
    hooks.saveUndo();
    EnsureLineBreakBefore(e), EnsureLineBreakAfter(e);
    Insert(e, "<option>");
  } else if ((page.m_bCaretInOrderedList || page.m_bCaretInBulletList) && IsInEmptyListItem(text, caret)) {
    hooks.saveUndo();
    int li = caret;
    while (li > 0 && IsBlank(text[static_cast<size_t>(li - 1)])) --li;
    page.m_nCaret = li - 4;
    if (!DeleteTagAtCaret(e)) {
      page.m_nCaret = caret;
      return {};
    }
    e.MarkModified();
    const std::string_view after = e.view();
    int gt = page.m_nCaret;
    while (gt < e.length() && after[static_cast<size_t>(gt)] != '>') ++gt;
    page.m_nCaret = std::min(gt + 1, e.length());
    hooks.relayoutNow();
    out.pending = false;
    if (page.m_bCaretInListItem) {
      EnsureLineBreakBefore(e);
      Insert(e, "<li>");
      out.pending = true;
    }
  } else if (page.m_bCaretInListItem && IsListNearerThanTable(page)) {
    hooks.saveUndo();
    EnsureLineBreakBefore(e);
    Insert(e, "<li>");
  } else if (page.m_bCaretInDl && IsAfterParagraphTag(text, caret)) {
    hooks.saveUndo();
    EnsureLineBreakBefore(e);
    Insert(e, DefinitionItemTag(page));
  } else if (page.m_bCaretInDl && IsInEmptyDefinitionItem(text, caret)) {
    hooks.saveUndo();
    LeaveDefinitionList(e);
  } else if (const int blockEnd = BlockEndAfterBlanks(text, caret); blockEnd >= 0) {
    // The new paragraph starts after the heading or marquee, not inside it.
    hooks.saveUndo();
    page.m_nCaret = ParagraphPlaceAfter(text, blockEnd);
    EnsureLineBreakBefore(e), EnsureLineBreakAfter(e);
    Insert(e, "<p>");
  } else {
    hooks.saveUndo();
    EnsureLineBreakBefore(e), EnsureLineBreakAfter(e);
    Insert(e, "<p>");
    page.m_bScrollToCaret = 1;
  }
  return out;
}

TypedOutcome TypeLineFeed(const PageEdit& e, const TypingHooks& hooks) {
  PageRecord& page = e.page;
  const std::string_view text = e.view();
  const int caret = page.m_nCaret;
  hooks.saveUndo();
  if (page.m_bCaretInDl && IsAfterBreakTag(text, caret)) {
    page.m_nCaret -= 4;
    if (DeleteTagAtCaret(e)) {
      e.MarkModified();
      EnsureLineBreakBefore(e);
      Insert(e, DefinitionItemTag(page));
    } else {
      page.m_nCaret = caret;
    }
  } else if (page.m_bCaretInDl && IsInEmptyDefinitionItem(text, caret)) {
    LeaveDefinitionList(e);
  } else {
    EnsureLineBreakBefore(e), EnsureLineBreakAfter(e);
    Insert(e, "<br>");
    page.m_bScrollToCaret = 1;
  }
  return {true, false};
}

}  // namespace

bool StartMissingCaret(PageRecord& page) {
  if (page.m_nCaret >= 0) return false;
  // At the text's start, where the layout takes a caret in front of the
  // body to: behind the body's start tag (its layout then goes on from
  // there, as that of a click does).
  page.m_nCaret = CaretStartPlace(page);
  page.m_nSelEnd = -1;
  return true;
}

int CaretStartPlace(const PageRecord& page) { return page.m_nBodyStartGt >= 0 ? page.m_nBodyStartGt + 1 : 0; }

bool KeepTypingLayoutDeferred(unsigned ageMs) {
  ++g_TypingDeferCount;
  return g_TypingDeferCount < kMaxDeferredTypingLayouts || ageMs > kLaggingInputMs;
}

std::string TypedCharText(unsigned code) {
  switch (code) {
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '&': return "&amp;";
    case '"': return "&quot;";
    default: break;
  }
  if (code >= 32 && code <= 126) return std::string(1, static_cast<char>(code));
  if (code >= 192 && code <= 255) return std::string(ImportEntityForByte(static_cast<unsigned char>(code)));
  if (IsTypedOtherChar(code)) {
    std::string entity;
    AppendCharacterEntity(entity, code);
    return entity;
  }
  return {};
}

bool IsTypedOtherChar(unsigned code) {
  return (code >= 160 && code < 192) || (code > 255 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF));
}

bool IsAtHeadingEnd(std::string_view text, int p) {
  return BytesAt(text, p, "</h") && ByteAt(text, p + 3) >= '1' && ByteAt(text, p + 3) <= '6';
}

int BlockEndAfterBlanks(std::string_view text, int p) {
  if (p < 0) return -1;
  int marqueeEnd = -1;
  for (;;) {
    while (IsBlank(ByteAt(text, p))) ++p;
    bool close = false;
    const int code = ClassifyStyleTag(text, p, &close);
    if (code < 0 || !close) break;
    // A marquee is a block of its own: a heading around it ends further on.
    if (InlineStyleName(code) == "marquee") marqueeEnd = p;
    const size_t gt = text.find('>', static_cast<size_t>(p));
    if (gt == std::string_view::npos) return marqueeEnd;
    p = static_cast<int>(gt) + 1;
  }
  return IsAtHeadingEnd(text, p) ? p : marqueeEnd;
}

bool IsAfterParagraphTag(std::string_view text, int p) { return p > 2 && BytesAt(text, p - 3, "<p>"); }

bool IsAfterBreakTag(std::string_view text, int p) { return p > 3 && BytesAt(text, p - 4, "<br>"); }

bool IsInEmptyDefinitionItem(std::string_view text, int p) {
  return p > 3 && (BytesAt(text, p - 4, "<dt>") || BytesAt(text, p - 4, "<dd>")) && BytesAt(text, p, "</dl>");
}

bool IsInEmptyListItem(std::string_view text, int p) {
  if (p <= 3) return false;
  int back = p, fwd = p;
  while (back > 0 && IsBlank(ByteAt(text, back - 1))) --back;
  while (IsBlank(ByteAt(text, fwd))) ++fwd;
  return back >= 4 && BytesAt(text, back - 4, "<li>") && (BytesAt(text, fwd, "</ul>") || BytesAt(text, fwd, "</ol>"));
}

bool IsListNearerThanTable(const PageRecord& page) {
  for (int i = page.m_nElementChainDepth - 1; i >= 0; --i) {
    const int kind = ElementChainAt(page, i).kind;
    if (kind == kElementOrderedList || kind == kElementBulletList) return true;
    if (kind == kElementTable) return false;
  }
  return true;
}

bool IsTypedText(unsigned code) {
  return (code >= 32 && code <= 126) || (code >= 192 && code <= 255) || IsTypedOtherChar(code);
}

bool TypeCharActsOn(unsigned code) { return IsTypedText(code) || code == 13 || code == 10 || code == 27; }

TypedOutcome TypeChar(const PageEdit& e, unsigned code, const TypingHooks& hooks) {
  PageRecord& page = e.page;
  if ((code >= 32 && code <= 126) || IsTypedOtherChar(code)) {
    hooks.saveUndo();
    if (page.m_nSelEnd != -1) {
      DeleteSelectionKeepTags(e);
      // The selection took a noframes tag whose bound typing keeps to (an
      // emptied pair goes whole): the layout finds the bounds again before
      // the letter goes in, as it would before the next letter.
      if (!TypingBoundsOnTheirTags(e.view(), page)) hooks.relayoutNow();
    }
    const std::string s = TypedCharText(code);
    if (s.size() == 1) InsertCharAtCaret(e, s[0]);
    else Insert(e, s);
    // The letter made a tag of a '<' and a '>' around the caret (a selection
    // that began inside a tag took its name): the layout moves the caret to
    // the tag's start before the next letter, whenever that layout runs.
    if (IsInsideTag(e.view(), page.m_nCaret)) hooks.relayoutNow();
    return {true, false};
  }
  if (code >= 192 && code <= 255) {
    hooks.saveUndo();
    const std::string s = TypedCharText(code);
    const int before = e.length();
    Insert(e, s);
    // The selection stays on the text it covered.
    if (page.m_nSelEnd != -1) page.m_nSelEnd += e.length() - before;
    return {true, false};
  }
  if (code == 13 || code == 10) {
    // Enter keeps a selection, on the text it covered: the break goes in
    // at the caret, in front of the selection's end, which moves with the
    // bytes the break put in or took out before it.
    const int selEnd = page.m_nSelEnd;
    const long long version = e.doc.Journal().Version();
    const TypedOutcome out = code == 13 ? TypeEnter(e, hooks) : TypeLineFeed(e, hooks);
    const std::optional<TextChangeRange> change = e.doc.Journal().ChangeSince(version);
    if (selEnd != -1 && page.m_nSelEnd != -1 && change && selEnd >= change->oldEnd)
      page.m_nSelEnd = selEnd + change->newEnd - change->oldEnd;
    return out;
  }
  if (code == 27) {
    hooks.saveUndo();
    // Removing the pair changes the page: the document is modified.
    if (RemoveEmptyStyleTags(e)) {
      e.MarkModified();
      return {true, false};
    }
    return {false, SkipClosingStyleTags(e.view(), page) != 0};
  }
  return {};
}
