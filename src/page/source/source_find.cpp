#include "page/source/source_find.h"

#include <algorithm>
#include <functional>

namespace {

unsigned char Fold(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c; }

// One pattern searched many times over one text, skipping ahead as
// Boyer-Moore-Horspool does (the find of an absent word in a large page).
class Searcher {
 public:
  Searcher(std::string_view text, std::string_view pattern, bool matchCase)
      : text_(text),
        size_(pattern.size()),
        searcher_(pattern.begin(), pattern.end(), Hash{matchCase}, Equal{matchCase}) {}

  // The first hit starting in [from, last], or -1.
  int Find(int from, int last) const {
    if (from > last) return -1;
    const auto begin = text_.begin() + from;
    const auto end = text_.begin() + std::min(static_cast<size_t>(last) + size_, text_.size());
    const auto hit = std::search(begin, end, searcher_);
    return hit == end ? -1 : static_cast<int>(hit - text_.begin());
  }

 private:
  struct Hash {
    bool exact;
    size_t operator()(char c) const {
      const auto u = static_cast<unsigned char>(c);
      return exact ? u : Fold(u);
    }
  };
  struct Equal {
    bool exact;
    bool operator()(char a, char b) const {
      const auto ua = static_cast<unsigned char>(a), ub = static_cast<unsigned char>(b);
      return exact ? ua == ub : Fold(ua) == Fold(ub);
    }
  };
  std::string_view text_;
  size_t size_;
  std::boyer_moore_horspool_searcher<std::string_view::const_iterator, Hash, Equal> searcher_;
};

}  // namespace

int FindSourceText(std::string_view text, std::string_view pattern, int start, bool matchCase) {
  start = std::max(start, 0);
  if (pattern.empty()) return start;
  if (pattern.size() > text.size()) return -1;
  const int lastStart = static_cast<int>(text.size() - pattern.size());
  const Searcher searcher(text, pattern, matchCase);
  if (const int hit = searcher.Find(start, lastStart); hit >= 0) return hit;
  return searcher.Find(0, std::min(start, lastStart + 1) - 1);
}

std::vector<int> ReplaceAllHits(std::string_view text, std::string_view pattern, int start) {
  std::vector<int> hits;
  if (pattern.empty() || pattern.size() > text.size()) return hits;
  start = std::clamp(start, 0, static_cast<int>(text.size()));
  const int size = static_cast<int>(pattern.size()), lastStart = static_cast<int>(text.size()) - size;
  const Searcher searcher(text, pattern, false);
  for (int hit = searcher.Find(start, lastStart); hit >= 0; hit = searcher.Find(hit + size, lastStart))
    hits.push_back(hit);
  // The wrapped part ends before the first hit already taken.
  const int wrapEnd = hits.empty() ? static_cast<int>(text.size()) : hits.front();
  const int wrapLast = std::min(start - 1, wrapEnd - size);
  for (int hit = searcher.Find(0, wrapLast); hit >= 0; hit = searcher.Find(hit + size, wrapLast)) hits.push_back(hit);
  return hits;
}
