#pragma once
// Finding and replacing in the page view: the search sees the page as it
// reads, stepping over tags, taking every run of spaces and line breaks and
// every line-breaking tag as one space; a replacement keeps the tags that the
// matched text crossed. Pure functions over the page text, the page record
// and the edit primitives.

#include <string>
#include <string_view>
#include <vector>

#include "page/editing/primitives.h"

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

// Replaces the match at the page's caret by `replacement` (page text): the
// end tags the match crossed before it, the start tags after it; the
// replacement and the re-opened tags are left selected. False when the text
// at the caret no longer matches.
bool ReplaceMatch(const PageEdit& e, std::string_view pattern, std::string_view replacement);
// Replaces every match from the caret onwards (upwards with `up`), each once:
// text put in is never searched again; the caret ends behind the last
// replacement made. The count replaced.
int ReplaceAllMatches(const PageEdit& e, std::string_view pattern, std::string_view replacement, bool up);
