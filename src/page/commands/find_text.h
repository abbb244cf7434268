#pragma once
// Finding and replacing in the page view: the search sees the page as it
// reads, stepping over tags, taking every run of spaces and line breaks and
// every line-breaking tag as one space, and a reference to a character above
// 127 or to '<', '>', '&' or '"' as that one character (in the pattern, which
// is page text too, as well); a replacement keeps the tags that the matched
// text crossed. Pure functions over the page text, the page record
// and the edit primitives.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "page/editing/primitives.h"
#include "page/engine/text_search.h"

// The tags a match crossed, each as written from '<' to '>': start tags of
// elements the match leaves open (oldest first), and end tags of elements
// opened before it.
struct CrossedTags {
  std::vector<std::string> opened, closed;
};

// The next character of the search text; a run of spaces, CRs and LFs gives
// one space; 0 at the end.
int NextPatternChar(std::string_view pattern, int& index);
// The next character of the page text as the search sees it; 0 at the end.
// With `collect`, the tags stepped over are gathered there.
int NextTextChar(std::string_view text, int& position, CrossedTags* collect);
// Removes the oldest gathered start tag of the end tag's element; false when none.
bool RemoveMatchingOpenTag(CrossedTags& tags, std::string_view endTag);
// Whether the pattern matches the page text at `position`; `matchEnd` is the
// text position after the last character taken.
bool MatchAt(std::string_view pattern, std::string_view text, int position, int& matchEnd, CrossedTags* collect,
             bool matchCase);

struct FindRequest {
  int seriesStart = -1;  // where a series of Find Next began, -1 none
  bool up = false;
  bool matchCase = false;
  bool noWrap = true;
};
// Searches from `caret`; on a hit `caret` is the match start and `selEnd` its
// end. On a miss `caret` is left where the search stopped.
bool FindPageText(std::string_view pattern, std::string_view text, int& caret, int& selEnd, const FindRequest& request);

// One search after another over the same text with the same request, each
// as FindPageText from its caret: a series going down (each from where the
// one before stopped, as Replace All takes every match) screens the text
// once, not once a search. The text must not change while it is in use.
class PageTextFinder {
 public:
  PageTextFinder(std::string_view pattern, std::string_view text, const FindRequest& request);
  bool Find(int& caret, int& selEnd);
  // Every match Replace All takes, [start, end) each, in the order it finds
  // them: one Find after another, the first from `caret`, each next from
  // the end of the match before (up: from the place before its start,
  // keeping only matches that end before the one taken last), until one
  // finds none. For a request that neither wraps nor runs a series, as
  // Replace All's; going down, the screen runs on from match to match.
  std::vector<std::pair<int, int>> EveryMatch(int caret);

  // The bytes a match of the pattern can begin with: its first character
  // (in both cases unless the case must match), followed by a byte from
  // which the page reads the pattern's second character next: that
  // character, a blank when it is a space, or a tag, which the page reads over.
  // Where the pattern's first three bytes or more read as they stand, the
  // bytes behind those two (`then`, a few of them) narrow the screen too.
  struct MatchStartScreen {
    unsigned char first = 0, other = 0;
    char nextBytes[4] = {};
    size_t nextCount = 0;  // none: any byte may follow
    std::string_view then;
    bool deadTags = false;  // a tag after the first character must have the second behind it
    std::string_view Next() const { return {nextBytes, nextCount}; }
  };

 private:
  ReachedBytePairs Candidates(int from, int limit) const;
  int NextPlaceDownwards(int from, int limit, bool& found, int& selEnd);
  void EveryMatchDownwards(int caret, std::vector<std::pair<int, int>>& matches);
  bool MatchesAt(int position, int& selEnd, bool screened, bool candidate) const;

  std::string_view pattern_, text_;
  FindRequest request_;
  MatchStartScreen screen_;
  LeadingBytes head_;  // the pattern's bytes up to its first blank or '<'
  std::optional<ReachedBytePairs> candidates_;  // of the last downward run, up to candidatesLimit_
  int candidatesLimit_ = -1;
};

// Replaces the match at the page's caret by `replacement` (page text): the
// end tags the match crossed before it, the start tags after it; the
// replacement and the re-opened tags are left selected. False when the text
// at the caret no longer matches.
bool ReplaceMatch(const PageEdit& e, std::string_view pattern, std::string_view replacement);
// Replaces every match from the caret onwards (upwards with `up`), each once:
// text put in is never searched again; the caret ends behind the last
// replacement made. The count replaced.
int ReplaceAllMatches(const PageEdit& e, std::string_view pattern, std::string_view replacement, bool up);
// The matches Replace All takes, [start, end) each, in the order it finds
// them: from `caret` to the end (up: to the top), none overlapping another.
std::vector<std::pair<int, int>> EveryPageMatch(std::string_view pattern, std::string_view text, int caret, bool up);
