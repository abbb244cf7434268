/*
 * Turns the paragraph around the caret, or the selection, into a heading, another block kind or
 * normal text by splicing tags into the page's text, and rewrites a heading from its dialog. The
 * kind already there comes from values the last layout left in the page record. It is closed
 * before the changed piece and reopened after it, and a tag that meets its own counterpart cancels
 * it, so no empty pair is left. The commands run in one EditTransaction, fail it when a step is
 * refused and update the views last; SetBlockKindOnParagraph opens none and relies on its
 * caller's.
 */
#include "page/commands/headings.h"

#include <algorithm>

#include "page/commands/paragraph_engine.h"
#include "page/commands/tag_rewrite.h"
#include "page/dialogs/paragraph_dialogs.h"
#include "page/editing/style_steps.h"
#include "page/editing/tokens.h"
#include "page/view/font_cache.h"

namespace {

// Wants a lower-case name without the slash, which is why scanned tags that may be end tags are
// tested through bare(). "hr" and "h7" fail the digit test.
bool IsHeadingName(const std::string& name) {
  return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
}

std::string HeadingTag(int level, bool closing) {
  return std::string(closing ? "</h" : "<h") + static_cast<char>('0' + level) + ">";
}

// After the tag at `pos`.
int TagEnd(std::string_view text, int pos) {
  const size_t gt = text.find('>', static_cast<size_t>(pos));
  return gt == std::string_view::npos ? static_cast<int>(text.size()) : static_cast<int>(gt) + 1;
}

bool IsEmptyParagraph(const PageRecord& page, std::string_view text, int start, int end) {
  // A range without tokens counts as empty, and so does one holding just its own opening block tag
  // and blanks.
  const int n = TokenCountOf(page);
  for (int k = 0; k < n; ++k) {
    const int s = page.m_TokenStart[k];
    if (s < start || s >= end) continue;
    if (s == start && IsBlockTagAt(text, s)) continue;
    if (!IsBlankToken(page, text, k)) return false;
  }
  return true;
}

// The start side of a block of `kind` made from the paragraph [start, end).
void OpenBlockKind(TextSplicer& sp, int start, const BlockKindTags& kind, const BlockFormatAtCaret& old) {
  // `text` views the text as it was before the first splice, so every read of it here comes before
  // an edit.
  std::string_view text = sp.edit().view();
  const std::string& open = kind.open;
  const std::string& close = kind.close;
  ScannedTag first;
  int pos = start;
  if (!ScanTagAtPos(text, start, first)) {
    sp.LineBreakBefore(pos);
    sp.InsertOrCancel(pos, open, close);
    return;
  }
  const std::string& name = first.name;
  if (name == "p") {
    sp.RemoveTag(pos);
    std::string tag = open;
    if (kind.keepParagraphAttributes) {
      tag.pop_back();
      AppendKeptAttributes(tag, first.attrs, {});
      tag += ">";
    }
    if (!old.CloseTag().empty()) tag = old.CloseTag() + "\r\n" + tag;
    else sp.LineBreakBefore(pos);
    sp.Insert(pos, tag);
    return;
  }
  const std::string bare = first.bare();
  if (IsHeadingName(bare) || name == "/address" || name == "/pre" || name == "div" || name == "/div" ||
      name == "center" || name == "/center" || name == "/p") {
    // These tags are stepped over and the block opens after them. When an h2 becomes an h3, pos is
    // just past the h2 start tag, so closing the old h2 there cancels that tag instead of leaving
    // an empty pair.
    pos = TagEnd(text, start);
    if (!old.CloseTag().empty() && sp.InsertOrCancel(pos, old.CloseTag(), old.OpenTag())) sp.LineBreakAfter(pos);
  } else if (IsBlockTagAt(text, start)) {
    sp.RemoveTag(pos);
  }
  sp.LineBreakBefore(pos);
  sp.InsertOrCancel(pos, open, close);
}

// The end side: the paragraph ends at `end` (a block tag, the body end or the text's end).
void CloseBlockKind(TextSplicer& sp, int end, const BlockKindTags& kind, const BlockFormatAtCaret& old) {
  std::string_view text = sp.edit().view();
  const std::string& open = kind.open;
  const std::string& close = kind.close;
  int pos = end;
  ScannedTag last;
  const bool tag = ScanTagAtPos(text, end, last);
  const std::string bare = last.bare();
  const bool family = IsHeadingName(bare) || bare == "address" || bare == "pre" || bare == "div" ||
                      bare == "center" || bare == "p";
  // An end tag from outside the family is taken out and the new end tag takes its place. The
  // body's end tag must stay, so it falls to the next branch, which only inserts before it.
  if (tag && last.closing && !family && last.name != "/body") {
    sp.RemoveTag(pos);
    if (sp.InsertOrCancel(pos, close, open)) sp.LineBreakAfter(pos);
    return;
  }
  if (!tag || !family) {
    if (sp.InsertOrCancel(pos, close, open)) sp.LineBreakAfter(pos);
    return;
  }
  if (last.name == "p") sp.RemoveTag(pos);
  int closeAt = pos;
  if (sp.InsertOrCancel(closeAt, close, open)) sp.LineBreakAfter(closeAt);
  // Steps over the line break after the new end tag, so the old kind reopens on the next line.
  // When an h2 becomes an h3, the reopened h2 meets its own end tag there and cancels it.
  if (closeAt < sp.edit().length() && sp.edit().text()[closeAt] == '\r') closeAt += 2;
  // The text after the paragraph keeps its format.
  if (!old.OpenTag().empty()) sp.InsertOrCancel(closeAt, old.OpenTag(), old.CloseTag());
}

}  // namespace

