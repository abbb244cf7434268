// Opening a plain text file (or a page) as a page: the whole load path runs
// on bytes from anywhere — conversion, the page byte rule, the page's own
// path translation list — and what it gives must save and load again the
// same, under the byte rule, within the buffer it counted.
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_temp.h"
#include "page/engine/page_document.h"
#include "page/engine/page_file.h"

namespace {

// Reports which property failed, then stops the run.
void Check(bool ok, int line = __builtin_LINE()) {
  if (ok) return;
  std::fprintf(stderr, "%s:%d: property does not hold\n", __FILE__, line);
  __builtin_trap();
}

bool FollowsByteRule(const char* text, int length) {
  for (int i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c != '\r' && c != '\n' && (c < 32 || c > 127)) return false;
  }
  return true;
}

}  // namespace

// The page's path translation list is written with a sync to disk.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  UseMemoryTempFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 512 * 1024) return 0;
  const PageDocKind kind = (data[0] & 1) ? PageDocKind::kText : PageDocKind::kPage;
  const std::string raw(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string pagePath = FuzzTempFolder() + "/page.txt";
  PageDocumentState doc;
  doc.LoadPage(raw, pagePath, kind);
  Check(doc.m_pText != nullptr && doc.m_nLength >= 0 && doc.m_nLength < doc.m_nCapacity);
  Check(doc.m_pText[doc.m_nLength] == '\0');
  Check(FollowsByteRule(doc.m_pText, doc.m_nLength));
  // A list the page names is kept only below the page's folder.
  Check(doc.m_strPtlPath.empty() || doc.m_strPtlPath.rfind(FuzzTempFolder() + "/", 0) == 0);
  const std::string loaded(doc.m_pText, static_cast<size_t>(doc.m_nLength));
  const auto saved = doc.PrepareSave();
  Check(saved.has_value());
  // What is saved is the text (the credit paragraph aside), and opens again
  // as exactly what was saved.
  Check(saved->size() >= loaded.size());
  PageDocumentState again;
  again.LoadPage(*saved, pagePath, PageDocKind::kPage);
  Check(std::string(again.m_pText, static_cast<size_t>(again.m_nLength)) == *saved);
  return 0;
}
