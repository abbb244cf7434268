#pragma once
// What a browse view holds of the page it shows: its own copy of the text,
// which the page record points at, and the caches of what browsing fetched.

#include <memory>
#include <string_view>

#include "page/view/state/browse_state.h"

struct PageRecord;

// The view shows `text` (`length` characters, NUL-terminated) as its own copy.
void TakeOwnText(BrowseState& browse, PageRecord& page, std::unique_ptr<char[]> text, int length);
// Takes a NUL-terminated copy of `text`, with room for edits rounded up to whole kilobytes.
void TakeCopyOfText(BrowseState& browse, PageRecord& page, std::string_view text);
// Forgets the images and failed addresses of browsing.
void ClearBrowseCaches(BrowseState& browse);
