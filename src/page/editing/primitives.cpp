/*
 * Edits the document's bytes at given positions and keeps the page's stored offsets on their text.
 * An edit checks its position, changes the bytes through the document, then shifts offsets such as
 * the body end, the caret and the selection end by rules that differ per function, so a caller has
 * to know which of them are moved for it. For the body end, the noframes bounds and the selection
 * end, -1 means not set. Removals shift by the count RemoveBytes reports, not the one asked for.
 */
#include "page/editing/primitives.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "page/engine/ascii_text.h"
#include "page/engine/tag_scanner.h"

namespace {

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }
bool IsBlank(char c) { return c == ' ' || IsLineBreak(c); }

// The body's end, and the bounds of the noframes content typing keeps to on
// a page without a body, follow text inserted at or before them; -1 stays
// -1. (Text inserted behind a tag does not move it.)
void TextEndsAfterInsert(PageRecord& page, int pos, int n) {
  for (int* end : {&page.m_nBodyEnd, &page.m_nNoframesStartGt, &page.m_nNoframesEnd})
    if (*end != -1 && *end >= pos) *end += n;
}

// An offset behind removed bytes moves down; one inside them goes to their start.
int AfterRemoval(int offset, int pos, int count) {
  // Removing 10 bytes at 20 takes 40 to 30 and 25 to 20, and leaves 20 alone.
  if (offset <= pos) return offset;
  return offset >= pos + count ? offset - count : pos;
}

void TextEndsAfterRemoval(PageRecord& page, int pos, int count) {
  for (int* end : {&page.m_nBodyEnd, &page.m_nNoframesStartGt, &page.m_nNoframesEnd})
    if (*end != -1) *end = AfterRemoval(*end, pos, count);
}

void SelEndAfterRemoval(PageRecord& page, int pos, int count) {
  if (page.m_nSelEnd >= 0) page.m_nSelEnd = AfterRemoval(page.m_nSelEnd, pos, count);
}

// The end of the text is a valid place to insert, so callers that read the byte at the position
// test for the end separately.
bool InText(const PageEdit& e, int pos) { return e.doc.m_pText && pos >= 0 && pos <= e.doc.m_nLength; }

// Inserts CR LF at the caret: shared by the two line-break primitives.
void InsertLineBreakAtCaret(const PageEdit& e) {
  PageRecord& page = e.page;
  e.MarkModified();
  // Neither the caret nor the selection end moves here: EnsureLineBreakBefore carries both past
  // the two bytes, while EnsureLineBreakAfter leaves the caret in front of them.
  const int pos = page.m_nCaret;
  e.doc.InsertBytes(pos, "\r\n");
  TextEndsAfterInsert(page, pos, 2);
  page.m_bScrollToCaret = 1;
  page.m_bActiveEndIsStart = 0;
}

}  // namespace

bool TextHasAt(std::string_view text, int pos, std::string_view prefix) {
  if (pos < 0 || static_cast<size_t>(pos) > text.size()) return false;
  return StartsWithNoCase(text.substr(static_cast<size_t>(pos)), prefix);
}

bool InsertText(const PageEdit& e, std::string_view s, int& pos) {
  if (s.empty()) return true;
  if (!InText(e, pos)) return false;
  // pos is advanced before the bounds are updated, and they must be compared with the place of
  // insertion.
  const int at = pos;
  e.MarkModified();
  e.doc.InsertBytes(at, s);
  // The position variable may be the caret or the selection end itself.
  pos = at + static_cast<int>(s.size());
  TextEndsAfterInsert(e.page, at, static_cast<int>(s.size()));
  e.page.m_bScrollToCaret = 1;
  e.page.m_bActiveEndIsStart = 0;
  return true;
}

bool InsertCharAtCaret(const PageEdit& e, char c) {
  PageRecord& page = e.page;
  if (page.m_nBodyStart == -1 && !page.m_bFramesetPage) {
    // A page without a body: typing stays inside the noframes content.
    if (page.m_nNoframesStartGt != -1 && page.m_nCaret <= page.m_nNoframesStartGt)
      page.m_nCaret = page.m_nNoframesStartGt + 1;
    // With the start tag's '>' at 40 and the end tag at 60, a caret at 12 goes to 41 and one at 75
    // to 60, which is still in front of the end tag.
    if (page.m_nNoframesEnd != -1 && page.m_nCaret > page.m_nNoframesEnd) page.m_nCaret = page.m_nNoframesEnd;
  }
  return InsertText(e, std::string_view(&c, 1), page.m_nCaret);
}