std::string BlockFormatAtCaret::OpenTag() const {
  if (address) return "<address>";
  if (pre) return "<pre>";
  return headingLevel ? HeadingTag(headingLevel, false) : std::string();
}

std::string BlockFormatAtCaret::CloseTag() const {
  if (address) return "</address>";
  if (pre) return "</pre>";
  return headingLevel ? HeadingTag(headingLevel, true) : std::string();
}

BlockFormatAtCaret FormatAtCaret(const PageRecord& page) {
  BlockFormatAtCaret f;
  // Bits 3 to 5 hold the level: 26 is binary 011010, and 26 >> 3 gives 3, an h3. The three bits
  // can also hold 7, which is no heading and reads as 0.
  f.headingLevel = (page.m_nSizeAtCaret >> 3) & 7;
  if (f.headingLevel > 6) f.headingLevel = 0;
  f.address = (page.m_nStyleAtCaret & kStyleAddress) != 0;
  f.pre = (page.m_nStyleAtCaret & kStylePre) != 0;
  return f;
}

int ParagraphStyleIndexAtCaret(const PageRecord& page) {
  const BlockFormatAtCaret f = FormatAtCaret(page);
  if (f.headingLevel) return f.headingLevel;
  return f.address ? 7 : f.pre ? 8 : 0;
}

namespace {

bool HeadingOverSelection(const CommandContext& ctx, int level) {
  PageRecord& page = ctx.page();
  const PageEdit& e = ctx.edit;
  const std::string open = HeadingTag(level, false), close = HeadingTag(level, true);
  for (int l = 1; l <= 6; ++l) RemoveTagsInSelection(e, HeadingTag(l, false), HeadingTag(l, true));
  // The layout said what the two ends stand in.
  const int startLevel = (page.m_nSizeAtCaret >> 3) & 7;
  const int endLevel = (page.m_nSizeAtSelEnd >> 3) & 7;
  TextSplicer sp(e);
  int end = page.m_nSelEnd;
  // Measured after the heading tags inside the selection are gone. Only `end` is tracked through
  // the edits, and the caret is worked out from it: if a line break and an h3 start tag (2 + 4
  // characters) go in before a selection from 10 to 30, the end becomes 36 and the caret 36 - 20 =
  // 16.
  const int length = end - page.m_nCaret;
  sp.Keep(&end);
  int pos = page.m_nCaret;
  if (startLevel && startLevel != level) sp.InsertOrCancel(pos, HeadingTag(startLevel, true), HeadingTag(startLevel, false));
  // A start already inside a heading of this level needs no tag, because that heading runs on into
  // the selection.
  if (startLevel != level) {
    sp.LineBreakBefore(pos);
    sp.InsertOrCancel(pos, open, close);
  }
  // The selection stays on the selected text, inside the new tags.
  const int selEnd = end;
  // selEnd is a copy because the insertions from here on may carry `end` past the new end tag.
  if (endLevel != level) {
    pos = selEnd;
    sp.InsertOrCancel(pos, close, open);
    if (endLevel) {
      sp.LineBreakBefore(pos);
      sp.InsertOrCancel(pos, HeadingTag(endLevel, false), HeadingTag(endLevel, true));
    }
  }
  page.m_nSelEnd = selEnd;
  page.m_nCaret = selEnd - length;
  return sp.ok();
}

}  // namespace

