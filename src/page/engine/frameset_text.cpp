/*
 * Reads and rewrites the size lists of framesets and finds the way through nested frameset tags in
 * page text. A list is split into entries such as "50%", "*" or "200", which can be shown in a
 * dialog, halved for a split, joined again and put into a new start tag. The tree is never built:
 * the searches step through the text byte by byte and keep a nesting depth, forwards to count
 * children or find the end, backwards to find the parent. Offsets are bytes of the page text, and
 * -1 means not found.
 */
#include "page/engine/frameset_text.h"

#include <algorithm>

#include "page/engine/tag_scanner.h"
#include "page/engine/tag_text.h"

namespace {

// Prefix comparison without regard to case, false outside the text.
bool PrefixAt(std::string_view text, int pos, std::string_view prefix) {
  if (pos < 0 || static_cast<size_t>(pos) > text.size()) return false;
  return StartsWithNoCase(text.substr(static_cast<size_t>(pos)), prefix);
}

// The callers' prefixes include the space or '>' after the name, which keeps a frameset tag from
// passing as a frame tag.
bool HasAt(std::string_view text, int pos, std::string_view a, std::string_view b) {
  return PrefixAt(text, pos, a) || PrefixAt(text, pos, b);
}

}  // namespace

bool IsFrameTagAt(std::string_view text, int pos) { return HasAt(text, pos, "<frame ", "<frame>"); }
bool IsFramesetTagAt(std::string_view text, int pos) { return HasAt(text, pos, "<frameset ", "<frameset>"); }
bool IsFramesetEndTagAt(std::string_view text, int pos) { return HasAt(text, pos, "</frameset ", "</frameset>"); }

// cols wins when a tag has both attributes.
int FramesetKind(std::string_view attrs) {
  if (HasAttribute(attrs, "cols")) return kFramesetColumns;
  if (HasAttribute(attrs, "rows")) return kFramesetRows;
  return kFramesetNone;
}

// A '%' or '*' closes an entry at once, and a comma closes only one that has digits pending.
// "50%,*,200" gives three entries, the last added after the loop, and clears allPercent; empty
// places between commas are dropped, as are other characters.
FramesetSizeList ParseFramesetSizeList(std::string_view value) {
  FramesetSizeList list;
  std::string pending;
  auto add = [&](bool byPercent) {
    list.entries.push_back(pending);
    pending.clear();
    if (!byPercent) list.allPercent = false;
  };
  for (char c : value) {
    if (c >= '0' && c <= '9') {
      pending += c;
    } else if (c == '%' || c == '*') {
      pending += c;
      add(c == '%');
    } else if (c == ',' && !pending.empty()) {
      add(false);
    }
  }
  if (!pending.empty()) add(false);
  return list;
}

FramesetSizeList FramesetSizeListOf(std::string_view attrs, int kind) {
  if (kind == kFramesetNone) return {};
  return ParseFramesetSizeList(AttributeValue(attrs, kind == kFramesetColumns ? "cols" : "rows"));
}

std::string JoinFramesetSizeList(const std::vector<std::string>& entries) {
  std::string out;
  for (size_t i = 0; i < entries.size(); ++i) out += (i ? "," : "") + entries[i];
  return out;
}

int SizeEntryAmount(std::string_view entry) {
  // Saturated well inside int, so sums over a list cannot overflow.
  constexpr int kCap = 1000000;
  int n = 0;
  for (char c : entry) {
    if (c < '0' || c > '9') break;
    n = std::min(kCap, n * 10 + (c - '0'));
  }
  return n;
}

// Units are 0 for a plain number, 1 for '%' and 2 for '*'; SizeEntryFromDialog uses the same
// numbers.
void SizeEntryToDialog(std::string_view entry, std::string& size, int& unit) {
  const char last = entry.empty() ? '\0' : entry.back();
  unit = last == '*' ? 2 : last == '%' ? 1 : 0;
  size = std::string(unit ? entry.substr(0, entry.size() - 1) : entry);
}

std::string SizeEntryFromDialog(const std::string& size, int unit) {
  return size + (unit == 2 ? "*" : unit == 1 ? "%" : "");
}

