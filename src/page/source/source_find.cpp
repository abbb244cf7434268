#include "page/source/source_find.h"

#include <algorithm>

#include "page/engine/text_search.h"

int FindSourceText(std::string_view text, std::string_view pattern, int start, bool matchCase) {
  start = std::max(start, 0);
  if (pattern.empty()) return start;
  if (pattern.size() > text.size()) return -1;
  const int lastStart = static_cast<int>(text.size() - pattern.size());
  if (const int hit = FindPatternIn(text, pattern, start, lastStart, matchCase); hit >= 0) return hit;
  return FindPatternIn(text, pattern, 0, std::min(start, lastStart + 1) - 1, matchCase);
}

std::vector<int> ReplaceAllHits(std::string_view text, std::string_view pattern, int start) {
  std::vector<int> hits;
  if (pattern.empty() || pattern.size() > text.size()) return hits;
  start = std::clamp(start, 0, static_cast<int>(text.size()));
  const int size = static_cast<int>(pattern.size()), lastStart = static_cast<int>(text.size()) - size;
  // One finder for every hit: each search goes on from the end of the hit before.
  PatternFinder finder(text, pattern, false);
  finder.AppendEvery(start, lastStart, hits);
  // The wrapped part ends before the first hit already taken.
  const int wrapEnd = hits.empty() ? static_cast<int>(text.size()) : hits.front();
  finder.AppendEvery(0, std::min(start - 1, wrapEnd - size), hits);
  return hits;
}
