/*
 * Finds the paragraph and the alignment around the caret by walking the token list of the last
 * layout, backwards for what opens a block and forwards for what ends it. The token offsets must
 * therefore belong to the text passed in. SelectParagraph reports through the page's caret and
 * selection end, while GetBlockAlignment leaves the page alone and returns a code and an offset.
 * The tag builders turn an alignment into a matching pair of tags.
 */
#include "page/commands/paragraph_engine.h"

#include "page/commands/tag_rewrite.h"
#include "page/editing/tokens.h"
#include "page/view/tag_maps.h"

bool IsBlankToken(const PageRecord& page, std::string_view text, int k) {
  // Control characters count as blank too. The cast keeps bytes from 0x80 up from turning negative
  // and passing as blank; an empty token is blank.
  for (int i = page.m_TokenStart[k]; i < page.m_TokenEnd[k]; ++i)
    if (static_cast<unsigned char>(ByteAt(text, i)) > ' ') return false;
  return true;
}

bool IsBlockTagAt(std::string_view text, int pos) {
  ScannedTag tag;
  if (!ScanTagAtPos(text, pos, tag)) return false;
  return (GetTagFlags(tag.name) & kTagBlock) != 0;
}

int CaretTokenOf(const PageRecord& page, std::string_view text) { return TokenAt(page, text, page.m_nCaret, "<&"); }

bool SelectParagraph(std::string_view text, PageRecord& page) {
  const int caret = page.m_nCaret;
  page.m_nSelEnd = caret;
  const int n = TokenCountOf(page);
  // On a boundary the earlier token wins: with tokens 0-3 and 3-8 and the caret at 3, the search
  // stops at the first.
  int k = 0;
  while (k < n && page.m_TokenEnd[k] < caret) ++k;
  if (k >= n) return false;
  if (page.m_TokenStart[k] == caret && k > 0) --k;
  int start = -1;
  for (int j = k; j >= 0; --j) {
    if (page.m_nBodyStart != -1 && page.m_TokenStart[j] == page.m_nBodyStart) {
      // The line break after the body tag is no part of the paragraph.
      start = j + 1;
      while (start < k && IsBlankToken(page, text, start)) ++start;
      break;
    }
    if (IsBlockTagAt(text, page.m_TokenStart[j])) {
      start = j;
      break;
    }
  }
  // With the body tag as the last token, start equals n and there is no token to select.
  if (start < 0 || start >= n) return false;
  page.m_nCaret = page.m_TokenStart[start];
  const int bodyEnd = page.m_nBodyEnd;
  // A body with nothing in it (a new page): the paragraph is the empty room
  // before the body end tag, which belongs to no paragraph.
  if (bodyEnd != -1 && page.m_TokenStart[start] >= bodyEnd) {
    page.m_nSelEnd = page.m_nCaret;
    return true;
  }
  // The search begins after the opening token, which would otherwise end its own paragraph. With p
  // as a block tag, "<p>ab<p>" and the caret at 4 give caret 0 and selection end 5.
  for (int j = start + 1; j < n; ++j) {
    const int s = page.m_TokenStart[j];
    if ((bodyEnd != -1 && s >= bodyEnd) || IsBlockTagAt(text, s)) {
      page.m_nSelEnd = s;
      return true;
    }
  }
  // A page that ends without a body end tag: the paragraph runs to its end.
  page.m_nSelEnd = static_cast<int>(text.size());
  return true;
}

int GetBlockAlignment(std::string_view text, const PageRecord& page, int& offset) {
  offset = page.m_nCaret;
  const int k0 = CaretTokenOf(page, text);
  if (k0 < 0) return 0;
  // Set once a block tag other than div, center or p has been passed. From then on only blanks and
  // further block tags may lie between it and the enclosing alignment tag.
  bool mark = false;
  // These result codes are not the kAlign constants: centre is 2 here but kAlignCenter is 4.
  auto alignOf = [](const std::string& attrs, int other) {
    const std::string a = AttributeValue(attrs, "align");
    if (EqualsNoCase(a, "CENTER")) return 2;
    if (EqualsNoCase(a, "RIGHT")) return 3;
    return other;
  };
  for (int k = k0; k >= 0; --k) {
    const int s = page.m_TokenStart[k];
    if (page.m_nBodyStart != -1 && s == page.m_nBodyStart) return 0;
    ScannedTag tag;
    if (!ScanTagAtPos(text, s, tag)) {
      // White space between tags decides nothing.
      if (mark && !IsBlankToken(page, text, k)) return 0;
      continue;
    }
    // A div decides even without an align attribute and then counts as left, whereas a p without
    // one yields 0.
    if (tag.name == "div") {
      offset = s;
      return alignOf(tag.attrs, 1);
    }
    if (tag.name == "/div" || tag.name == "/center" || tag.name == "/p") return 0;
    if (tag.name == "center") {
      offset = s;
      return 2;
    }
    if (tag.name == "p") {
      if (!HasAttribute(tag.attrs, "align")) return 0;
      offset = s;
      return alignOf(tag.attrs, 1);
    }
    if (GetTagFlags(tag.name) & kTagBlock) mark = true;
    else if (mark) return 0;
  }
  return 0;
}

std::string BuildAlignmentOpenTag(int alignment, bool useCenterTag) {
  if (alignment == kAlignCenter && useCenterTag) return "<center>";
  const char* value = alignment == kAlignLeft ? "left" : alignment == kAlignCenter ? "center"
                      : alignment == kAlignRight ? "right" : "";
  return std::string("<div align=") + value + ">";
}

// Needs the same two arguments as the open tag: centre with useCenterTag gives "</center>", right
// with it still gives "</div>".
std::string BuildAlignmentCloseTag(int alignment, bool useCenterTag) {
  return alignment == kAlignCenter && useCenterTag ? "</center>" : "</div>";
}
