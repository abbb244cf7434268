// Tokenizes a 1 MB page the way the layout walks it: every token, every tag's
// name and attribute list, an attribute look-up per tag, every entity decoded.
#include <benchmark/benchmark.h>

#include <string>

#include "page/engine/entities.h"
#include "page/engine/page_record.h"
#include "page/engine/tag_scanner.h"

namespace {

std::string MakePage(size_t size) {
  const std::string chunk =
      "<p align=center><font face=\"Verdana,Arial\" size=2 color=#FF8000>Caf&eacute; &amp; cr&egrave;me "
      "at 5&nbsp;&euro;</font></p>\r\n<table border=1 cellpadding=4 width=\"100%\"><tr><td bgcolor=silver>"
      "<a href=\"pics/index.htm\" target=_top>Index</a> &copy; 2024 &#169;</td></tr></table>\r\n"
      "<!-- a comment with <b>a tag</b> inside -->\r\n<img src=\"a.gif\" width=10 height=20 alt=\"A picture\">"
      " Plain words of text that wrap across the line, as most of a page is.\r\n";
  std::string page;
  page.reserve(size + chunk.size());
  while (page.size() < size) page += chunk;
  // The loop stops at or past size, so the excess is cut to give exactly size bytes; the last
  // chunk may therefore end inside a tag or an entity.
  page.resize(size);
  return page;
}

void BM_TokenizePage(benchmark::State& state) {
  std::string page = MakePage(1 << 20);
  const int end = static_cast<int>(page.size());
  PageRecord record;
  // The record holds a bare pointer into page, so page must outlive it and must not be resized
  // while the scan runs.
  record.m_pPageText = page.data();
  record.m_nPageTextLength = end;
  record.m_CharWidths.assign(page.size(), 1);
  record.m_CharHeights.assign(page.size(), 1);
  std::string name, attrs, value;
  long checksum = 0;
  for (auto _ : state) {
    int pos = 0;
    while (pos < end) {
      // ScanToken moves pos past the token; start keeps its first character, which decides between
      // tag, white space and text.
      const int start = pos;
      ScanToken(page.data(), pos, end, record);
      const char c = page[start];
      if (c == '<') {
        // Comments in the page begin with '<' as well, so they take this branch too.
        ParseTag(page.data(), end, start, name, attrs);
        checksum += FindListValue(attrs, "href", value);
      } else if (c != ' ' && c != '\r' && c != '\n') {
        for (int i = start; i < pos; ++i) {
          if (page[i] != '&') continue;
          int covered = 0;
          checksum += DecodeEntity(record, i, covered);
          i += covered - 2;
        }
      }
    }
  }
  // Using the sum keeps the compiler from dropping the look-ups and decoding whose results feed
  // it.
  benchmark::DoNotOptimize(checksum);
  // The product needs 64 bits: 2048 passes over 1048576 bytes already exceed a 32-bit int.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * end);
}
BENCHMARK(BM_TokenizePage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
