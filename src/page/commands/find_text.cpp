#include "page/commands/find_text.h"

#include <algorithm>
#include <initializer_list>

#include "page/editing/deletion.h"
#include "page/engine/entities.h"
#include "page/engine/tag_scanner.h"
#include "page/engine/text_search.h"
#include "page/view/tag_maps.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\r' || c == '\n'; }

// A byte that reads as itself on either side of a match: none that may
// stand for a character the page also holds as a reference.
bool IsPlain(char c) { return c != '\0' && c != '<' && c != '&' && c != '>' && c != '"' && !IsBlank(c); }

// A character the page holds as a reference ('&' first), or for some of
// them as a byte that is no plain one: every one above 127 and the markup
// characters.
bool IsReferenceChar(int c) { return c >= 128 || c == '&' || c == '<' || c == '>' || c == '"'; }

// The byte besides '&' that may read as a reference character where it
// stands ('&' itself when none: a '<' opens a tag, above 127 page text holds none).
unsigned char LoneByteOf(int c) { return c == '&' || c == '>' || c == '"' ? static_cast<unsigned char>(c) : '&'; }

// Letters fold to small ones: A-Z, and Latin-1's capitals (the
// multiplication sign aside), which stand 32 below their small letters.
int Fold(int c) {
  if (c >= 'A' && c <= 'Z') return c - 'A' + 'a';
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  return c;
}

// The character at `position` (neither a blank nor a '<') as the page shows
// it, and moves past it: a reference to a reference character (ended by
// ';') as that character, any other byte as itself. A reference to a plain
// character (`&#97;`) is read byte by byte, as the screens read the bytes.
int CharacterAt(std::string_view text, int& position) {
  size_t length = 0;
  if (text[static_cast<size_t>(position)] == '&') {
    const char32_t c = ReferenceAt(text, static_cast<size_t>(position), length);
    if (c != 0 && IsReferenceChar(static_cast<int>(c))) {
      position += static_cast<int>(length);
      return static_cast<int>(c);
    }
  }
  return static_cast<unsigned char>(text[static_cast<size_t>(position++)]);
}

