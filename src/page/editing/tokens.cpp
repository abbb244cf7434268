#include "page/editing/tokens.h"

int TokenAt(const PageRecord& page, std::string_view text, int p, std::string_view notFirst) {
  const int n = TokenCountOf(page);
  for (int k = 0; k < n; ++k) {
    const int end = page.m_TokenEnd[k];
    if (end > p) return k;
    if (end == p && notFirst.find(ByteAt(text, page.m_TokenStart[k])) == std::string_view::npos &&
        page.m_TokenStart[k] < end)
      return k;
  }
  return -1;
}
