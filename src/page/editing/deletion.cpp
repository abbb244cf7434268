#include "page/editing/deletion.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "page/editing/tokens.h"
#include "page/engine/ascii_text.h"
#include "page/engine/tag_scanner.h"
#include "page/engine/table_tags.h"

namespace {

// Container, structure and style elements: deleting a selection keeps their tags.
constexpr std::array<std::string_view, 55> kKeptNames = {
    "b",     "blink",   "i",        "tt",    "strike",    "sub",   "sup",  "big",      "small", "cite",
    "code",  "dfn",     "em",       "kbd",   "listing",   "marquee", "s",  "strong",   "u",     "var",
    "xmp",   "font",    "a",        "address", "blockquote", "body", "center", "dir",   "div",   "dl",
    "form",  "h1",      "h2",       "h3",    "h4",        "h5",    "h6",   "head",     "html",  "map",
    "menu",  "nobr",    "noframes", "ol",    "option",    "plaintext", "pre", "select", "table", "td",
    "th",    "textarea", "tr",      "title", "ul"};

// Tags Delete removes whole, as one visible object or break (a list item's
// start joins the item to the text before it, as a paragraph's does).
constexpr std::array<std::string_view, 9> kDeletedWhole = {"<img ", "<hr ",  "<hr>", "<p ", "<p>",
                                                           "<br ",  "<br>", "<li ", "<li>"};

// Whether the bytes from `pos` up to token k are white space no token holds
// and a tag follows: the white space a line's end swallowed before a break,
// which the user does not see.
bool SwallowedBlankBeforeTag(const PageRecord& page, std::string_view text, int pos, int k) {
  if (k >= TokenCountOf(page) || page.m_TokenStart[k] <= pos || ByteAt(text, page.m_TokenStart[k]) != '<') return false;
  for (int p = pos; p < page.m_TokenStart[k]; ++p)
    if (!IsBlankByte(ByteAt(text, p))) return false;
  return true;
}

// '<' name followed by a space or '>' (with `slash`, '</' name ...).
bool IsTagForm(std::string_view text, int pos, std::string_view name, bool slash) {
  int i = pos;
  if (ByteAt(text, i++) != '<') return false;
  if (slash && ByteAt(text, i++) != '/') return false;
  if (!TextHasAt(text, i, name)) return false;
  const char after = ByteAt(text, i + static_cast<int>(name.size()));
  return after == ' ' || after == '>';
}

// The offsets of tags the last layout found that edits keep in step with
// the text until the next layout finds them again.
std::array<int*, 3> TagOffsetsKeptInStep(PageRecord& page) {
  return {&page.m_nBodyEnd, &page.m_nNoframesStartGt, &page.m_nNoframesEnd};
}

void AfterRemovalAt(PageRecord& page, int pos, int count) {
  auto move = [&](int& v) {
    if (v > pos) v = v >= pos + count ? v - count : pos;
  };
  for (int* offset : TagOffsetsKeptInStep(page))
    if (*offset != -1) move(*offset);
  if (page.m_nSelEnd >= 0) move(page.m_nSelEnd);
}

// Removes [pos, pos + count) and keeps the body's end, the noframes content's bounds and the selection's end in step.
int Cut(const PageEdit& e, int pos, int count) {
  const int n = e.doc.RemoveBytes(pos, count);
  AfterRemovalAt(e.page, pos, n);
  return n;
}

bool HasSelection(const PageEdit& e) {
  const PageRecord& page = e.page;
  return page.m_nCaret >= 0 && page.m_nCaret < e.length() && page.m_nSelEnd > page.m_nCaret;
}

int FindGt(std::string_view text, int from, int limit) {
  for (int i = from; i < limit; ++i)
    if (text[static_cast<size_t>(i)] == '>') return i;
  return -1;
}

}  // namespace

bool IsKeptTagAt(std::string_view text, int pos) {
  if (ByteAt(text, pos) != '<') return false;
  const bool slash = ByteAt(text, pos + 1) == '/';
  for (std::string_view name : kKeptNames)
    if (IsTagForm(text, pos, name, slash)) return true;
  return false;
}