// The name of a tag's text from `from` up to the first '>' or space.
std::string_view TagName(std::string_view tag, size_t from) {
  if (from >= tag.size()) return {};
  const size_t end = tag.find_first_of("> ", from);
  return tag.substr(from, (end == std::string_view::npos ? tag.size() : end) - from);
}

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold(static_cast<unsigned char>(a[i])) != Fold(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The pattern's bytes from its start up to the first that is not plain (at
// most sixteen): where the text holds them, a match reads them as they stand.
std::string_view PlainHead(std::string_view pattern) {
  size_t n = 0;
  while (n < pattern.size() && n < 16 && IsPlain(pattern[n])) ++n;
  return pattern.substr(0, n);
}

// The place behind the tag whose '<' is at `position`, as the page reads it:
// behind its '>', or behind the '<' alone when that opens no tag.
int TagEnd(std::string_view text, int position) {
  const int length = static_cast<int>(text.size());
  const int close = ParseTagEnd(text.data(), length, position);
  return std::min(std::max(close + 1, position + 1), length);
}

// Whether the next character the page reads from `position` can be
// `wanted` (folded unless the case must match; not a space): a blank
// before it reads as a space, and behind tags stands the character itself
// unless one of them breaks the line, which only NextTextChar works out,
// by reading the tags' names. Most places where a match breaks off are told
// here without that.
bool NextTextCharMayBe(std::string_view text, int position, int wanted, bool matchCase) {
  const int length = static_cast<int>(text.size());
  while (position < length) {
    const char c = text[position];
    if (IsBlank(c)) return false;
    if (c != '<') {
      const int t = CharacterAt(text, position);
      return (matchCase ? t : Fold(t)) == wanted;
    }
    position = TagEnd(text, position);
  }
  return false;
}

// The length of the reference at the pattern's `index` (its '&' to the first
// ';' after it) when the text at `pos` holds the same bytes; 0 otherwise.
// Between those the bytes hold no blank, '<' or NUL, the only bytes that
// read otherwise in the text than in the pattern (or end the reading), and
// how a reference reads depends on its bytes up to its ';' alone: the same
// bytes read as the same characters on both sides.
int SameReferenceLength(std::string_view pattern, int index, std::string_view text, int pos) {
  const auto at = static_cast<size_t>(index);
  if (pattern[at] != '&' || static_cast<size_t>(pos) >= text.size() || text[static_cast<size_t>(pos)] != '&') return 0;
  for (size_t i = at + 1; i < pattern.size() && i <= at + kLongestEntityName; ++i) {
    const char c = pattern[i];
    if (IsBlank(c) || c == '<' || c == '\0') return 0;
    if (c != ';') continue;
    const size_t length = i + 1 - at;
    return text.substr(static_cast<size_t>(pos), length) == pattern.substr(at, length) ? static_cast<int>(length) : 0;
  }
  return 0;
}

// Whether the pattern from `index` matches the text from `pos` on;
// `matchEnd` is the text position after the last character taken.
bool MatchFrom(std::string_view pattern, std::string_view text, int index, int pos, int& matchEnd,
               CrossedTags* collect, bool matchCase) {
  const int length = static_cast<int>(text.size()), patternLength = static_cast<int>(pattern.size());
  for (;;) {
    // Where neither side has a blank or a tag, a byte is the character
    // itself; a blank in the text reads as a space (or the end), which no
    // other character matches.
    if (index < patternLength && pos < length && IsPlain(pattern[index])) {
      if (IsBlank(text[pos])) return false;
      if (IsPlain(text[pos])) {
        int p = static_cast<unsigned char>(pattern[index++]), t = static_cast<unsigned char>(text[pos++]);
        if (!matchCase) p = Fold(p), t = Fold(t);
        if (p != t) return false;
        continue;
      }
    }
    if (index >= patternLength) break;
    // A reference the text writes byte for byte as the pattern does reads
    // as the same character on both sides: taken whole, without decoding it
    // for each.
    if (const int same = SameReferenceLength(pattern, index, text, pos); same > 0) {
      index += same, pos += same;
      continue;
    }
    int p = NextPatternChar(pattern, index);
    if (p == 0) break;
    if (!matchCase) p = Fold(p);
    if (p != ' ' && !NextTextCharMayBe(text, pos, p, matchCase)) return false;
    int t = NextTextChar(text, pos, collect);
    if (!matchCase) t = Fold(t);
    if (p != t) return false;
  }
  matchEnd = pos;
  return true;
}

PageTextFinder::MatchStartScreen ScreenFor(std::string_view pattern, bool matchCase) {
  int index = 0;
  const int first = NextPatternChar(pattern, index), second = NextPatternChar(pattern, index);
  const auto otherCase = [&](int c) { return matchCase || c < 'a' || c > 'z' ? c : c - 'a' + 'A'; };
  PageTextFinder::MatchStartScreen screen;
  if (IsReferenceChar(first)) {
    screen.first = '&', screen.other = LoneByteOf(first);
  } else {
    screen.first = static_cast<unsigned char>(matchCase ? first : Fold(first));
    screen.other = static_cast<unsigned char>(otherCase(screen.first));
  }
  const auto setNext = [&](std::initializer_list<char> bytes) {
    std::copy(bytes.begin(), bytes.end(), screen.nextBytes);
    screen.nextCount = bytes.size();
  };
  const std::string_view head = PlainHead(pattern);
  if (head.size() > 2) screen.then = head.substr(2, ReachedBytePairs::kMostThen);
  // Behind a reference's '&' stands its name, not the next character.
  if (IsReferenceChar(first)) return screen;
  if (second == ' ') {
    setNext({' ', '\r', '\n', '<'});
  } else if (IsReferenceChar(second)) {
    setNext({'&', static_cast<char>(LoneByteOf(second)), '<'});
    screen.deadTags = true;
  } else if (second != 0) {
    const int lower = matchCase ? second : Fold(second);
    setNext({static_cast<char>(lower), static_cast<char>(otherCase(lower)), '<'});
    // Behind a tag that follows the first character the second must stand
    // (or another tag); a blank would read as a space. Only a blank second
    // character can be read from a tag itself, where it breaks the line.
    screen.deadTags = true;
  }
  return screen;
}

// Where the downward walk from `from` stands next when no match begins
// before `limit`. The walk gets there through the stop tests unless a tag
// reaches it: one that does not close before the limit, or that ends just
// before it, where the walk lands without the stop tests. Then it is the
// '<' where the walk enters that tag, and the walk steps over it itself.
[[gnu::noinline]] int PlaceBeforeLimit(std::string_view text, int from, int limit) {
  const int mark = FindLastOfTwoBytes(text, from, limit, '<', '>');
  if (mark < 0 || (text[mark] == '>' && mark + 1 < limit)) return limit;
  const int open = text[mark] == '<' ? mark : FindLastOfTwoBytes(text, from, mark, '<', '<');
  if (open < 0) return limit;
  const int close = FindLastOfTwoBytes(text, from, open, '>', '>');
  return FindAnyOfThreeBytes(text, close < 0 ? from : close + 1, open + 1, '<', '<', '<');
}

}  // namespace

