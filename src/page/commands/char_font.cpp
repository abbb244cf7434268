// The font element operations of the style engine: size, colour and face.
// They share one procedure and differ only in the attribute they set.
#include <algorithm>
#include <array>

#include "page/commands/char_style_engine.h"
#include "page/commands/tag_rewrite.h"
#include "page/editing/clipboard_text.h"
#include "page/editing/tokens.h"

namespace {

int Len(std::string_view s) { return static_cast<int>(s.size()); }

enum class FontAttr { kSize, kColor, kFace };

struct FontChange {
  FontAttr attr;
  std::string value;  // size: the digit 1..7
  std::string_view name() const { return attr == FontAttr::kSize ? "size" : attr == FontAttr::kColor ? "color" : "face"; }
  // The start tag of a new element: the size is written bare, colour and face quoted.
  std::string NewTag() const {
    // Size 3 gives <font size=3>, while a colour or face passes through QuoteValue and stands in
    // double quotes.
    if (attr == FontAttr::kSize) return "<font size=" + value + ">";
    return "<font " + std::string(name()) + "=\"" + QuoteValue(value) + "\">";
  }
};

// The font element around exactly the selection gets the new attribute in
// its start tag, keeping the other two of size, colour and face.
bool RewriteEnclosingFont(const CommandContext& ctx, const FontChange& change) {
  PageRecord& page = ctx.page();
  const std::string_view text = ctx.text();
  // The enclosing tags lie outside the selection, so there must be a real selection with text
  // before and after it. A missing selection, or one touching either end of the page, is left to
  // the next method.
  if (page.m_nCaret == 0 || page.m_nSelEnd == -1 || page.m_nSelEnd <= page.m_nCaret ||
      page.m_nSelEnd >= Len(text))
    return false;
  const int openAt = FindOpenStyleTagBefore(text, page.m_nCaret, style_code::kFont);
  const int closeAt = FindCloseStyleTagAfter(text, page.m_nSelEnd, style_code::kFont);
  if (openAt < 0 || closeAt < 0) return false;
  // The two tags found belong together only if the font tags between them pair up. With the
  // selection a</font>b<font color=red>c inside an outer start and end tag, the first </font>
  // takes the depth to -1 and the rewrite is refused.
  int depth = 0;
  for (int pos = openAt + 1; pos < closeAt; ++pos) {
    if (TextHasAt(text, pos, "</font")) {
      if (--depth < 0) return false;
    } else if (TextHasAt(text, pos, "<font")) {
      ++depth;
    }
  }
  if (depth != 0) return false;
  ScannedTag old;
  if (!ScanTagAtPos(text, openAt, old)) return false;
  std::string tag = "<font " + std::string(change.name()) + "=";
  tag += change.attr == FontAttr::kSize ? change.value : "\"" + QuoteValue(change.value) + "\"";
  for (std::string_view kept : {"size", "color", "face"}) {
    if (kept == change.name()) continue;
    const std::string value = AttributeValue(old.attrs, kept);
    // An attribute that is absent or empty is left out of the new tag instead of being written as
    // an empty value.
    if (!value.empty()) tag += " " + std::string(kept) + "=\"" + QuoteValue(value) + "\"";
  }
  tag += ">";
  const int removed = DeleteTagAt(ctx, openAt);
  const int added = InsertAt(ctx, openAt, tag);
  // Both ends lie behind the rewritten tag and InsertAt and DeleteTagAt leave them alone, so they
  // shift here by the difference. Setting colour red on <font size=2> (13 characters) writes <font
  // color="red" size="2"> (27), a shift of 14.
  page.m_nCaret += added - removed, page.m_nSelEnd += added - removed;
  return true;
}

// Font elements wholly inside the selection that set only this attribute go.
void UnwrapSingleAttributeFonts(const CommandContext& ctx, const FontChange& change) {
  PageRecord& page = ctx.page();
  for (int pos = page.m_nCaret; pos < page.m_nSelEnd;) {
    // The text is fetched again on each pass because the deletions below change it.
    const std::string_view text = ctx.text();
    ScannedTag tag;
    if (!TextHasAt(text, pos, "<font ") || !ScanTagAtPos(text, pos, tag)) {
      ++pos;
      continue;
    }
    // For a size change <font size=2> may go, but <font size=2 color=red> stays, as removing it
    // would lose the colour.
    bool only = HasAttribute(tag.attrs, change.name());
    for (std::string_view other : {"size", "color", "face"})
      if (other != change.name() && HasAttribute(tag.attrs, other)) only = false;
    int match = -1, depth = 0;
    // The scan starts on the element's own start tag, which makes the depth 1, so the end tag that
    // brings it back to 0 is the matching one, even with font elements nested inside.
    for (int q = pos; only && q < Len(text); ++q) {
      if (TextHasAt(text, q, "</font")) {
        if (--depth == 0) {
          match = q;
          break;
        }
      } else if (TextHasAt(text, q, "<font")) {
        ++depth;
      }
    }
    // An element that closes at or behind the selection end also covers text outside it and is
    // kept. The -1 of an element with other attributes leaves here too.
    if (match < 0 || match >= page.m_nSelEnd) {
      ++pos;
      continue;
    }
    // The end tag goes first, since deleting the start tag would move `match`. `pos` then stays
    // put because the following text has moved up to it.
    page.m_nSelEnd -= DeleteTagAt(ctx, match);
    page.m_nSelEnd -= DeleteTagAt(ctx, pos);
  }
}

// Colour and face: one element for every run between inline tags.
void FontPerRun(const CommandContext& ctx, const std::string& open) {
  static constexpr std::array<std::string_view, 22> kRunTags = {
      "b",   "blink", "i", "cite", "code", "dfn", "em", "kbd", "listing", "tt",  "strike",
      "s",   "samp",  "strong", "sub", "sup", "u", "var", "big", "small",   "font", ""};
  auto isRunTag = [](std::string_view text, int pos) {
    if (ByteAt(text, pos) != '<') return false;
    const int at = pos + (ByteAt(text, pos + 1) == '/' ? 2 : 1);
    // The name must be followed by a space or '>', so "b" does not match <br> or <body>. The empty
    // last entry ends the list.
    for (std::string_view name : kRunTags) {
      if (name.empty()) break;
      const char after = ByteAt(text, at + Len(name));
      if (TextHasAt(text, at, name) && (after == ' ' || after == '>')) return true;
    }
    return false;
  };
  PageRecord& page = ctx.page();
  int p = page.m_nCaret;
  // Selecting ab<b>cd</b> gives <font ...>ab</font><b><font ...>cd</font></b>: no font element
  // crosses an inline tag, so the nesting stays valid.
  while (p < page.m_nSelEnd) {
    int t = p;
    while (t < page.m_nSelEnd && !isRunTag(ctx.text(), t)) ++t;
    const int n = InsertAt(ctx, p, open);
    // This holds for the first run alone, so the selection begins behind the first start tag.
    if (page.m_nCaret == p) page.m_nCaret += n;
    page.m_nSelEnd += n;
    t += n;
    // A run that stops at an inline tag has its end tag inside the selection, which grows by it.
    // The last run reaches the selection end, its </font> goes behind that, and the loop stops.
    const bool tagInside = t < page.m_nSelEnd;
    const int c = InsertAt(ctx, t, "</font>");
    if (tagInside) page.m_nSelEnd += c;
    t += c;
    const size_t gt = ctx.text().find('>', static_cast<size_t>(t));
    if (!tagInside || gt == std::string_view::npos) break;
    p = static_cast<int>(gt) + 1;
  }
}

// Tries the simplest edit first: change a font element already around the selection, else put one
// pair around a balanced selection. A bare caret counts as balanced and gets an empty pair to type
// into. What is left is a selection cut by style tags or holding table tags; there the old
// single-attribute elements go first, so they cannot override the new value from inside.
void ApplyFontChange(const CommandContext& ctx, const FontChange& change) {
  EditTransaction tx(ctx);
  SuppressUndo hold(ctx);
  if (!RewriteEnclosingFont(ctx, change) && !WrapBalancedSelection(ctx, change.NewTag(), "</font>")) {
    UnwrapSingleAttributeFonts(ctx, change);
    // Code -1 tells ApplyInlineStyle to look for no existing element of this style, so it just
    // opens and closes the new one around style tags.
    if (change.attr == FontAttr::kSize) ApplyInlineStyle(ctx, 0, -1, change.NewTag(), "</font>");
    else FontPerRun(ctx, change.NewTag());
  }
  ClampSelection(ctx.page(), ctx.edit.length());
  ctx.UpdateAllViews();
}

}  // namespace

void ApplyFontSize(const CommandContext& ctx, int sizeIndex) {
  // The index counts from 0 and the attribute from 1: index 2 writes size 3. An index outside 0 to
  // 6 changes nothing.
  if (sizeIndex < 0 || sizeIndex > 6) return;
  ApplyFontChange(ctx, {FontAttr::kSize, std::to_string(sizeIndex + 1)});
}

void ApplyFontColor(const CommandContext& ctx, const std::string& color) {
  ApplyFontChange(ctx, {FontAttr::kColor, color});
}

void ApplyFontFace(const CommandContext& ctx, const std::string& face) {
  ApplyFontChange(ctx, {FontAttr::kFace, face});
}