bool SetBlockKindOnParagraph(const CommandContext& ctx, const BlockKindTags& kind) {
  PageRecord& page = ctx.page();
  const BlockFormatAtCaret old = FormatAtCaret(page);
  // Saved because SelectParagraph puts the paragraph's bounds into m_nCaret and m_nSelEnd.
  int caret = page.m_nCaret;
  if (!SelectParagraph(ctx.text(), page)) return false;
  int start = page.m_nCaret, end = page.m_nSelEnd;
  TextSplicer sp(ctx.edit);
  sp.Keep(&caret);
  // `start` is not kept, as OpenBlockKind uses it before anything has moved. `end` must be, since
  // the start side shifts it before CloseBlockKind runs.
  sp.Keep(&end);
  if (IsEmptyParagraph(page, ctx.text(), start, end)) {
    int pos = caret;
    sp.LineBreakBefore(pos);
    sp.Insert(pos, kind.open);
    caret = pos;
    sp.Insert(pos, kind.close, false);
    sp.LineBreakAfter(pos);
  } else {
    OpenBlockKind(sp, start, kind, old);
    CloseBlockKind(sp, end, kind, old);
  }
  page.m_nCaret = caret;
  page.m_nSelEnd = -1;
  return sp.ok();
}

bool SetHeadingLevel(const CommandContext& ctx, int level) {
  if (level < 1 || level > 6) return false;
  PageRecord& page = ctx.page();
  EditTransaction tx(ctx);
  bool ok = true;
  if (page.m_nSelEnd != -1 && page.m_nSelEnd > page.m_nCaret) {
    ok = HeadingOverSelection(ctx, level);
  } else {
    ok = SetBlockKindOnParagraph(ctx, {HeadingTag(level, false), HeadingTag(level, true), true});
  }
  if (!ok) {
    tx.Fail();
    return false;
  }
  ctx.UpdateAllViews();
  return true;
}

namespace {

// Inserts `tag` at `pos` (or cancels its counterpart there) and, when
// inserted, puts it on a line of its own start.
void PlaceWithBreakBefore(TextSplicer& sp, int& pos, const std::string& tag, const std::string& counterpart) {
  // `at` keeps the place in front of the tag, where the line break goes. pos is then worked out
  // again, since that break may push the tag on.
  int at = pos;
  if (!sp.InsertOrCancel(pos, tag, counterpart)) return;
  sp.LineBreakBefore(at);
  pos = at + static_cast<int>(tag.size());
}

void NormalOverSelection(const CommandContext& ctx) {
  PageRecord& page = ctx.page();
  // Both levels are needed because the selection can cut a heading at either side. Selecting "two"
  // in an h2 that reads "One two three" closes the h2 after "One", leaves "two" bare and reopens
  // the h2 for "three".
  const int startLevel = (page.m_nSizeAtCaret >> 3) & 7;
  const int endLevel = (page.m_nSizeAtSelEnd >> 3) & 7;
  for (int l = 1; l <= 6; ++l) RemoveTagsInSelection(ctx.edit, HeadingTag(l, false), HeadingTag(l, true));
  if (!startLevel && !endLevel) return;
  TextSplicer sp(ctx.edit);
  const int start = page.m_nCaret;
  int end = page.m_nSelEnd;
  const int length = end - start;
  sp.Keep(&end);
  if (startLevel) {
    int pos = start;
    if (sp.InsertOrCancel(pos, HeadingTag(startLevel, true), HeadingTag(startLevel, false))) sp.LineBreakAfter(pos);
  }
  // The selection stays on the selected text, between the new tags.
  const int selEnd = end;
  if (endLevel) {
    int pos = selEnd;
    PlaceWithBreakBefore(sp, pos, HeadingTag(endLevel, false), HeadingTag(endLevel, true));
  }
  page.m_nSelEnd = selEnd;
  page.m_nCaret = selEnd - length;
}

bool NormalParagraph(const CommandContext& ctx, const BlockFormatAtCaret& old) {
  PageRecord& page = ctx.page();
  int caret = page.m_nCaret;
  if (!SelectParagraph(ctx.text(), page)) return false;
  const int start = page.m_nCaret;
  int end = page.m_nSelEnd;
  TextSplicer sp(ctx.edit);
  sp.Keep(&caret);
  sp.Keep(&end);
  std::string_view text = ctx.text();
  ScannedTag first;
  if (ScanTagAtPos(text, start, first)) {
    const std::string& name = first.name;
    const std::string bare = first.bare();
    int pos = start;
    if (name == "p") {
      sp.RemoveTag(pos);
      if (!old.CloseTag().empty()) {
        sp.Insert(pos, old.CloseTag());
      } else {
        sp.LineBreakBefore(pos);
        sp.Insert(pos, "<p>");
      }
      sp.LineBreakAfter(pos);
    } else if (IsHeadingName(bare) || name == "/address" || name == "/pre" || name == "div" || name == "/div" ||
               name == "/p") {
      pos = TagEnd(text, start);
      if (!old.CloseTag().empty() && sp.InsertOrCancel(pos, old.CloseTag(), old.OpenTag())) sp.LineBreakAfter(pos);
    } else {
      sp.RemoveTag(pos);
    }
  }
  // Fetched again because the start side has changed the text; `end` has followed those edits.
  text = ctx.text();
  ScannedTag last;
  if (ScanTagAtPos(text, end, last)) {
    const std::string& name = last.name;
    // Heading tags are kept at this point, end tags included, so that reopening the old level
    // below cancels its end tag. The end tag of an address or pre is not in the list and is
    // removed outright.
    const bool keeps = IsHeadingName(last.bare()) || name == "address" || name == "pre" || name == "div" ||
                       name == "/div" || name == "p" || name == "/p";
    if (!keeps && name != "/body") {
      sp.RemoveTag(end);
    } else if (keeps) {
      if (name == "p") sp.RemoveTag(end);
      if (!old.OpenTag().empty()) PlaceWithBreakBefore(sp, end, old.OpenTag(), old.CloseTag());
    }
  }
  page.m_nCaret = caret;
  page.m_nSelEnd = -1;
  return sp.ok();
}

}  // namespace

