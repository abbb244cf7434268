#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>
#include <string_view>
#include <utility>
#include <algorithm>

#include "page/engine/text_search.h"

namespace {

char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The plain byte-by-byte answer the screened search must give.
int NaiveFind(std::string_view text, std::string_view pattern, int from, int last, bool matchCase) {
  if (pattern.empty() || pattern.size() > text.size()) return -1;
  last = std::min(last, static_cast<int>(text.size() - pattern.size()));
  for (int p = std::max(from, 0); p <= last; ++p) {
    bool same = true;
    for (size_t k = 0; k < pattern.size() && same; ++k)
      same = matchCase ? text[p + k] == pattern[k] : Fold(text[p + k]) == Fold(pattern[k]);
    if (same) return p;
  }
  return -1;
}

// Texts longer than several blocks, the pattern planted at every offset (so
// hits fall on each lane and across block edges), searched from every start.
TEST(TextSearch, FindPatternAgreesWithAByteByByteSearch) {
  struct Case {
    const char* pattern;
    const char* planted;  // what is written into the text at each offset
    bool matchCase;
  };
  const Case cases[] = {
      {"zebrafish", "ZebraFish", false},  // case-blind hit
      {"zebrafish", "ZebraFish", true},   // no hit: the case differs
      {"zebrafish", "zebrafisk", false},  // first and last bytes pass the screen, the middle does not
      {"q", "Q", false},                  // one byte: first and last are the same
      {"a[b", "A[B", false},              // non-letters match only themselves
      {"[@", "{`", false},                // bytes next to the letters do not fold
  };
  const std::string filler = "the quick brown fox jumps over the lazy dog <p> &amp; 0123456789 the end of it all";
  const size_t size = 140;  // more than two rounds of sixty-four starts
  for (const Case& c : cases) {
    for (size_t at = 0; at + std::strlen(c.planted) <= size; ++at) {
      std::string text = (filler + filler).substr(0, size);
      text.replace(at, std::strlen(c.planted), c.planted);
      for (int from = 0; from < static_cast<int>(size); from += 3)
        for (int last : {from, from + 15, from + 16, from + 63, from + 64, static_cast<int>(size) - 1, 1000})
          ASSERT_EQ(FindPatternIn(text, c.pattern, from, last, c.matchCase),
                    NaiveFind(text, c.pattern, from, last, c.matchCase))
              << c.pattern << " in " << text << " from " << from << " to " << last;
    }
  }
  EXPECT_EQ(FindPatternIn("abc", "abcd", 0, 10, false), -1);
  EXPECT_EQ(FindPatternIn("abc", "", 0, 10, false), -1);
}

// One finder used for search after search keeps the block it screened
// last: each search must still give what a fresh one gives, whether it goes
// on from past the hit before (inside the block, at its edge, beyond it) or
// from a place at or before that hit, or to another `last`.
TEST(TextSearch, PatternFinderSearchAfterSearchAgreesWithAByteByByteSearch) {
  std::string text;
  for (const char* part : {"The end: these three trees, <p>every EVE eve</p>", " &eacute;&Eacute; here; ee eee ",
                           "e E the theme then", "                       xx                         e"})
    text += std::string(part) + part;
  const int size = static_cast<int>(text.size());
  for (const char* pattern : {"e", "E", "ee", "the", "e e", " ", "ea"})
    for (const bool matchCase : {false, true})
      for (const int last : {size, size - 20, 40}) {
        const int n = static_cast<int>(std::strlen(pattern));
        for (int step = 1; step <= n + 2; ++step) {
          // From each hit's end (step n, as Replace All goes), inside it, past it.
          PatternFinder finder(text, pattern, matchCase);
          for (int from = 0, hit = 0; hit >= 0; from = hit + step) {
            hit = finder.Find(from, last);
            ASSERT_EQ(hit, NaiveFind(text, pattern, from, last, matchCase))
                << pattern << " from " << from << " to " << last << " step " << step;
          }
        }
        // Every start in order, then some back up, then another last.
        PatternFinder finder(text, pattern, matchCase);
        std::vector<std::pair<int, int>> searches;
        for (int from = 0; from < size; ++from) searches.emplace_back(from, last);
        for (int from = size - 1; from >= 0; from -= 9) searches.emplace_back(from, last);
        for (int from = 0; from < size; from += 5) searches.emplace_back(from, from % 2 ? last : from + 17);
        for (const auto& [from, to] : searches)
          ASSERT_EQ(finder.Find(from, to), NaiveFind(text, pattern, from, to, matchCase))
              << pattern << " from " << from << " to " << to;
      }
}

// Every hit one search after another takes, each from the end of the one
// before, whether the finder takes a round's hits at once (one byte, two
// different bytes) or one by one (two alike, which may overlap; more).
TEST(TextSearch, PatternFinderAppendsEveryHitAsSearchAfterSearchTakesThem) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "aAbaaab<x"[(i * 7 + i / 5) % 9];
  const int size = static_cast<int>(text.size());
  for (const char* pattern : {"a", "A", "<", "ab", "aa", "AaA", "ba<"})
    for (const bool matchCase : {false, true})
      for (int from = -1; from < size; from += 17)
        for (const int last : {from, from + 63, from + 64, from + 130, size - 2, size + 5}) {
          std::vector<int> expected;
          const int n = static_cast<int>(std::strlen(pattern));
          for (int hit = NaiveFind(text, pattern, from, last, matchCase); hit >= 0;
               hit = NaiveFind(text, pattern, hit + n, last, matchCase))
            expected.push_back(hit);
          std::vector<int> hits = {-7};  // appended to what is there
          PatternFinder(text, pattern, matchCase).AppendEvery(from, last, hits);
          expected.insert(expected.begin(), -7);
          ASSERT_EQ(hits, expected) << pattern << " case " << matchCase << " from " << from << " to " << last;
        }
}