int NextPatternChar(std::string_view pattern, int& index) {
  const int length = static_cast<int>(pattern.size());
  if (index >= length) return 0;
  if (!IsBlank(pattern[index])) return CharacterAt(pattern, index);
  while (index < length && IsBlank(pattern[index])) ++index;
  return ' ';
}

int NextTextChar(std::string_view text, int& position, CrossedTags* collect) {
  const int length = static_cast<int>(text.size());
  bool space = false;
  while (position < length) {
    const char c = text[position];
    if (IsBlank(c)) {
      space = true;
      ++position;
      continue;
    }
    if (c == '<') {
      const int next = TagEnd(text, position);
      // Whether the tag breaks the line matters only while no blank has
      // been read here, nor follows the tag.
      if (!space && !(next < length && IsBlank(text[next]))) {
        std::string name, attrs;
        ScanTagAt(text.data(), length, position, name, attrs);
        for (char& ch : name) ch = static_cast<char>(Fold(static_cast<unsigned char>(ch)));
        if (GetTagFlags(name) & (kTagLineBreak | kTagLineBreakStart)) space = true;
      }
      if (collect) {
        const std::string tag(text.substr(position, next - position));
        if (tag.size() > 1 && tag[1] == '/') {
          if (!RemoveMatchingOpenTag(*collect, tag)) collect->closed.push_back(tag);
        } else {
          collect->opened.push_back(tag);
        }
      }
      position = next;
      continue;
    }
    if (space) return ' ';
    return CharacterAt(text, position);
  }
  return 0;
}

bool RemoveMatchingOpenTag(CrossedTags& tags, std::string_view endTag) {
  const std::string_view name = TagName(endTag, 2);
  for (auto it = tags.opened.begin(); it != tags.opened.end(); ++it) {
    if (!SameNoCase(TagName(*it, 1), name)) continue;
    tags.opened.erase(it);
    return true;
  }
  return false;
}

bool MatchAt(std::string_view pattern, std::string_view text, int position, int& matchEnd, CrossedTags* collect,
             bool matchCase) {
  if (collect) collect->opened.clear(), collect->closed.clear();
  if (!pattern.empty() && InEntityName(text, position)) return false;
  return MatchFrom(pattern, text, 0, position, matchEnd, collect, matchCase);
}

bool FindPageText(std::string_view pattern, std::string_view text, int& caret, int& selEnd, const FindRequest& request) {
  return PageTextFinder(pattern, text, request).Find(caret, selEnd);
}

PageTextFinder::PageTextFinder(std::string_view pattern, std::string_view text, const FindRequest& request)
    : pattern_(pattern),
      text_(text),
      request_(request),
      screen_(ScreenFor(pattern, request.matchCase)),
      head_(PlainHead(pattern), request.matchCase) {}

// As MatchAt, with the pattern's plain head compared in one go: as far as
// the text holds it, the byte-by-byte match would have taken it as it stands.
// `screened`: the byte at `position` passed the screen's first byte, which
// is the head's first byte; `candidate`: the candidates gave the position,
// so it is in no entity's name.
[[gnu::always_inline]] inline bool PageTextFinder::MatchesAt(int position, int& selEnd, bool screened,
                                                             bool candidate) const {
  const int head = head_.size();
  const int taken = head == 1 && screened ? 1 : head_.SameLength(text_, position);
  // Where the text differs from the head at a byte that reads as itself
  // (any but a '<', which may open a tag the page reads over), the
  // byte-by-byte match fails there too: most candidates end here, before
  // any tag or entity is looked at.
  if (taken < head && (position + taken >= static_cast<int>(text_.size()) || text_[position + taken] != '<'))
    return false;
  if (!candidate && !pattern_.empty() && InEntityName(text_, position)) return false;
  if (taken == static_cast<int>(pattern_.size())) {  // all of it: the match ends behind the head
    selEnd = position + taken;
    return true;
  }
  return MatchFrom(pattern_, text_, taken, position + taken, selEnd, nullptr, request_.matchCase);
}

// The places from `from` on, before `limit`, that the walk reaches and
// where the screen's bytes stand, less those where MatchesAt fails at its
// first tests: in an entity's name, or before a tag with the wrong
// character behind it.
ReachedBytePairs PageTextFinder::Candidates(int from, int limit) const {
  PairSkips skips;
  skips.entityNames = true;
  skips.deadTags = screen_.deadTags;
  return ReachedBytePairs(text_, from, limit, screen_.first, screen_.other, screen_.Next(), screen_.then,
                          request_.matchCase, skips);
}

