#include "page/engine/tag_scanner.h"

#include <algorithm>
#include <cstring>

#include "page/engine/ascii_text.h"
#include "page/engine/page_record.h"

namespace {

bool IsTagSpace(char c) { return c == ' ' || c == '\r' || c == '\n'; }

void SkipTagSpaces(const char* text, int& p, int end) {
  while (p < end && IsTagSpace(text[p])) ++p;
}

bool StartsComment(const char* text, int p, int end) {
  return end - p >= 3 && text[p] == '!' && text[p + 1] == '-' && text[p + 2] == '-';
}

// Walks a comment from `p` (just after its '<'). A '>' closes the comment when
// "--" stands before it or when no '<' inside the comment is still waiting for
// its own '>'. Returns the offset of that '>', or `end`.
int WalkComment(const char* text, int p, int end) {
  int unmatched = 0;
  for (; p < end; ++p) {
    if (text[p] == '<') {
      ++unmatched;
    } else if (text[p] == '>') {
      if (text[p - 1] == '-' && text[p - 2] == '-') return p;
      if (unmatched == 0) return p;
      --unmatched;
    }
  }
  return end;
}

// The first '>' or '<' from `p`, or `end`: a tag ends at the first '>',
// unless a '<' comes first.
int TagCloseFrom(const char* text, int p, int end) {
#if defined(__SSE2__)
  // Sixteen bytes at a time while that many are left: a tag with attributes is tens of bytes long.
  const __m128i close = _mm_set1_epi8('>'), open = _mm_set1_epi8('<');
  for (; end - p >= 16; p += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + p));
    const int found = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, close), _mm_cmpeq_epi8(bytes, open)));
    if (found != 0) return p + __builtin_ctz(static_cast<unsigned>(found));
  }
#endif
  while (p < end && text[p] != '>' && text[p] != '<') ++p;
  return p;
}

// Walks the attributes of a tag from `p` (after its name) to its '>' at
// `gt`: `fn(nameFrom, nameTo, valueFrom, valueTo, quoted)` for each pair
// with a name (a pair without one would end the attribute list early and
// hide the attributes after it, so it is not reported), the value's span
// inside its quotes, -1 for both when there is no '='. `fn` returns false
// to stop the walk.
template <class Fn>
void WalkTagAttributes(const char* text, int p, int gt, Fn&& fn) {
  SkipTagSpaces(text, p, gt);
  while (p < gt) {
    const int nameFrom = p;
    while (p < gt && text[p] != '=' && !IsTagSpace(text[p])) ++p;
    const int nameTo = p;
    int valueFrom = -1, valueTo = -1;
    bool quoted = false;
    SkipTagSpaces(text, p, gt);
    if (p < gt && text[p] == '=') {
      ++p;
      while (p < gt && text[p] == ' ') ++p;
      quoted = p < gt && text[p] == '"';
      valueFrom = quoted ? p + 1 : p;
      p = valueFrom;
      if (quoted) {
        while (p < gt && text[p] != '"') ++p;
        valueTo = p;
        if (p < gt) ++p;  // the closing quote
      } else {
        while (p < gt && text[p] != '=' && !IsTagSpace(text[p])) ++p;
        valueTo = p;
      }
    }
    SkipTagSpaces(text, p, gt);
    if (nameTo > nameFrom && !fn(nameFrom, nameTo, valueFrom, valueTo, quoted)) return;
  }
}

}  // namespace

void ScanToken(const char* text, int& pos, int end, PageRecord& page, char* out, int outSize) {
  if (pos >= end) return;
  const int start = pos;
  const unsigned char c = static_cast<unsigned char>(text[pos]);
  bool includeStopByte = false;
  if (IsSeparatorByte(c)) {
    ++pos;
  } else if (c == '<') {
    if (page.m_bRawText) {
      std::string name, attrs;
      ParseTag(text, end, pos, name, attrs);
      if (EqualsNoCase(name, page.m_strAwaitedEndTag)) page.m_bRawText = 0;  // </XMP> ends xmp too
    }
    if (page.m_bRawText) {
      ++pos;
    } else {
      int p = pos + 1;
      if (StartsComment(text, p, end)) {
        int stop = WalkComment(text, p, end);
        pos = stop < end ? stop + 1 : end;
      } else {
        while (p < end && text[p] != '>' && text[p] != '<') ++p;
        if (p >= end) pos = end;
        else if (text[p] == '>') pos = p + 1;
        else pos = start + 1;  // the first '<' did not start a tag
      }
    }
  } else {
    pos = TextRunEnd(text, pos, end);
    includeStopByte = pos < end;
  }
  if (out && outSize > 0) {
    int n = pos - start + (includeStopByte ? 1 : 0);
    if (n > outSize - 1) n = outSize - 1;
    std::memcpy(out, text + start, static_cast<size_t>(n));
    out[n] = '\0';
  }
}