void HalveSizeEntry(std::vector<std::string>& entries, int index) {
  if (index < 0 || index >= static_cast<int>(entries.size())) return;
  std::string& entry = entries[static_cast<size_t>(index)];
  const int k = SizeEntryAmount(entry);
  const char u = entry.empty() ? '\0' : entry.back();
  const std::string unit = u == '%' ? "%" : u == '*' ? "*" : "";
  // The second half takes the odd unit, so the sum is kept: "25%" becomes "12%" and "13%".
  std::string first = std::to_string(k / 2), second = std::to_string(k - k / 2);
  // A bare '*' has no digits, and its halves must be two bare '*' rather than "0*".
  if (k == 0 && u == '*') first.clear(), second.clear();
  // Must come before the insert, which can move the strings and leave this reference dangling.
  entry = first + unit;
  entries.insert(entries.begin() + index + 1, second + unit);
}

std::string BuildFramesetStartTag(int kind, std::string_view list, std::string_view oldAttrs) {
  const bool columns = kind == kFramesetColumns;
  std::string tag = columns ? "<frameset cols=\"" : "<frameset rows=\"";
  tag += list;
  tag += '"';
  AppendKeptAttributes(tag, oldAttrs, {columns ? "cols" : "rows"});
  tag += '>';
  return tag;
}

// The count starts at depth 0, so position should be at the start tag of the frameset to be
// counted. A nested frameset counts once, when the depth reaches 2, and its own frames do not
// count. On success position moves to the matching end tag; otherwise it stays.
int CountFramesetChildren(const char* text, int length, int& position) {
  if (!text || position < 0 || position >= length) return 0;
  const std::string_view t(text, static_cast<size_t>(length));
  int depth = 0, count = 0;
  for (int i = position; i < length; ++i) {
    if (PrefixAt(t, i, "<frameset")) {
      if (++depth == 2) ++count;
    } else if (PrefixAt(t, i, "</frameset")) {
      if (--depth == 0) {
        position = i;
        return count;
      }
    } else if (depth == 1 && IsFrameTagAt(t, i)) {
      ++count;
    }
  }
  return count;
}

int FramesetEndGt(std::string_view text, int pos) {
  const int length = static_cast<int>(text.size());
  int depth = 0;
  for (int i = pos; i < length; ++i) {
    if (IsFramesetTagAt(text, i)) {
      ++depth;
    } else if (IsFramesetEndTagAt(text, i)) {
      // Allows a start on the frameset's own tag (depth 1 here) or inside it (depth 0).
      if (depth <= 1) {
        const size_t gt = text.find('>', static_cast<size_t>(i));
        return gt == std::string_view::npos ? -1 : static_cast<int>(gt);
      }
      --depth;
    }
  }
  return -1;
}

void FindEnclosingFrameset(std::string_view text, int& position, int& count) {
  count = 0;
  int depth = 0;
  // Down to offset 0 itself: a page may begin with its frameset.
  for (int i = position - 1; i >= 0; --i) {
    if (IsFramesetTagAt(text, i)) {
      if (depth == 0) {
        position = i;
        return;
      }
      --depth;
    } else if (IsFramesetEndTagAt(text, i)) {
      // Walking backwards, an end tag enters an earlier sibling frameset, which counts as one
      // child; its contents are skipped until its start tag brings the depth back to 0.
      if (depth == 0) ++count;
      ++depth;
    } else if (depth == 0 && IsFrameTagAt(text, i)) {
      ++count;
    }
  }
  position = -1;
}

void FindFrameCursor(std::string_view text, int pos, int& framesetPos, int& index) {
  framesetPos = -1, index = -1;
  if (!IsFrameTagAt(text, pos) && !IsFramesetTagAt(text, pos)) return;
  int at = pos, count = 0;
  FindEnclosingFrameset(text, at, count);
  // The siblings counted before pos are the zero-based index of this child: the second frame of a
  // frameset gets 1. Without an enclosing frameset both results stay -1.
  if (at != -1) framesetPos = at, index = count;
}