// Leading bytes against a byte-by-byte compare at every place of a text,
// with sixteen bytes or more behind the place and with fewer (the text's end):
// whether all of them stand there, and how many from the first do.
TEST(TextSearch, LeadingBytesAgreeWithAByteByByteCompare) {
  const std::string text = "Caf&eacute; CAF&EACUTE; caf@ cAF` [x{X} zebra ZEBRA zebrafish-and-sixteen-more Caf";
  const int size = static_cast<int>(text.size());
  for (const char* bytes : {"caf&eacute;", "CAF", "c", "@", "`", "[x", "{X}", "zebrafish-and-sixteen", "Caf"})
    for (const bool matchCase : {false, true}) {
      const LeadingBytes head(bytes, matchCase);
      const std::string_view leading = std::string_view(bytes).substr(0, 16);
      ASSERT_EQ(head.size(), static_cast<int>(leading.size()));
      for (int at = -1; at <= size; ++at) {
        bool same = at >= 0 && at + head.size() <= size;
        for (int i = 0; same && i < head.size(); ++i)
          same = matchCase ? text[static_cast<size_t>(at + i)] == leading[static_cast<size_t>(i)]
                           : Fold(text[static_cast<size_t>(at + i)]) == Fold(leading[static_cast<size_t>(i)]);
        ASSERT_EQ(head.At(text, at), same) << bytes << " at " << at << " case " << matchCase;
        int length = 0;
        while (at >= 0 && length < head.size() && at + length < size &&
               (matchCase ? text[static_cast<size_t>(at + length)] == leading[static_cast<size_t>(length)]
                          : Fold(text[static_cast<size_t>(at + length)]) == Fold(leading[static_cast<size_t>(length)])))
          ++length;
        ASSERT_EQ(head.SameLength(text, at), length) << bytes << " at " << at << " case " << matchCase;
      }
    }
}

TEST(TextSearch, FindAnyOfThreeBytesStopsAtTheFirstOfThemBeforeTheLimit) {
  std::string text(80, 'x');
  for (size_t at = 0; at < text.size(); ++at) {
    std::string t = text;
    t[at] = "<zZ"[at % 3];
    for (int from = 0; from < 80; from += 5)
      for (int limit : {0, 17, 33, 80}) {
        const int expected = static_cast<int>(at) >= from && static_cast<int>(at) < limit ? static_cast<int>(at)
                                                                                           : std::max(from, limit);
        ASSERT_EQ(FindAnyOfThreeBytes(t, from, limit, '<', 'z', 'Z'), expected) << at << " " << from << " " << limit;
      }
  }
}