bool TypingBoundsOnTheirTags(std::string_view text, const PageRecord& page) {
  if (page.m_nBodyStart != -1 || page.m_bFramesetPage) return true;
  if (const int gt = page.m_nNoframesStartGt; gt != -1) {
    // The stored bound is the tag's '>', so the nearest '<' before it must open the noframes tag.
    // An offset outside the text gives npos, which fails before text[gt] is read.
    const size_t lt = gt >= 0 && static_cast<size_t>(gt) < text.size() ? text.rfind('<', static_cast<size_t>(gt))
                                                                       : std::string_view::npos;
    if (lt == std::string_view::npos || text[static_cast<size_t>(gt)] != '>' ||
        !TextHasAt(text, static_cast<int>(lt), "<noframes"))
      return false;
  }
  return page.m_nNoframesEnd == -1 || TextHasAt(text, page.m_nNoframesEnd, "</noframes");
}

bool IsInsideTag(std::string_view text, int pos) {
  if (pos <= 0 || static_cast<size_t>(pos) > text.size()) return false;
  // Runs on every typed letter, behind which may stand a long run of text
  // without tags: the nearest '>' first, then a '<' only after it, each found
  // by the library's block scan rather than a byte at a time.
  const char* begin = text.data();
  const auto* lastGt = static_cast<const char*>(memrchr(begin, '>', static_cast<size_t>(pos)));
  const char* from = lastGt ? lastGt + 1 : begin;
  const auto* ltAt = static_cast<const char*>(memrchr(from, '<', static_cast<size_t>(begin + pos - from)));
  if (!ltAt) return false;
  const int lt = static_cast<int>(ltAt - begin);
  std::string name, attrs;
  const int gt = ParseTag(text.data(), static_cast<int>(text.size()), lt, name, attrs);
  // The '<' must stand before the position and the '>' at or after it: with '<' at 1 and its '>'
  // at 3, positions 2 and 3 are inside, 1 and 4 outside. A '<' for which ParseTag finds no name
  // counts as text.
  return !name.empty() && pos <= gt;
}

bool EnsureLineBreakBefore(const PageEdit& e) {
  PageRecord& page = e.page;
  const int caret = page.m_nCaret;
  if (!InText(e, caret)) return false;
  if (caret > 0 && IsLineBreak(e.text()[caret - 1])) return true;
  InsertLineBreakAtCaret(e);
  page.m_nCaret += 2;
  if (page.m_nSelEnd != -1) page.m_nSelEnd += 2;
  return true;
}

bool EnsureLineBreakAfter(const PageEdit& e) {
  const int caret = e.page.m_nCaret;
  if (!InText(e, caret)) return false;
  if (caret < e.length() && IsLineBreak(e.text()[caret])) return true;
  InsertLineBreakAtCaret(e);
  return true;
}

void RemoveTagsInSelection(const PageEdit& e, std::string_view startTag, std::string_view endTag) {
  PageRecord& page = e.page;
  if (!InText(e, page.m_nCaret)) return;
  e.MarkModified();
  page.m_nSelEnd = std::min(page.m_nSelEnd, e.length());
  for (int i = page.m_nCaret; i < page.m_nSelEnd;) {
    int n = 0;
    if (!startTag.empty() && TextHasAt(e.view(), i, startTag)) n = static_cast<int>(startTag.size());
    else if (!endTag.empty() && TextHasAt(e.view(), i, endTag)) n = static_cast<int>(endTag.size());
    if (n == 0) {
      ++i;
      continue;
    }
    // i is not advanced after a removal, since the next bytes slide into its place and may begin
    // another tag.
    n = e.doc.RemoveBytes(i, n);
    // A tag that starts in the selection but runs past its end is removed whole: with the end at
    // 20 and 4 bytes gone at 18, max keeps the end at 18 instead of 16.
    page.m_nSelEnd = std::max(i, page.m_nSelEnd - n);
    TextEndsAfterRemoval(page, i, n);
  }
  page.m_bActiveEndIsStart = 0;
}

