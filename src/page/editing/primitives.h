#pragma once
// The edit primitives: the only code that splices bytes into or out of a
// page's text. Each keeps the page record's caret, selection end and body end
// in step with the text; none lays the page out or takes an undo snapshot
// (the caller does both). Every one refuses an offset outside the text, and
// the ones that expect a tag at an offset check that it is there, so an edit
// made against a stale layout changes nothing instead of cutting the page.

#include <functional>
#include <string_view>

#include "page/engine/page_document.h"
#include "page/engine/page_record.h"

// The text being edited and the page record that follows it.
struct PageEdit {
  PageDocumentState& doc;
  PageRecord& page;
  // Marks the document modified and refreshes its frame titles (empty: the
  // caller does not care, as in tests).
  std::function<void()> markModified;

  const char* text() const { return doc.m_pText; }
  int length() const { return doc.m_nLength; }
  std::string_view view() const { return {doc.m_pText ? doc.m_pText : "", static_cast<size_t>(doc.m_nLength)}; }
  void MarkModified() const {
    if (markModified) markModified();
  }
};

// Prefix comparison without regard to ASCII case, stopping at the length.
bool TextHasAt(std::string_view text, int pos, std::string_view prefix);

// Inserts `s` at `pos` and advances `pos` by its length. Pass the page's caret
// itself to leave the caret behind the text. False (nothing done) when `pos`
// lies outside the text or there is no text.
bool InsertText(const PageEdit& e, std::string_view s, int& pos);
bool InsertCharAtCaret(const PageEdit& e, char c);
// Whether the noframes content's bounds that InsertCharAtCaret keeps typing
// to on a page without a body stand on their tags (an edit that removed a
// tag leaves its bound where the removed bytes were, where no layout finds
// it). True when the page has a body: typing reads no bounds there.
bool TypingBoundsOnTheirTags(std::string_view text, const PageRecord& page);
// Whether `pos` stands inside a tag, behind its '<' and up to its '>', where
// a layout moves a caret to the tag's start.
bool IsInsideTag(std::string_view text, int pos);
// CR LF at the caret unless a line break is already before (after) it.
bool EnsureLineBreakBefore(const PageEdit& e);
bool EnsureLineBreakAfter(const PageEdit& e);
// Deletes every occurrence of the two tag prefixes inside the selection.
void RemoveTagsInSelection(const PageEdit& e, std::string_view startTag, std::string_view endTag);
// Replaces as many bytes as `oldText` has, at `pos`, by `newText`. The bytes
// there must be `oldText` (without regard to case): a stale position is refused.
bool ReplaceTextAt(const PageEdit& e, std::string_view oldText, std::string_view newText, int pos);
// Removes `tag` standing right before (after) the caret, with the white space
// between; 1 when removed.
int RemoveTagBeforeCaret(const PageEdit& e, std::string_view tag);
int RemoveTagAfterCaret(const PageEdit& e, std::string_view tag);
// Removes the tag that starts at the caret, up to and including its '>'.
// Refused (false) unless a '<' stands at the caret.
bool DeleteTagAtCaret(const PageEdit& e);

// Puts caret and selection end back into the text: every command ends with it.
void ClampSelection(PageRecord& page, int length);