// Both ways of screening a round, the processor's widest and blocks of
// sixteen, each in turn; the default again after.
template <class Run>
void ForBothRoundWidths(Run run) {
  for (const bool wide : {true, false}) {
    SCOPED_TRACE(wide ? "wide rounds" : "blocks of sixteen");
    UseWideRounds(wide);
    run();
    if (::testing::Test::HasFatalFailure()) break;
  }
  UseWideRounds(true);
}

// Two bytes planted at every pair of offsets of a text longer than the wide
// rounds of four blocks, searched forwards and backwards over many ranges.
TEST(TextSearch, ByteScansAgreeWithALoopOverTheRange) {
  const int size = 150;
  ForBothRoundWidths([&] {
    for (int first = 0; first < size; first += 3)
      for (int second = first; second < size; second += 11) {
        std::string text(size, 'x');
        text[first] = '<';
        text[second] = '>';
        for (int from = 0; from < size; from += 7)
          for (int limit : {from, from + 1, from + 16, from + 63, from + 64, from + 65, size}) {
            const int end = std::min(limit, size);
            int firstOf = std::max(from, end), lastOf = -1;  // none: the end of the range
            for (int p = end - 1; p >= from; --p)
              if (text[p] != 'x') firstOf = p, lastOf = std::max(lastOf, p);
            ASSERT_EQ(FindAnyOfThreeBytes(text, from, limit, '<', '>', '>'), firstOf)
                << first << " " << second << " " << from << " " << limit;
            ASSERT_EQ(FindLastOfTwoBytes(text, from, limit, '<', '>'), lastOf)
                << first << " " << second << " " << from << " " << limit;
          }
      }
  });
}

// Bytes the text must hold from two behind a pair on, unless a '<' stands
// from one behind the pair to the last of them.
struct ThenBytes {
  std::string_view bytes;
  bool matchCase;
};

// The positions the walk from `from` stands on whose byte is in `first`,
// whose following byte is in `next` (any, when empty) and behind which
// `then` stands, then the end.
std::vector<int> WalkedPairs(std::string_view text, std::string_view first, std::string_view next, int from,
                             int limit, ThenBytes then = {}) {
  const int size = static_cast<int>(text.size());
  const auto thenHolds = [&](int p) {
    if (then.bytes.empty()) return true;
    if (text.substr(static_cast<size_t>(p) + 1, then.bytes.size() + 1).find('<') != std::string_view::npos) return true;
    for (size_t k = 0; k < then.bytes.size(); ++k) {
      const size_t at = static_cast<size_t>(p) + 2 + k;
      if (at >= text.size()) return false;
      if (then.matchCase ? text[at] != then.bytes[k] : Fold(text[at]) != Fold(then.bytes[k])) return false;
    }
    return true;
  };
  std::vector<int> expected;
  bool inTag = false;  // the last '<' or '>' since `from` is a '<'
  for (int p = from; p < std::min(limit, size); ++p) {
    const bool firstByte = first.find(text[p]) != std::string_view::npos;
    const bool nextByte = next.empty() || (p + 1 < size && next.find(text[p + 1]) != std::string_view::npos);
    if (firstByte && nextByte && !inTag && thenHolds(p)) expected.push_back(p);
    if (text[p] == '<' || text[p] == '>') inTag = text[p] == '<';
  }
  expected.push_back(std::max(from, std::min(limit, size)));
  return expected;
}

// Bytes of a few kinds in every order, so pairs fall on each lane, across
// block edges and at the text's end, with stretches of no first byte long
// enough to be passed over, tags open across them or closed inside them.
std::string PairsText(unsigned seed) {
  std::string text;
  const auto random = [&](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
  };
  for (int i = 0; i < 400; ++i) {
    if (random(40) == 0) {
      std::string stretch(static_cast<size_t>(64 + random(150)), 'x');
      stretch[static_cast<size_t>(random(static_cast<int>(stretch.size())))] = "<>"[random(2)];
      text += stretch;
    }
    text += "aAb<x \n>"[random(8)];
  }
  return text;
}

// A letter in both cases, or one byte; each with every kind of following set.
constexpr std::string_view kFirstBytes[] = {"aA", "bb"};
constexpr std::string_view kNextBytes[] = {"", "b", "bB<", " \r\n<", "x"};
// Bytes behind the pair: none, letters in either case or in one, a
// non-letter, up to the most the screen takes.
constexpr ThenBytes kThenBytes[] = {{"", false}, {"a", false},  {"bA", false},
                                    {"bA", true}, {"x", true}, {"aab", false}};


