/*
 * Hands page text to the browse state, which owns the buffer; the page record keeps a raw pointer
 * that dangles once that buffer is replaced.
 */
#include "page/view/input/browse_page.h"

#include <cstring>

#include "page/engine/page_record.h"

void TakeOwnText(BrowseState& browse, PageRecord& page, std::unique_ptr<char[]> text, int length) {
  browse.m_OwnText = std::move(text);
  browse.m_nOwnTextLength = length;
  page.m_pOwnText = browse.m_OwnText.get();
  page.m_nOwnTextLength = length;
}

void TakeCopyOfText(BrowseState& browse, PageRecord& page, std::string_view text) {
  // Exactly 1024 characters get 2048 bytes, so the final zero always fits.
  auto copy = std::make_unique<char[]>((text.size() / 1024 + 1) * 1024);  // zeroed: NUL-terminated
  std::memcpy(copy.get(), text.data(), text.size());
  TakeOwnText(browse, page, std::move(copy), static_cast<int>(text.size()));
}

void ClearBrowseCaches(BrowseState& browse) {
  browse.BrowseImageCache.clear();
  browse.FailedUrlSet.clear();
}