void DeleteEntityAtCaret(const PageEdit& e) {
  const std::string_view text = e.view();
  const int caret = e.page.m_nCaret;
  if (caret < 0 || caret >= e.length()) return;
  int k = 1;
  for (int i = caret + 1; i < e.length(); ++i) {
    const char c = text[static_cast<size_t>(i)];
    if (c == '&' || c == '<') break;
    ++k;
    if (c == ';') break;
  }
  Cut(e, caret, k);
  e.page.m_bActiveEndIsStart = 0;
}

DeleteOutcome DeleteForward(const PageEdit& e, int limit) {
  PageRecord& page = e.page;
  const std::string_view text = e.view();
  auto refuseAtLimit = [&] {
    page.m_nCaret = std::min(limit, e.length());
    return DeleteOutcome::kRefusedCaret;
  };
  if (page.m_nCaret >= limit) return refuseAtLimit();
  if (page.m_nCaret < 0 || page.m_nCaret > e.length()) return DeleteOutcome::kRefused;
  if (ByteAt(text, page.m_nCaret) == '&') {
    DeleteEntityAtCaret(e);
    return DeleteOutcome::kChanged;
  }
  const int k = TokenAt(page, text, page.m_nCaret, "<&");
  if (k < 0) return DeleteOutcome::kRefused;
  page.m_bActiveEndIsStart = 0;
  int scan = -1;
  const char atCaret = ByteAt(text, page.m_nCaret);
  const char first = ByteAt(text, page.m_TokenStart[k]);
  if (page.m_nCaret == page.m_TokenEnd[k] &&
      (atCaret == '&' || atCaret == '<' || SwallowedBlankBeforeTag(page, text, page.m_nCaret, k + 1)))
    scan = k + 1;
  else if (page.m_nCaret == page.m_TokenStart[k] && (first == '&' || first == '<')) scan = k;
  if (scan >= 0) {
    const int n = TokenCountOf(page);
    int stop = -1;
    for (int t = scan; t < n && stop < 0; ++t) {
      const int start = page.m_TokenStart[t];
      if (start >= limit) return refuseAtLimit();
      const char c = ByteAt(text, start);
      if (c == '&') {
        page.m_nCaret = start;
        DeleteEntityAtCaret(e);
        return DeleteOutcome::kChanged;
      }
      for (std::string_view object : kDeletedWhole) {
        if (!TextHasAt(text, start, object)) continue;
        page.m_nCaret = start;
        return DeleteTagAtCaret(e) ? DeleteOutcome::kChanged : DeleteOutcome::kRefused;
      }
      if (c != '<' && page.m_TokenY[t] > 0) stop = t;
    }
    if (stop < 0) return DeleteOutcome::kRefused;
    page.m_nCaret = page.m_TokenStart[stop];
    if (page.m_nCaret >= limit) return refuseAtLimit();
  }
  if (page.m_nCaret < e.length() && page.m_nCaret < limit) {
    // A CR LF line break (preformatted text) goes as a whole: its CR alone
    // would leave the break standing, its LF alone a stray CR.
    const int caret = page.m_nCaret;
    const bool pair = ByteAt(text, caret) == '\r' && ByteAt(text, caret + 1) == '\n' && caret + 2 <= limit;
    Cut(e, caret, pair ? 2 : 1);
    return DeleteOutcome::kChanged;
  }
  return DeleteOutcome::kNothing;
}

bool DeleteSelectionRaw(const PageEdit& e) {
  PageRecord& page = e.page;
  page.m_bActiveEndIsStart = 0;
  if (!HasSelection(e)) return false;
  const int end = std::min(page.m_nSelEnd, e.length());
  Cut(e, page.m_nCaret, end - page.m_nCaret);
  page.m_nSelEnd = -1;
  return true;
}