// Where the downward walk, having tried the places before `from`, stands
// next when only the bytes of the screen can begin a match: the first of
// them before `limit` that the walk reaches and where a match begins (`found`), or a place on
// the walk's way to the limit. Every place returned below `limit` is one the
// walk reaches without stopping, wrapping or finding a match on the way, so
// the search goes on from it as from the step-by-step walk. The screen of
// the run before goes on when this run goes on from where it stopped.
inline int PageTextFinder::NextPlaceDownwards(int from, int limit, bool& found, int& selEnd) {
  if (from >= limit) return from;  // a tag landed the walk at or past the limit: one step, then the stop tests
  if (!candidates_ || candidatesLimit_ != limit || !candidates_->SkipTo(from)) {
    candidates_.emplace(Candidates(from, limit));
    candidatesLimit_ = limit;
  }
  for (int candidate = candidates_->Next(); candidate < limit; candidate = candidates_->Next()) {
    if (text_[candidate] == '<') return candidate;  // the walk steps over a '<' itself
    if (MatchesAt(candidate, selEnd, true, true)) {
      found = true;
      return candidate;
    }
  }
  return PlaceBeforeLimit(text_, from, limit);
}

bool PageTextFinder::Find(int& caret, int& selEnd) {
  const std::string_view text = text_;
  const int length = static_cast<int>(text.size());
  if (length == 0) return false;
  caret = std::clamp(caret, 0, length - 1);
  const int start = caret, series = request_.seriesStart;
  bool noWrap = request_.noWrap, wrapped = false;
  const bool up = request_.up;
  const bool skip = !up && screen_.first != 0 && screen_.first != ' ';
  // Only a byte the pattern can begin with can start a match: the walk runs
  // over the others and the whole tags between, but never past the first
  // place where the search must stop or wrap.
  const auto limitHere = [&] {
    int limit = length;
    if (wrapped) limit = std::min(limit, start);
    if (series != -1 && (start < series || wrapped)) limit = std::min(limit, series + 1);
    return limit;
  };
  // The screen from the caret on steps over tags as the walk does, and it
  // holds the caret itself when a match can begin there, so the first match
  // it finds is the walk's next. Where it finds none, the walk's own steps
  // decide where the search stops or wraps, and the screen need not run over
  // that stretch again.
  int screenedTo = -1;
  if (skip && screen_.first != '<') {
    bool found = false;
    const int limit = limitHere();
    const int match = NextPlaceDownwards(caret, limit, found, selEnd);
    if (found) {
      caret = match;
      return true;
    }
    screenedTo = limit;
  }
  for (;;) {
    if (!up && text[caret] == '<') {
      const size_t close = text.find('>', caret);
      if (close == std::string_view::npos) return false;
      caret = static_cast<int>(close) + 1;
      if (caret >= length) {
        if (noWrap) return false;
        noWrap = wrapped = true;
        caret = 0;
      }
      continue;
    }
    if (up && text[caret] == '>') {
      const size_t open = text.rfind('<', caret);
      if (open == std::string_view::npos || open == 0) return false;
      caret = static_cast<int>(open) - 1;
      continue;
    }
    // Behind a tag the walk may stand on a byte no match can begin with.
    const auto here = static_cast<unsigned char>(text[caret]);
    const bool screened = skip && (here == screen_.first || here == screen_.other);
    if ((!skip || screened) && MatchesAt(caret, selEnd, screened, false)) return true;
    if (skip) {
      bool found = false;
      const int limit = limitHere();
      if (!wrapped && limit == screenedTo)  // the walk from the start holds no match before the limit
        caret = caret + 1 >= limit ? caret + 1 : PlaceBeforeLimit(text, caret + 1, limit);
      else
        caret = NextPlaceDownwards(caret + 1, limit, found, selEnd);
      if (found) return true;
    } else {
      caret += up ? -1 : 1;
    }
    if (caret >= length || caret < 0) {
      if (noWrap) return false;
      noWrap = wrapped = true;
      caret = caret < 0 ? length - 1 : 0;
    }
    if (caret == start) return false;
    if (series != -1 && caret > series && (start < series || wrapped)) return false;
    if (caret > start && wrapped) return false;
  }
}

