#pragma once
// The paragraph around the caret, found by scanning the tokens of the last
// layout (the page has no element tree): the block tag that opens it, the
// one that ends it, and the alignment block it stands in.

#include <string>
#include <string_view>

#include "page/engine/page_record.h"

// Alignment codes between the paragraph operations.
constexpr int kAlignLeft = 0, kAlignCenter = 4, kAlignRight = 8, kAlignNone = -1;

// Whether the tag at `pos` begins or ends a paragraph (its flag word has kTagBlock).
bool IsBlockTagAt(std::string_view text, int pos);

// A token of white space only.
bool IsBlankToken(const PageRecord& page, std::string_view text, int k);

// The token of the caret: the first whose end lies after the caret, or that
// ends at the caret and begins with neither '<' nor '&'. -1 when none.
int CaretTokenOf(const PageRecord& page, std::string_view text);

// Selects the paragraph around the caret: the caret goes to the block tag
// that opens it (or the token after the body start tag), the selection end
// to the block tag or body end that ends it. False when no paragraph start
// was found (then only the selection end moved, to the caret).
bool SelectParagraph(std::string_view text, PageRecord& page);

// 0 none found, 1 left, 2 centre, 3 right; `offset` gets the deciding start
// tag (the caret when none). -1 and a beep are the caller's when no caret token.
int GetBlockAlignment(std::string_view text, const PageRecord& page, int& offset);

// "<center>" (centre with the centre element) or "<div align=...>"; the
// close tag to match.
std::string BuildAlignmentOpenTag(int alignment, bool useCenterTag);
std::string BuildAlignmentCloseTag(int alignment, bool useCenterTag);