TEST(TextSearch, ReachedBytePairsAgreeWithAWalkOverTheRange) {
  const std::string text = PairsText(7);
  const int size = static_cast<int>(text.size());
  ForBothRoundWidths([&] {
    for (const std::string_view first : kFirstBytes)
      for (const std::string_view next : kNextBytes)
        for (const ThenBytes& then : kThenBytes) {
          if (!then.bytes.empty() && next != "bB<" && next != "") continue;  // `then` goes with a word's letters
          for (int from = 0; from < size; from += 5)
            for (int limit : {from, from + 1, from + 15, from + 64, from + 70, from + 200, size, size + 9}) {
              const std::vector<int> expected = WalkedPairs(text, first, next, from, limit, then);
              const int end = expected.back();
              ReachedBytePairs pairs(text, from, limit, static_cast<unsigned char>(first[0]),
                                     static_cast<unsigned char>(first[1]), next, then.bytes, then.matchCase);
              std::vector<int> found;
              do found.push_back(pairs.Next());
              while (found.back() != end && found.size() <= expected.size());
              ASSERT_EQ(found, expected) << first << " next " << next << " then " << then.bytes << " from " << from
                                         << " limit " << limit;
              ASSERT_EQ(pairs.Next(), end);  // and stays at the end
            }
        }
  });
}

// A search that stops at a position and goes on from a later one (past a
// match, or behind a tag) keeps its screen: it must give what one made anew
// from there gives, from inside the round it stands in, from its end, from
// beyond the rounds not yet screened and from past the limit; and it must
// refuse a place before the round it stands in or one it returned already.
TEST(TextSearch, ReachedBytePairsGoOnFromALaterPlaceAsIfMadeAnew) {
  const std::string text = PairsText(11);
  const int size = static_cast<int>(text.size());
  unsigned seed = 3;
  const auto random = [&](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
  };
  ForBothRoundWidths([&] {
    for (const std::string_view first : kFirstBytes)
      for (const std::string_view next : kNextBytes)
        for (const int limit : {size, size / 2, 90})
          for (int run = 0; run < 20; ++run) {
            int from = random(40);
            ReachedBytePairs pairs(text, from, limit, static_cast<unsigned char>(first[0]),
                                   static_cast<unsigned char>(first[1]), next);
            for (int steps = 0; steps < 400; ++steps) {
              const std::vector<int> expected = WalkedPairs(text, first, next, from, std::max(limit, from));
              // Take a few positions, then skip on from the last one taken.
              const int taken = std::min(1 + random(4), static_cast<int>(expected.size()));
              int last = from;
              for (int i = 0; i < taken; ++i) {
                last = pairs.Next();
                ASSERT_EQ(last, expected[static_cast<size_t>(i)])
                    << first << " next " << next << " from " << from << " limit " << limit;
              }
              if (last >= size) break;
              from = last + 1 + (random(3) == 0 ? random(200) : random(8));
              ASSERT_FALSE(pairs.SkipTo(last - 64)) << "a place before the round read";
              ASSERT_FALSE(pairs.SkipTo(last)) << "a place already returned";
              ASSERT_TRUE(pairs.SkipTo(from)) << from;
            }
          }
  });
}

// Text where entities and tags crowd the pairs: '&' before letter runs
// short and long, ';', tags back to back, comments, '<' that open no tag,
// all at every offset from the rounds' edges.
std::string EntitiesAndTagsText(unsigned seed) {
  static constexpr const char* kPieces[] = {
      "a",   "b",     "ab",      "aB",     "&",          ";",      "&ab;",     "&aaaaaaaaaaaab;",
      "<i>", "</b>",  "<b><i>",  "<!-->",  "<!-- a -->", "<a<b>",  " ",        "\n",
      "x",   "a<b>b", "a</i> ",  "a<br>.", "a<i><b>b",   "A<u>",   ">",        "a&b"};
  std::string text;
  const auto random = [&](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
  };
  while (text.size() < 1500) text += kPieces[random(static_cast<int>(std::size(kPieces)))];
  return text;
}

