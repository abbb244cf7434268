#pragma once
// Text styles are pairs of inline tags in the page text. The page commands
// apply or remove a style in two steps, one at each end of the selection;
// each step inserts a tag or, when the neighbouring tags already do the job,
// deletes one, so that styled runs join instead of piling up tags. Each step
// reads the tokens of a fresh layout.

#include <string_view>

#include "page/editing/primitives.h"

// The block element code 100..111 (h1..h7, address, blockquote, center,
// div, pre) of the tag at `pos`, or -1; `isClose` tells the end form.
int ClassifyBlockTag(std::string_view text, int pos, bool* isClose = nullptr);

// One of the 22 inline style tags (start or end form) at `pos`; `isEnd` tells which.
bool IsInlineStyleTagAt(std::string_view text, int pos, bool* isEnd = nullptr);

void OpenStyleAtSelectionStart(const PageEdit& e, std::string_view startTag, std::string_view endTag);
void CloseStyleAtSelectionEnd(const PageEdit& e, std::string_view startTag, std::string_view endTag);
void CloseStyleAtSelectionStart(const PageEdit& e, std::string_view endTag, std::string_view startTag);
void ReopenStyleAtSelectionEnd(const PageEdit& e, std::string_view startTag, std::string_view endTag);
// Inserts `tag` at the caret unless `counterpart` stands right before or
// after it, which is then removed instead. 1 when inserted.
int InsertOrCancelTag(const PageEdit& e, std::string_view tag, std::string_view counterpart);

// Removes empty inline style pairs, and empty pairs of the block elements
// ClassifyBlockTag knows, around the caret (only white space between them). 1 when at least one was removed. The text of a selection is never
// removed: a pair counts as empty only when nothing but white space stands
// between its tags.
int RemoveEmptyStyleTags(const PageEdit& e);
// Whether RemoveEmptyStyleTags would remove anything.
bool HasEmptyStylePair(std::string_view text, const PageRecord& page);
// Without a selection, moves the caret behind the inline style end tags that
// follow it. 1 when it moved.
int SkipClosingStyleTags(std::string_view text, PageRecord& page);