int ReadTagToken(const char* text, int end, int pos, std::string& name, std::string& attrs, int& tokenEnd) {
  name.clear();
  attrs.clear();
  int start = (pos < end && text[pos] == '<') ? pos + 1 : pos;
  if (StartsComment(text, start, end)) {
    name = "!";
    attrs.append(2, '\0');
    const int stop = WalkComment(text, start, end);
    tokenEnd = stop < end ? stop + 1 : end;
    return stop;
  }
  const int gt = TagCloseFrom(text, start, end);
  if (gt >= end || text[gt] == '<') {
    attrs.append(2, '\0');
    tokenEnd = gt >= end ? end : pos + 1;  // a '<' before any '>': the first '<' did not start a tag
    return start + 1;
  }
  tokenEnd = gt + 1;
  int p = start;
  while (p < gt && !IsTagSpace(text[p])) ++p;
  name.assign(text + start, static_cast<size_t>(std::min(p - start, kMaxTagName)));
  WalkTagAttributes(text, p, gt, [&attrs, text](int nameFrom, int nameTo, int valueFrom, int valueTo, bool) {
    const size_t nameStart = attrs.size();
    attrs.append(text + nameFrom, static_cast<size_t>(nameTo - nameFrom));
    for (char* c = attrs.data() + nameStart, *last = attrs.data() + attrs.size(); c != last; ++c) *c = AsciiLower(*c);
    attrs.push_back('\0');
    if (valueFrom >= 0) attrs.append(text + valueFrom, static_cast<size_t>(valueTo - valueFrom));
    attrs.push_back('\0');
    return true;
  });
  attrs.append(2, '\0');
  return gt;
}

int ParseTag(const char* text, int end, int pos, std::string& name, std::string& attrs) {
  int tokenEnd = 0;
  return ReadTagToken(text, end, pos, name, attrs, tokenEnd);
}

int ParseTagEnd(const char* text, int end, int pos) {
  const int start = (pos < end && text[pos] == '<') ? pos + 1 : pos;
  if (StartsComment(text, start, end)) return WalkComment(text, start, end);
  const int gt = TagCloseFrom(text, start, end);
  return gt < end && text[gt] == '>' ? gt : start + 1;
}

int ScanTagAt(const char* text, int end, int pos, std::string& name, std::string& attrs) {
  return ParseTag(text, end, pos, name, attrs);
}

namespace {

// The first NUL at or after `from`, or the list's size. A byte loop: names
// and values are a few bytes, shorter than a library search takes to start.
size_t ListEntryEnd(std::string_view attrs, size_t from) {
  while (from < attrs.size() && attrs[from] != '\0') ++from;
  return from;
}

}  // namespace

bool NextListPair(std::string_view attrs, size_t& offset, std::string_view& name, std::string_view& value) {
  if (offset >= attrs.size() || attrs[offset] == '\0') return false;
  const size_t nameEnd = ListEntryEnd(attrs, offset);
  if (nameEnd >= attrs.size()) return false;
  const size_t valueEnd = ListEntryEnd(attrs, nameEnd + 1);
  name = attrs.substr(offset, nameEnd - offset);
  value = attrs.substr(nameEnd + 1, valueEnd - nameEnd - 1);
  offset = valueEnd + 1;
  return true;
}

int FindListValue(std::string_view attrs, std::string_view name, std::string& value) {
  size_t offset = 0;
  std::string_view n, v;
  while (NextListPair(attrs, offset, n, v)) {
    if (n == name) {
      value.assign(v);
      return 1;
    }
  }
  return 0;
}

bool FindTagValueSpan(const char* text, int end, int pos, std::string_view lowerName, TagValueSpan& span) {
  const int start = (pos < end && text[pos] == '<') ? pos + 1 : pos;
  if (StartsComment(text, start, end)) return false;
  const int gt = TagCloseFrom(text, start, end);
  if (gt >= end || text[gt] == '<') return false;
  int p = start;
  while (p < gt && !IsTagSpace(text[p])) ++p;
  bool found = false;
  WalkTagAttributes(text, p, gt, [&](int nameFrom, int nameTo, int valueFrom, int valueTo, bool quoted) {
    if (!EqualsNoCase(std::string_view(text + nameFrom, static_cast<size_t>(nameTo - nameFrom)), lowerName))
      return true;
    // The first pair of the name is the one ParseTag's list answers for.
    found = valueFrom >= 0;
    span = {valueFrom, valueTo, quoted};
    return false;
  });
  return found;
}
