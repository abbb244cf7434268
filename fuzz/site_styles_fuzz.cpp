// Feeds arbitrary bytes to the reader of the references style text makes,
// as a style sheet and as a page with its <style> blocks and style
// attributes: every reference found lies inside the text, in order.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "site/site_crawl.h"
#include "site/site_styles.h"

namespace {

void Check(bool ok, int line = __builtin_LINE()) {
  if (ok) return;
  std::fprintf(stderr, "site styles fuzz check failed at line %d\n", line);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<StyleRef> refs;
  StyleReferences(text, refs);
  size_t last = 0;
  for (const StyleRef& ref : refs) {
    Check(ref.pos >= last && ref.pos <= text.size() && ref.length <= text.size() - ref.pos && ref.length > 0);
    last = ref.pos + ref.length;
  }
  Check(StyleBlockEnd(text, 0) <= text.size());
  SiteCrawlResult sheet, page;
  ScanStyleSheet(text, "/s/css/site.css", sheet);
  ScanSitePage(text, "/s/index.htm", page);
  Check(sheet.links.size() == sheet.kinds.size() && page.links.size() == page.kinds.size());
  return 0;
}