bool ReplaceTextAt(const PageEdit& e, std::string_view oldText, std::string_view newText, int pos) {
  PageRecord& page = e.page;
  if (!InText(e, pos) || !TextHasAt(e.view(), pos, oldText)) return false;
  const int d = static_cast<int>(newText.size()) - static_cast<int>(oldText.size());
  e.doc.ReplaceBytes(pos, static_cast<int>(oldText.size()), newText);
  if (page.m_nBodyEnd != -1 && page.m_nBodyEnd > pos) page.m_nBodyEnd += d;
  // An offset at pos stays and one behind it shifts by d, but not to before pos: 3 bytes replaced
  // by 8 at 10 move a caret from 20 to 25.
  if (page.m_nCaret > pos) page.m_nCaret = std::max(pos, page.m_nCaret + d);
  if (page.m_nSelEnd > pos) page.m_nSelEnd = std::max(pos, page.m_nSelEnd + d);
  return true;
}

int RemoveTagBeforeCaret(const PageEdit& e, std::string_view tag) {
  PageRecord& page = e.page;
  if (!InText(e, page.m_nCaret) || tag.empty()) return 0;
  int i = page.m_nCaret;
  while (i > 0 && IsBlank(e.text()[i - 1])) --i;
  // Blanks between the tag and the caret go with it: for a 3-byte tag at 0, two spaces and the
  // caret at 5, i falls to 3, then to 0, and five bytes are removed.
  i -= static_cast<int>(tag.size());
  if (i < 0 || !TextHasAt(e.view(), i, tag)) return 0;
  const int count = e.doc.RemoveBytes(i, page.m_nCaret - i);
  TextEndsAfterRemoval(page, i, count);
  page.m_nCaret = i;
  SelEndAfterRemoval(page, i, count);
  page.m_bActiveEndIsStart = 0;
  return 1;
}

int RemoveTagAfterCaret(const PageEdit& e, std::string_view tag) {
  PageRecord& page = e.page;
  if (!InText(e, page.m_nCaret) || tag.empty()) return 0;
  int i = page.m_nCaret;
  while (i < e.length() && IsBlank(e.text()[i])) ++i;
  if (!TextHasAt(e.view(), i, tag)) return 0;
  // Line breaks directly behind the tag are removed with it, but spaces there stay. The caret
  // needs no update because the removal starts at it.
  i += static_cast<int>(tag.size());
  while (i < e.length() && IsLineBreak(e.text()[i])) ++i;
  const int count = e.doc.RemoveBytes(page.m_nCaret, i - page.m_nCaret);
  TextEndsAfterRemoval(page, page.m_nCaret, count);
  SelEndAfterRemoval(page, page.m_nCaret, count);
  page.m_bActiveEndIsStart = 0;
  return 1;
}

bool DeleteTagAtCaret(const PageEdit& e) {
  PageRecord& page = e.page;
  const int caret = page.m_nCaret;
  if (!InText(e, caret) || caret >= e.length() || e.text()[caret] != '<') return false;
  const char* gt = static_cast<const char*>(std::memchr(e.text() + caret, '>', static_cast<size_t>(e.length() - caret)));
  // Without a '>' the tag is taken to run to the end of the text, and everything from the caret on
  // is removed.
  const int end = gt ? static_cast<int>(gt - e.text()) + 1 : e.length();
  const int count = e.doc.RemoveBytes(caret, end - caret);
  TextEndsAfterRemoval(page, caret, count);
  SelEndAfterRemoval(page, caret, count);
  page.m_bActiveEndIsStart = 0;
  return true;
}

void ClampSelection(PageRecord& page, int length) {
  // The caret is clamped first because the last step compares the end with it: an end before the
  // caret becomes -1, one equal to it stays.
  page.m_nCaret = std::clamp(page.m_nCaret, 0, std::max(0, length));
  if (page.m_nSelEnd != -1) page.m_nSelEnd = std::clamp(page.m_nSelEnd, 0, std::max(0, length));
  if (page.m_nSelEnd != -1 && page.m_nSelEnd < page.m_nCaret) page.m_nSelEnd = -1;
}