bool ReplaceMatch(const PageEdit& e, std::string_view pattern, std::string_view replacement) {
  PageRecord& page = e.page;
  CrossedTags tags;
  int end = 0;
  if (!MatchAt(pattern, e.view(), page.m_nCaret, end, &tags, false)) return false;
  // The crossed tags are written back from the lists, so the matched bytes
  // go as they are: a tag kept in place as well would stand there twice.
  page.m_nSelEnd = end;
  if (end > page.m_nCaret && !DeleteSelectionRaw(e)) return false;
  page.m_nSelEnd = -1;
  for (const std::string& tag : tags.closed)
    if (!InsertText(e, tag, page.m_nCaret)) return false;
  int selEnd = page.m_nCaret;
  if (!replacement.empty() && !InsertText(e, replacement, selEnd)) return false;
  for (const std::string& tag : tags.opened)
    if (!InsertText(e, tag, selEnd)) return false;
  page.m_nSelEnd = selEnd;
  return true;
}

int ReplaceAllMatches(const PageEdit& e, std::string_view pattern, std::string_view replacement, bool up) {
  PageRecord& page = e.page;
  const std::string_view text = e.view();
  // Every match the text holds now, none overlapping another, found first
  // and then written in one pass: a page with thousands of matches is
  // spliced once, not once per match.
  std::vector<std::pair<int, int>> matches = EveryPageMatch(pattern, text, page.m_nCaret, up);
  if (matches.empty()) return 0;
  if (up) std::reverse(matches.begin(), matches.end());
  const int first = matches.front().first, last = matches.back().second;
  std::string span;
  int from = first, caretAfter = first;
  for (const auto& [at, end] : matches) {
    span.append(text.substr(static_cast<size_t>(from), static_cast<size_t>(at - from)));
    CrossedTags tags;
    int matchEnd = end;
    MatchAt(pattern, text, at, matchEnd, &tags, false);
    for (const std::string& tag : tags.closed) span += tag;
    span += replacement;
    for (const std::string& tag : tags.opened) span += tag;
    // The caret ends behind the replacement made last: the lowest one upwards.
    if (!up || at == first) caretAfter = first + static_cast<int>(span.size());
    from = end;
  }
  const std::string replaced(text.substr(static_cast<size_t>(first), static_cast<size_t>(last - first)));
  page.m_nSelEnd = -1;
  if (!ReplaceTextAt(e, replaced, span, first)) return 0;
  e.MarkModified();
  page.m_nCaret = caretAfter;
  return static_cast<int>(matches.size());
}

std::vector<std::pair<int, int>> EveryPageMatch(std::string_view pattern, std::string_view text, int caret, bool up) {
  if (pattern.empty()) return {};  // it would match at every place without moving
  return PageTextFinder(pattern, text, {-1, up, false, true}).EveryMatch(caret);
}

std::vector<std::pair<int, int>> PageTextFinder::EveryMatch(int caret) {
  std::vector<std::pair<int, int>> matches;
  const int length = static_cast<int>(text_.size());
  if (!request_.up && screen_.first != 0 && screen_.first != ' ' && screen_.first != '<') {
    EveryMatchDownwards(caret, matches);
    return matches;
  }
  for (;;) {
    int at = caret, end = -1;
    if (!Find(at, end)) break;
    if (request_.up) {
      if (matches.empty() || end <= matches.back().first) matches.emplace_back(at, end);
      if (at == 0) break;
      caret = at - 1;
    } else {
      matches.emplace_back(at, end);
      caret = end;
      if (caret >= length) break;
    }
  }
  return matches;
}

// One Find after another going down, each from the end of the match before,
// without the searches: each such Find screens on from its caret (where
// the walk stands out of any tag) to the end of the text and takes the
// first candidate that matches, so the one screen, restarted at each
// match's end, hands out the same matches.
void PageTextFinder::EveryMatchDownwards(int caret, std::vector<std::pair<int, int>>& matches) {
  const int length = static_cast<int>(text_.size());
  if (length == 0) return;
  const int from = std::clamp(caret, 0, length - 1);
  if (pattern_.size() == 1 && head_.size() == 1) {  // one plain byte: it matches at every candidate
    AppendReachedBytes(text_, from, screen_.first, screen_.other, matches);
    return;
  }
  ReachedBytePairs candidates = Candidates(from, length);
  for (int at = candidates.Next(); at < length; at = candidates.Next()) {
    int end = 0;
    if (!MatchesAt(at, end, true, true)) continue;
    matches.emplace_back(at, end);
    if (end >= length) break;
    // A one-byte match leaves the walk out of tags just behind `at`, where a
    // new screen would start too: the screen goes on as it is.
    if (end > at + 1) candidates.SkipTo(end);  // past `at`, the place returned, so it goes on
  }
}