void KeepTagsInSelection(const PageEdit& e) {
  PageRecord& page = e.page;
  const std::string_view view = e.view();
  const int start = page.m_nCaret, end = std::min(page.m_nSelEnd, e.length());
  std::string kept;
  // Where each kept byte stood, in text order.
  std::vector<int> keptFrom;
  for (int r = start; r < end;) {
    if (view[static_cast<size_t>(r)] == '<' && IsKeptTagAt(view, r)) {
      while (r < end) {
        keptFrom.push_back(r);
        const char c = view[static_cast<size_t>(r++)];
        kept += c;
        if (c == '>') break;
      }
    } else {
      ++r;
    }
  }
  // An offset on a kept tag (the body's end tag, the noframes tags) goes
  // with its tag, where the next layout finds it; one on removed text goes
  // where that text was, behind the kept bytes before it.
  std::vector<std::pair<int*, int>> moved;
  for (int* offset : TagOffsetsKeptInStep(page))
    if (*offset >= start && *offset < end) {
      const auto keptBefore = std::lower_bound(keptFrom.begin(), keptFrom.end(), *offset) - keptFrom.begin();
      moved.emplace_back(offset, start + static_cast<int>(keptBefore));
    }
  // The kept tags move to the selection's start; the rest of it goes.
  e.doc.ReplaceBytes(start, static_cast<int>(kept.size()), kept);
  const int w = start + static_cast<int>(kept.size());
  Cut(e, w, end - w);
  for (const auto& [offset, to] : moved) *offset = to;
  page.m_nSelEnd = w;
}

void RemoveTableInSelection(const PageEdit& e) {
  PageRecord& page = e.page;
  std::vector<int> starts;
  for (int i = page.m_nCaret; i < std::min(page.m_nSelEnd, e.length());) {
    const std::string_view text = e.view();
    if (IsTableStartAt(text, i)) {
      starts.push_back(i++);
      continue;
    }
    if (!starts.empty() && IsTableEndAt(text, i)) {
      const int start = starts.back();
      starts.pop_back();
      const int gt = FindGt(text, i, std::min(page.m_nSelEnd, e.length()));
      if (gt < 0) break;
      // A nested table goes with the outermost one that ends in the selection.
      if (starts.empty()) {
        Cut(e, start, gt + 1 - start);
        i = start;
        continue;
      }
      i = gt + 1;
      continue;
    }
    ++i;
  }
}

void RemoveEmptyPairsInSelection(const PageEdit& e) {
  PageRecord& page = e.page;
  for (int i = page.m_nCaret; i < std::min(page.m_nSelEnd, e.length());) {
    const std::string_view text = e.view();
    if (!(ByteAt(text, i) == '<' && ByteAt(text, i + 1) == '/')) {
      ++i;
      continue;
    }
    int j = i + 2;
    while (j < e.length() && text[static_cast<size_t>(j)] != ' ' && text[static_cast<size_t>(j)] != '>') ++j;
    const std::string_view name = text.substr(static_cast<size_t>(i + 2), static_cast<size_t>(j - i - 2));
    int s = i - 1;
    while (s >= page.m_nCaret && !(name.size() > 0 && IsTagForm(text, s, name, false))) --s;
    if (s < page.m_nCaret) {
      ++i;
      continue;
    }
    const int startGt = FindGt(text, s, i);
    const int removedStart = Cut(e, s, (startGt < 0 ? i - 1 : startGt) + 1 - s);
    const int endAt = i - removedStart;
    const int endGt = FindGt(e.view(), endAt, std::min(page.m_nSelEnd, e.length()));
    const int endCount = (endGt < 0 ? std::min(page.m_nSelEnd, e.length()) - 1 : endGt) + 1 - endAt;
    Cut(e, endAt, endCount);
    i = endAt;
  }
}

bool DeleteSelectionKeepTags(const PageEdit& e) {
  PageRecord& page = e.page;
  page.m_bActiveEndIsStart = 0;
  if (!HasSelection(e)) return false;
  KeepTagsInSelection(e);
  RemoveTableInSelection(e);
  RemoveEmptyPairsInSelection(e);
  page.m_nSelEnd = -1;
  return true;
}

int CutText(const PageEdit& e, int pos, int count) { return Cut(e, pos, count); }

bool DeleteFrameAtCaret(const PageEdit& e, int& framesetPos, int& frameIndex) {
  if (!IsFrameTagAt(e.view(), e.page.m_nCaret)) return false;
  DeleteTagAtCaret(e);
  RemoveChildFromFramesets(e, framesetPos, frameIndex, {false, false});
  return true;
}