bool SetNormalText(const CommandContext& ctx) {
  PageRecord& page = ctx.page();
  const BlockFormatAtCaret old = FormatAtCaret(page);
  const bool selection = page.m_nSelEnd != -1 && page.m_nSelEnd > page.m_nCaret;
  if (!selection && old.OpenTag().empty()) return false;
  EditTransaction tx(ctx);
  if (selection) {
    NormalOverSelection(ctx);
  } else if (!NormalParagraph(ctx, old)) {
    tx.Fail();
    return false;
  }
  ctx.UpdateAllViews();
  return true;
}

void EditHeadingProperties(const CommandContext& ctx, const std::string& name, const std::string& attrs) {
  PageRecord& page = ctx.page();
  CHeaderPropertiesDlg dlg;
  // The dialog counts sizes from 0, so an h3 shows as 2, and the digit written back is '1' + 2.
  dlg.m_nSize = IsHeadingName(name) ? name[1] - '1' : 0;
  const std::string align = AttributeValue(attrs, "align");
  dlg.m_nAlignment = EqualsNoCase(align, "CENTER") ? 1 : EqualsNoCase(align, "RIGHT") ? 2 : 0;
  g_LastDialogResult = GetElementDialogRunner().Run(dlg);
  if (g_LastDialogResult != plat::IDOK && g_LastDialogResult != IDC_PARENT) return;
  const int size = dlg.m_nSize >= 0 && dlg.m_nSize <= 5 ? dlg.m_nSize : 0;
  const char digit = static_cast<char>('1' + size);
  std::string tag = std::string("<h") + digit;
  if (dlg.m_nAlignment == 1) tag += " align=center";
  if (dlg.m_nAlignment == 2) tag += " align=right";
  AppendKeptAttributes(tag, attrs, {"align"});
  tag += ">";
  EditTransaction tx(ctx);
  page.m_nSelEnd = -1;
  if (!DeleteTagAtCaret(ctx.edit) || !InsertText(ctx.edit, tag, page.m_nCaret)) {
    tx.Fail();
    return;
  }
  // The heading's end tag follows the new level.
  std::string_view text = ctx.text();
  // Stops at the first match. When an h2 becomes an h4, the single character after the three
  // matched ones is replaced by 4, and the bound on i + 3 makes sure that character exists.
  for (size_t i = static_cast<size_t>(page.m_nCaret); i + 3 < text.size(); ++i) {
    if (!StartsWithNoCase(text.substr(i), "</h")) continue;
    const int at = static_cast<int>(i) + 3;
    const std::string old(1, text[static_cast<size_t>(at)]);
    if (!ReplaceTextAt(ctx.edit, old, std::string(1, digit), at)) tx.Fail();
    break;
  }
  if (tx.failed()) return;
  ctx.UpdateAllViews();
}