// The rules the skips follow, a byte at a time.
bool InEntityNameByTheRule(std::string_view text, int p) {
  const auto low = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  if (text[p] == '<' || text[p] == '>' || low(text[p])) return false;
  for (int i = p - 1; i >= 0 && i >= p - kLongestEntityName; --i) {
    if (text[i] == '&') return true;
    if (text[i] == ';' || text[i] == '<' || text[i] == '>' || low(text[i])) return false;
  }
  return false;
}
bool BeforeDeadTagsByTheRule(std::string_view text, int p, std::string_view next) {
  const int size = static_cast<int>(text.size());
  int open = p + 1;
  if (open >= size || text[open] != '<') return false;
  for (;;) {
    if (open + 1 < size && text[open + 1] == '!') return false;
    int mark = open + 1;
    while (mark < size && text[mark] != '<' && text[mark] != '>') ++mark;
    if (mark >= size || text[mark] == '<') return false;
    if (mark + 1 >= size) return true;
    if (text[mark + 1] != '<') return next.find(text[mark + 1]) == std::string_view::npos;
    open = mark + 1;
  }
}

// With skips the screen leaves out every place in an entity's name, and
// places before tags with the wrong byte behind (where it reads those tags
// whole): never one the rules keep. Both round widths leave out the same.
TEST(TextSearch, ReachedBytePairsSkipEntityNamesAndDeadTags) {
  for (const unsigned seed : {1u, 2u, 3u}) {
    const std::string text = EntitiesAndTagsText(seed);
    const int size = static_cast<int>(text.size());
    for (const std::string_view next : {std::string_view(), std::string_view("bB<")})
      for (const bool entityNames : {false, true})
        for (const bool deadTags : {false, true}) {
          if (deadTags && next.empty()) continue;
          PairSkips skips;
          skips.entityNames = entityNames;
          skips.deadTags = deadTags;
          std::vector<std::vector<int>> byWidth;
          ForBothRoundWidths([&] {
            for (int from = 0; from < 130; from += 13) {
              const std::vector<int> walked = WalkedPairs(text, "aA", next, from, size);
              ReachedBytePairs pairs(text, from, size, 'a', 'A', next, {}, false, skips);
              std::vector<int> found;
              do found.push_back(pairs.Next());
              while (found.back() < size && found.size() <= walked.size());
              ASSERT_EQ(found.back(), size);
              size_t w = 0;
              int deadLeft = 0;
              for (const int p : found) {
                for (; walked[w] < p; ++w) {  // each walked place passed over must be one the rules leave out
                  const bool dead = deadTags && BeforeDeadTagsByTheRule(text, walked[w], next);
                  const bool entity = entityNames && InEntityNameByTheRule(text, walked[w]);
                  ASSERT_TRUE(dead || entity) << walked[w] << " seed " << seed << " from " << from;
                  deadLeft += dead && !entity;
                }
                ASSERT_EQ(walked[w], p) << "a place the walk does not stand on, seed " << seed;
                if (p < size && entityNames) {
                  ASSERT_FALSE(InEntityNameByTheRule(text, p)) << p << " seed " << seed;
                }
                ++w;
              }
              if (deadTags) {
                EXPECT_GT(deadLeft, 0) << "seed " << seed;
              }
              if (from == 0) byWidth.push_back(found);
            }
          });
          ASSERT_EQ(byWidth.size(), 2u);
          EXPECT_EQ(byWidth[0], byWidth[1]) << "seed " << seed;
        }
  }
}

// The one pass for a word of one byte gives what the screen gives one
// position at a time, on texts crowded with tags and entities, from
// places inside tags, entities and rounds alike.
TEST(TextSearch, ReachedBytesInOnePassAreThoseTheScreenGives) {
  const std::string texts[] = {EntitiesAndTagsText(4), PairsText(5)};
  ForBothRoundWidths([&] {
    for (const std::string& text : texts) {
      const int size = static_cast<int>(text.size());
      for (int from = 0; from < size; from += 7) {
        PairSkips skips;
        skips.entityNames = true;
        ReachedBytePairs pairs(text, from, size, 'a', 'A', {}, {}, false, skips);
        std::vector<std::pair<int, int>> expected = {{-1, -1}}, spans = {{-1, -1}};  // appended to what is there
        for (int p = pairs.Next(); p < size; p = pairs.Next()) expected.emplace_back(p, p + 1);
        AppendReachedBytes(text, from, 'a', 'A', spans);
        ASSERT_EQ(spans, expected) << "from " << from << " in " << text;
      }
    }
  });
}

}  // namespace
