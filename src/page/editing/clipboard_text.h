#pragma once
// What the page view's Copy, Cut and Paste put on and take from the desktop
// clipboard. Copy gives a fragment that stands on its own (the styles open
// where the selection starts reopened, what it closes opened, what it leaves
// open closed); Cut gives the selected source as it is; Paste turns desktop
// text into page text.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "page/engine/entities.h"

struct PageRecord;

// The inline style code of the style tag at `pos` (start or end form), -1
// when the tag is none of them. `isClose` (when given) tells the end form.
int ClassifyStyleTag(std::string_view text, int pos, bool* isClose = nullptr);
// The element name of an inline style code (empty for an unknown code).
std::string_view InlineStyleName(int code);
// Appends the codes of the inline styles left open at the end of `text`.
void CollectOpenInlineStyles(std::string_view text, std::vector<int>& codes);

// Whether a (lower-case) element name needs an end tag.
using NeedsEndTag = std::function<bool(const std::string& name)>;

// Balances `fragment` in place against the caret's open styles of `page`
// (taken from `text`); returns how many of them it leaves open at its start.
int CloseFragmentTags(std::string_view text, const PageRecord& page, std::string& fragment,
                      const NeedsEndTag& needsEnd);
// The fragment Copy puts on the clipboard for the page's selection.
std::string BuildCopyFragment(std::string_view text, const PageRecord& page, const NeedsEndTag& needsEnd);
// The bytes Cut puts on the clipboard: the selection as it is.
std::string SelectedBytes(std::string_view text, const PageRecord& page);

// Desktop text (UTF-8) to page text: ASCII as it is, TAB and other control
// characters a space, NUL dropped, CR and LF kept, other characters entities;
// markup ('<', '>', '&') kept unless `place` says it is text to be shown as
// it stands.
std::string PasteTextToPageText(std::string_view utf8, PageTextPlace place = PageTextPlace::kText);
