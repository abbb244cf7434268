// Taking over the rest of an earlier layout walk: after an edit, the walk
// that went on from a resumable point stops where its state is the earlier
// walk's state at one of that walk's points, moved by the edit's deltas.
// From there on both walks would do the same over the same bytes, so the
// earlier walk's results behind that point are kept, moved the same way.
// What is compared and what is moved are both read from one classification
// of the walk's state (walk_state_fields.h).
#include <algorithm>
#include <cassert>
#include <climits>
#include <cstring>
#include <iterator>
#include <optional>
#include <type_traits>

#include "page/engine/cell_line_map.h"
#include "page/view/font_cache.h"
#include "page/view/layout_checkpoints.h"
#include "page/view/quorin_view.h"
#include "page/view/table_layout.h"
#include "platform/gdi/dc.h"
#include "platform/os/memory_advice.h"

namespace {

// Places tried past the edit before the walk goes on to the end.
constexpr int kPlacesTried = 4;
// An edit of at most this many bytes (on either side) leaves the per-token
// and per-line lists in place; the first entries kept behind a place, and
// the places they are kept for.
constexpr int kSmallEdit = 32;
constexpr size_t kHeadEntries = 64;
constexpr size_t kHeadPlaces = 8;
// A caret or selection end this close before a point may still be recorded at it.
constexpr int kCaretMargin = 2;

// How much values of one kind behind the point move.
int DeltaOf(FieldKind kind, const Deltas& d) {
  switch (kind) {
    case FieldKind::kOffset: return d.bytes;
    case FieldKind::kToken: return d.tokens;
    case FieldKind::kLine: return d.lines;
    case FieldKind::kTable: return d.tables;
    case FieldKind::kY: return d.y;
    default: return 0;
  }
}

// Moves `n` values of one kind from `from` to `to` (a loop per kind: a page's
// tokens are many); the two ranges may overlap, and the values are read
// and written in one pass.
void MoveValues(FieldKind kind, const int* from, int* to, size_t n, const Deltas& d) {
  if (n == 0 || (to == from && DeltaOf(kind, d) == 0)) return;
  auto each = [&](auto move) {
    if (to > from) {
      for (size_t i = n; i-- > 0;) to[i] = move(from[i]);
    } else {
      for (size_t i = 0; i < n; ++i) to[i] = move(from[i]);
    }
  };
  auto above = [&](int base, int delta) { each([=](int v) { return v < base ? v : v + delta; }); };
  switch (kind) {
    case FieldKind::kOffset:
      // Values behind the point are all behind the changed bytes (or none, -1).
      return above(d.changeStart, d.bytes);
    case FieldKind::kToken: return above(d.tokenBase, d.tokens);
    case FieldKind::kLine: return above(d.lineBase, d.lines);
    case FieldKind::kTable: return above(d.tableBase, d.tables);
    case FieldKind::kY: return above(d.yBase, d.y);
    default: std::memmove(to, from, n * sizeof(int));
  }
}

// Writes an old per-token or per-line list's tail back from the old index
// `oldAt` on (the tail was taken from `tailFrom`), moved, at oldAt + shift.
void PutTailMoved(FieldKind kind, const std::vector<int>& tail, int tailFrom, int oldAt, int shift,
                  std::vector<int>& list, const Deltas& d) {
  const size_t skip = std::min(static_cast<size_t>(oldAt - tailFrom), tail.size());
  MoveValues(kind, tail.data() + skip, list.data() + (oldAt + shift), tail.size() - skip, d);
}

// The earlier walk's entries [at, end) of a list, still in place, move to
// at + shift, their values moved: the walk after the edit wrote up to
// `at + shift` and may have written over the first entries behind it, which
// `head` holds as they were.
void ShiftTailInPlace(FieldKind kind, std::vector<int>& list, size_t at, size_t end, int shift,
                      const std::vector<int>& head, const Deltas& d) {
  if (end <= at) return;
  int* const to = list.data() + static_cast<std::ptrdiff_t>(at) + shift;
  const size_t n = head.size();
  // Typing within a word moves no token: then the entries stay where they
  // are. The entries behind the head go first: the head's place may be
  // where they stood.
  if (at + n < end) MoveValues(kind, list.data() + at + n, to + n, end - at - n, d);
  MoveValues(kind, head.data(), to, n, d);
}

template <class T>
constexpr bool kIsIntList = false;
template <>
constexpr bool kIsIntList<std::vector<int>> = true;
template <size_t N>
constexpr bool kIsIntList<int[N]> = true;
template <size_t N>
constexpr bool kIsIntList<std::array<int, N>> = true;
template <class T>
constexpr bool kIsVector = false;
template <class T>
constexpr bool kIsVector<std::vector<T>> = true;

template <class T>
bool SameValue(const T& a, const T& b) {
  return a == b;
}
template <class T, size_t N>
bool SameValue(const T (&a)[N], const T (&b)[N]) {
  return std::equal(a, a + N, b);
}

// The first `live` entries (kWholeList: all, of equal lengths) of two lists.
template <class A, class B, class Same>
bool SameEntries(const A& now, const B& old, int live, Same same) {
  const size_t nNow = std::size(now), nOld = std::size(old);
  size_t n = nNow;
  if (live < 0 && nNow != nOld) return false;
  if (live >= 0) {
    n = static_cast<size_t>(live);
    if (nNow < n || nOld < n) return false;
  }
  for (size_t i = 0; i < n; ++i)
    if (!same(now[i], old[i])) return false;
  return true;
}

// The new walk's field against the old walk's at the point.
template <FieldKind K, class A, class B>
bool SameField(const A& now, const B& old, int live, const Deltas& d) {
  if constexpr (K == FieldKind::kCaret || K == FieldKind::kText || K == FieldKind::kRunningMax) {
    return true;  // the walk's own, or the widest x (counted per stretch between points)
  } else if (live == kDeadValue) {
    return true;
  } else if constexpr (std::is_same_v<A, int>) {
    return d.Exact(K, old) == now;
  } else if constexpr (kIsIntList<A>) {
    return SameEntries(now, old, live, [&](int n, int o) { return d.Exact(K, o) == n; });
  } else {
    static_assert(K == FieldKind::kPlain, "only numbers and lists of them move");
    if constexpr (kIsVector<A>)
      return SameEntries(now, old, live, [](const auto& n, const auto& o) { return n == o; });
    else
      return SameValue(now, old);
  }
}

// The old walk's field as the new walk would have it.
template <FieldKind K, class A, class B>
void LoadMoved(A& to, const B& from, const Deltas& d) {
  if constexpr (K == FieldKind::kCaret || K == FieldKind::kText) {
    return;  // the walk's own
  } else if constexpr (std::is_same_v<A, int>) {
    to = d.Moved(K, from);
  } else if constexpr (kIsIntList<A>) {
    CopyField(to, from);
    for (int& v : to) v = d.Moved(K, v);
  } else if (!SameValue(to, from)) {
    // Equal ones are left alone: pointers into them (an image map's areas) stay good.
    CopyField(to, from);
  }
}

// An old point's field as the new walk would have it there (what the walk
// records at the caret, and its text, are the new walk's: PointMove::records).
template <FieldKind K, class C>
void MoveInPoint(C& field, const Deltas& d) {
  if constexpr (K == FieldKind::kCaret || K == FieldKind::kText) {
    return;
  } else if constexpr (std::is_same_v<C, int>) {
    field = d.Moved(K, field);
  } else if constexpr (kIsIntList<C>) {
    for (int& v : field) v = d.Moved(K, v);
  }
}

// One entry of a list of WalkLists, by the kind of its list.
void MoveEntry(FieldKind kind, int& v, const Deltas& d) { v = d.Moved(kind, v); }
void MoveEntry(FieldKind, std::array<int, 4>& lineStart, const Deltas& d) {
  lineStart[0] = d.Moved(FieldKind::kToken, lineStart[0]);
  lineStart[1] = d.Moved(FieldKind::kTable, lineStart[1]);
}
void MoveEntry(FieldKind, WalkLists::ImagePlace& place, const Deltas& d) {
  place.token = d.Moved(FieldKind::kToken, place.token);
}
void MoveEntry(FieldKind, std::pair<std::string, int>& mapEnd, const Deltas& d) {
  mapEnd.second = d.Moved(FieldKind::kOffset, mapEnd.second);
}
template <class T>
void MoveEntry(FieldKind kind, T&, const Deltas&) {
  (void)kind;  // plain entries stay
}

// Calls fn(page list, tail list, kind, index) for each list of a group.
template <class Tuple, size_t N, class Fn>
void ForEachList(Tuple page, Tuple tail, const FieldKind (&kinds)[N], Fn fn) {
  [&]<size_t... I>(std::index_sequence<I...>) {
    (fn(std::get<I>(page), std::get<I>(tail), kinds[I], I), ...);
  }(std::make_index_sequence<N>{});
}

// The tail's entries from `skip` on, moved out of it (it is taken over once).
template <class List>
void AppendTail(List& to, List& tail, size_t skip, FieldKind kind, const Deltas& d) {
  for (size_t i = skip; i < tail.size(); ++i) {
    to.push_back(std::move(tail[i]));
    MoveEntry(kind, to.back(), d);
  }
}

// The caret and selection end stand before a point (nothing the walk
// records at them is made behind it). A caret behind the text stands for none.
bool CaretBefore(int caret, int selEnd, int pos) {
  const int last = std::max(caret == kCaretBehindText ? -1 : caret, selEnd);
  return last < 0 || last + kCaretMargin < pos;
}

// The `n`th of `copies` (made when missing) takes a list's entries from
// `from` up to `end`, both bounded by the list, in the room it had: every
// edit takes such copies again, and a page's worth of fresh memory at each
// would cost more than the copy.
void CopyRange(std::vector<std::vector<int>>& copies, size_t& n, const std::vector<int>& list, size_t from,
               size_t end) {
  if (copies.size() <= n) copies.resize(n + 1);
  end = std::min(end, list.size());
  copies[n++].assign(list.begin() + static_cast<std::ptrdiff_t>(std::min(from, end)),
                     list.begin() + static_cast<std::ptrdiff_t>(end));
}

// Keeps the earlier walk's per-token and per-line lists behind the edit:
// whole, or after a small edit only the first entries behind each of the
// first places (the rest stays where it is until the walks meet).
void CaptureTokensAndLines(LayoutSplice& sp, PageRecord& page, bool small) {
  LayoutTail& t = sp.tail;
  // Every list of a kind has at least the room of the first.
  t.tokenEnd = std::min(static_cast<size_t>(sp.end.extra.m_nTokenCount) + 1, static_cast<size_t>(page.m_nTokenRoom));
  t.lineEnd = static_cast<size_t>(sp.end.extra.m_nLineCount);
#define PV_LINE_ROOM(list, kind) t.lineEnd = std::min(t.lineEnd, page.list.size());
  PV_LINE_LISTS(PV_LINE_ROOM)
#undef PV_LINE_ROOM
  t.inPlace = small;
  if (!small) {
    size_t n = 0;
#define PV_TAKE_TOKENS(list, kind) CopyRange(t.tokens, n, page.list, static_cast<size_t>(t.fromToken), t.tokenEnd);
    PV_TOKEN_LISTS(PV_TAKE_TOKENS)
#undef PV_TAKE_TOKENS
    n = 0;
#define PV_TAKE_LINES(list, kind) CopyRange(t.lines, n, page.list, static_cast<size_t>(t.fromLine), t.lineEnd);
    PV_LINE_LISTS(PV_TAKE_LINES)
#undef PV_TAKE_LINES
    return;
  }
  t.firstHeadPlace = sp.next;
  t.heads.resize(std::min(kHeadPlaces, sp.candidates.size() - sp.next));
  for (size_t place = 0; place < t.heads.size(); ++place) {
    const StoredCheckpoint& cp = sp.candidates[sp.next + place];
    auto& heads = t.heads[place];
    size_t n = 0;
    const size_t token = static_cast<size_t>(cp.token), line = static_cast<size_t>(cp.line);
#define PV_HEAD_TOKENS(list, kind) CopyRange(heads, n, page.list, token, std::min(t.tokenEnd, token + kHeadEntries));
    PV_TOKEN_LISTS(PV_HEAD_TOKENS)
#undef PV_HEAD_TOKENS
#define PV_HEAD_LINES(list, kind) CopyRange(heads, n, page.list, line, std::min(t.lineEnd, line + kHeadEntries));
    PV_LINE_LISTS(PV_HEAD_LINES)
#undef PV_HEAD_LINES
  }
}

// Where each list stands among PV_TOKEN_LISTS (the order of the copies
// LayoutTail keeps of them).
enum TokenListIndex : size_t {
#define PV_TOKEN_LIST_INDEX(list, kind) kTokenList_##list,
  PV_TOKEN_LISTS(PV_TOKEN_LIST_INDEX)
#undef PV_TOKEN_LIST_INDEX
      kTokenListCount
};

// A token's y, top and line: they move only where the token was given a
// place, so the three lists are moved together (the other lists one by one).
bool IsPlaceList(size_t list) {
  return list == kTokenList_m_TokenY || list == kTokenList_m_TokenTop || list == kTokenList_m_TokenLine;
}
template <class Int>
struct PlaceLists {
  Int* y;
  Int* top;
  Int* line;
  PlaceLists At(size_t k) const { return {y + k, top + k, line + k}; }
};
PlaceLists<int> PlacesOf(PageRecord& page) {
  return {page.m_TokenY.data(), page.m_TokenTop.data(), page.m_TokenLine.data()};
}
// The three place lists among copies kept as PV_TOKEN_LISTS.
PlaceLists<const int> PlacesOf(const std::vector<std::vector<int>>& copies) {
  return {copies[kTokenList_m_TokenY].data(), copies[kTokenList_m_TokenTop].data(),
          copies[kTokenList_m_TokenLine].data()};
}

// Moves `n` tokens' places from `from` to `to`, as the earlier walk's
// tokens behind the point become the new walk's: their y's, tops and lines
// moved, in one pass over the three lists. A token given no place (a hidden
// run, a caption's text: y 0) keeps what its walk left, which is no y of
// the page (a table's placing moved its top with the table's other tokens).
// The ranges may overlap (by the same shift in each list).
void MovePlaces(PlaceLists<const int> from, PlaceLists<int> to, size_t n, const Deltas& d) {
  if (n == 0 || (to.y == from.y && d.y == 0 && d.lines == 0)) return;
  if (d.y == 0 && d.lines == 0) {
    std::memmove(to.y, from.y, n * sizeof(int));
    std::memmove(to.top, from.top, n * sizeof(int));
    std::memmove(to.line, from.line, n * sizeof(int));
    return;
  }
  // Four tokens at a time, without a branch: a key that adds a line moves
  // every token of the page behind it. A comparison of lanes gives -1
  // where it holds, so `delta & mask` moves only what the mask picks.
  using Lanes = int __attribute__((vector_size(4 * sizeof(int))));
  const Lanes yBase = Lanes{} + d.yBase, dy = Lanes{} + d.y, lineBase = Lanes{} + d.lineBase,
              dLines = Lanes{} + d.lines;
  // Each group is read whole before it is written: a group's writes reach
  // only entries of groups already read (the walk goes against the shift).
  auto four = [&](size_t k) {
    Lanes y, top, line;
    std::memcpy(&y, from.y + k, sizeof y), std::memcpy(&top, from.top + k, sizeof top);
    std::memcpy(&line, from.line + k, sizeof line);
    const Lanes placed = y > 0;
    y += dy & placed & (y >= yBase), top += dy & placed & (top >= yBase);
    line += dLines & placed & (line >= lineBase);
    std::memcpy(to.y + k, &y, sizeof y), std::memcpy(to.top + k, &top, sizeof top);
    std::memcpy(to.line + k, &line, sizeof line);
  };
  auto one = [&](size_t k) {
    const int y = from.y[k], top = from.top[k], line = from.line[k];
    const bool placed = y > 0;
    to.y[k] = placed ? d.Moved(FieldKind::kY, y) : y;
    to.top[k] = placed ? d.Moved(FieldKind::kY, top) : top;
    to.line[k] = placed ? d.Moved(FieldKind::kLine, line) : line;
  };
  if (to.y > from.y) {
    size_t k = n;
    for (; k >= 4; k -= 4) four(k - 4);
    while (k > 0) one(--k);
  } else {
    size_t k = 0;
    for (; k + 4 <= n; k += 4) four(k);
    for (; k < n; ++k) one(k);
  }
}

// ShiftTailInPlace for a token's places.
void ShiftPlacesInPlace(PageRecord& page, size_t at, size_t end, int shift,
                        const std::vector<std::vector<int>>& heads, const Deltas& d) {
  if (end <= at) return;
  const PlaceLists<int> list = PlacesOf(page);
  const PlaceLists<int> to = list.At(at + static_cast<size_t>(shift));
  const size_t n = heads[kTokenList_m_TokenY].size();
  assert(heads[kTokenList_m_TokenTop].size() == n && heads[kTokenList_m_TokenLine].size() == n);
  if (at + n < end) MovePlaces({list.y + at + n, list.top + at + n, list.line + at + n}, to.At(n), end - at - n, d);
  MovePlaces(PlacesOf(heads), to, n, d);
}

// PutTailMoved for a token's places.
void PutPlacesMoved(const std::vector<std::vector<int>>& tails, int tailFrom, int oldAt, int shift, PageRecord& page,
                    const Deltas& d) {
  const size_t size = tails[kTokenList_m_TokenY].size();
  assert(tails[kTokenList_m_TokenTop].size() == size && tails[kTokenList_m_TokenLine].size() == size);
  const size_t skip = std::min(static_cast<size_t>(oldAt - tailFrom), size);
  MovePlaces(PlacesOf(tails).At(skip), PlacesOf(page).At(static_cast<size_t>(oldAt + shift)), size - skip, d);
}

// The tokens the walk placed on its line before the place it met the
// earlier walk (tags at the line's start, which take no room) stand where
// that walk had them before its line's end: they take the x that end left
// the earlier walk's own at.
void PlaceTokensBeforeMeeting(PageRecord& page, const std::vector<int>& lineEndX) {
  const int first = std::max(page.m_nLineFirstToken, 0);
  std::copy(lineEndX.begin(), lineEndX.end(), page.m_TokenX.begin() + first);
}

// Keeps, for each place from the next to try on, the x the earlier walk
// left the tokens on the place's line before it at (the page's lists hold
// that walk's results yet). Lists left in place are taken over only at the
// places whose first entries were kept: the places behind those (a long
// page's hundreds) are never met, and keep nothing.
void CaptureLineEndX(LayoutSplice& sp, const PageRecord& page) {
  const LayoutTail& t = sp.tail;
  const size_t places =
      t.inPlace ? std::min(sp.candidates.size(), t.firstHeadPlace + t.heads.size()) : sp.candidates.size();
  auto& lineEndX = sp.tail.lineEndX;
  if (lineEndX.size() < places) lineEndX.resize(places);
  for (size_t n = sp.next; n < places; ++n) {
    const StoredCheckpoint& cp = sp.candidates[n];
    const auto end = page.m_TokenX.begin() + std::min(cp.token, static_cast<int>(page.m_TokenX.size()));
    lineEndX[n].assign(end - std::min(cp.lineTokens, static_cast<int>(end - page.m_TokenX.begin())), end);
  }
}

// `first`: the state at the first candidate tried.
void CaptureTail(LayoutSplice& sp, const LayoutCheckpoint& first, PageRecord& page, const LayoutCaches& caches,
                 bool small) {
  LayoutTail& t = sp.tail;
  t.fromToken = first.pen.m_nToken, t.fromLine = first.extra.m_nLine, t.fromPos = first.pen.m_nPos;
  t.fromTable = first.table.m_nTableCount, t.fromLists = first.lists;
  CaptureTokensAndLines(sp, page, small);
  ForEachList(page.InPageOrder(), t.lists.InPageOrder(), kInPageOrderKinds, [&](auto& list, auto& tail, FieldKind, size_t n) {
    const size_t skip = std::min(first.lists.inPageOrder[n], list.size());
    tail.assign(list.begin() + static_cast<std::ptrdiff_t>(skip), list.end());
  });
  const size_t tables = static_cast<size_t>(std::max(t.fromTable, 0));
  ForEachList(page.ByTable(), t.lists.ByTable(), kByTableKinds, [&](auto& list, auto& tail, FieldKind, size_t) {
    // Moved out: the walk's cut would give them to later tables as room.
    const size_t skip = std::min(tables, list.size());
    tail.assign(std::make_move_iterator(list.begin() + static_cast<std::ptrdiff_t>(skip)),
                std::make_move_iterator(list.end()));
  });
  const auto& cellMaps = page.m_TableCellMaps;
  t.cellMaps.assign(cellMaps.begin() + static_cast<std::ptrdiff_t>(std::min(tables, cellMaps.size())), cellMaps.end());
  t.lists.m_Anchors.clear();
  for (const auto& [name, at] : page.m_Anchors)
    if (at >= t.fromPos) t.lists.m_Anchors.emplace(name, at);
  t.anchorNames = caches.m_AnchorNames;
  t.referencedFolders = caches.m_ReferencedFolders;
}

}  // namespace

void ArmSplice(LayoutCheckpointStore& s, PageRecord& page, const LayoutCaches& caches, const LayoutCheckpoint& from,
               int length, const TextChangeRange& change) {
  LayoutSplice& sp = s.splice;
  sp.armed = sp.spliced = false, sp.used = true;
  s.DropCandidates();
  // A layout still going on in slices ends, for now, at its last point: a
  // walk that meets it before there takes its results up to there, and the
  // slices go on from that point.
  if (!s.hasEnd && !(s.unfinished && !s.points.empty())) return;
  sp.endUnfinished = !s.hasEnd;
  if (sp.endUnfinished) sp.end = s.Settled(s.points.back());
  else sp.end = s.end;
  sp.changeStart = change.start, sp.oldSuffixStart = change.oldEnd, sp.bytes = change.newEnd - change.oldEnd;
  // The old walk's points behind the one the walk goes on from, moved here
  // (the walk records its own): tried from the first behind the edit on.
  const auto behind = std::find_if(s.points.begin(), s.points.end(),
                                   [&](const StoredCheckpoint& cp) { return cp.pos > from.pen.m_nPos; });
  std::move(behind, s.points.end(), std::back_inserter(sp.candidates));
  s.points.erase(behind, s.points.end());
  sp.next = 0;
  while (sp.next < sp.candidates.size() && sp.candidates[sp.next].pos < sp.oldSuffixStart) ++sp.next;
  if (sp.next >= sp.candidates.size()) return;
  sp.triesLeft = kPlacesTried;
  sp.tokenBase = from.pen.m_nToken, sp.lineBase = from.extra.m_nLine, sp.tableBase = from.table.m_nTableCount;
  sp.yBase = from.pen.m_nY;
  const bool small = std::max(change.oldEnd, change.newEnd) - change.start <= kSmallEdit;
  CaptureTail(sp, s.Settled(sp.candidates[sp.next]), page, caches, small);
  CaptureLineEndX(sp, page);
  // The measured widths behind the edit move with their bytes now: the walk
  // writes those of the bytes it lays out, before the place it meets the
  // earlier walk, over them.
  const size_t suffixStart = static_cast<size_t>(sp.oldSuffixStart);
  for (auto* list : {&page.m_CharWidths, &page.m_CharHeights})
    if (sp.bytes != 0 && suffixStart < list->size()) list->MoveTailBy(suffixStart, sp.bytes);
  GrowCharMetrics(page, length);
  sp.nextPos = sp.candidates[sp.next].pos + sp.bytes;
  sp.armed = true;
}

void PrepareSpliceRoom(LayoutCheckpointStore& s, PageRecord& page, LayoutCaches& caches) {
  LayoutSplice& sp = s.splice;
  if (sp.armed) return;  // a walk under way took its room already
  // The points behind the one a walk goes on from become the candidates;
  // those it does not take back become spares.
  plat::ReserveWritten(sp.candidates, s.points.size());
  plat::ReserveWritten(s.spares, s.spares.size() + s.points.size());
  s.before.PrepareRoom();
  // The log of the moves splices make: written once here, not a page of
  // fresh memory at a time by the keys that fill it.
  plat::ReserveWritten(s.moves, LayoutCheckpointStore::kPendingMoves);
  LayoutTail& t = sp.tail;
  // The first entries behind each of the first places, kept after a small edit.
#define PV_COUNT_LIST(list, kind) +1
  constexpr size_t kLists = 0 PV_TOKEN_LISTS(PV_COUNT_LIST) PV_LINE_LISTS(PV_COUNT_LIST);
#undef PV_COUNT_LIST
  if (t.heads.size() < kHeadPlaces) t.heads.resize(kHeadPlaces);
  for (auto& heads : t.heads) {
    if (heads.size() < kLists) heads.resize(kLists);
    for (std::vector<int>& head : heads) plat::ReserveWritten(head, kHeadEntries);
  }
  auto room = [](auto& list, auto& tail, FieldKind, size_t) { plat::ReserveWritten(tail, list.size()); };
  ForEachList(page.InPageOrder(), t.lists.InPageOrder(), kInPageOrderKinds, room);
  ForEachList(page.ByTable(), t.lists.ByTable(), kByTableKinds, room);
  plat::ReserveWritten(t.cellMaps, page.m_TableCellMaps.size());
  // The lists of lists the walk's cut keeps the room of (CutWalkLists).
  TableListSpares& spares = caches.m_TableListSpares;
  plat::ReserveWritten(spares.rowHeights, page.m_TableRowHeights.size());
  plat::ReserveWritten(spares.columnWidths, page.m_TableColumnWidths.size());
  plat::ReserveWritten(spares.minWidths, page.m_TableMinWidths.size());
  plat::ReserveWritten(spares.fixedWidths, page.m_TableFixedWidths.size());
}

bool TrySplice(LayoutCheckpointStore& s, PageRecord& page, LayoutCaches& caches, plat::Dc& dc) {
  LayoutSplice& sp = s.splice;
  // The places the walk went past (its tokens do not start there) are not tried.
  while (sp.next < sp.candidates.size() && sp.candidates[sp.next].pos + sp.bytes < page.m_nPos) ++sp.next;
  if (sp.next >= sp.candidates.size() || sp.triesLeft <= 0) {
    sp.armed = false, sp.nextPos = INT_MAX;
    return false;
  }
  StoredCheckpoint& candidate = sp.candidates[sp.next];
  if (candidate.pos + sp.bytes != page.m_nPos) {
    sp.nextPos = candidate.pos + sp.bytes;
    return false;
  }
  const size_t at = sp.next++;
  --sp.triesLeft;
  sp.nextPos = sp.next < sp.candidates.size() ? sp.candidates[sp.next].pos + sp.bytes : INT_MAX;
  if (!IsResumablePoint(page) || !CaretBefore(page.m_nCaret, page.m_nSelEnd, page.m_nPos) || page.m_bInLinkAtCaret ||
      !CaretBefore(candidate.caret, candidate.selEnd, candidate.pos))
    return false;
  const LayoutCheckpoint& old = s.Settled(candidate);

  Deltas d;
  d.changeStart = sp.changeStart, d.oldSuffixStart = sp.oldSuffixStart, d.bytes = sp.bytes;
  d.tokenBase = sp.tokenBase, d.tokens = page.m_nToken - old.pen.m_nToken;
  d.lineBase = sp.lineBase, d.lines = page.m_nLine - old.extra.m_nLine;
  d.tableBase = sp.tableBase, d.tables = page.m_nTableCount - old.table.m_nTableCount;
  d.yBase = sp.yBase, d.y = page.m_nY - old.pen.m_nY;
  // Table numbers that moved would move the cell maps' keys: then the walk goes on to the end instead.
  if (d.tables != 0) return false;
  // Lists left in place: the walk may have written over no more than the
  // entries kept behind this place.
  const LayoutTail& t = sp.tail;
  if (t.inPlace && (at < t.firstHeadPlace || at - t.firstHeadPlace >= t.heads.size() ||
                    d.tokens + 2 > static_cast<int>(kHeadEntries) || d.lines + 2 > static_cast<int>(kHeadEntries)))
    return false;

  // The whole state, field by field as classified.
  const PageRecord& P = page;
  // The widest x counts from the last point in both walks (apart): not compared.
  bool same = true;
#define PV_SAME(group, f, kind, live) same = same && SameField<FieldKind::kind>(P.f, old.group.f, (live), d);
  PV_WALK_STATE_FIELDS(PV_SAME)
#undef PV_SAME
  if (!same) return false;
  // The tokens already on the line, which its end moves.
  const int lineFirst = std::max(page.m_nLineFirstToken, 0);
  if (static_cast<int>(old.lineTokenX.size()) != page.m_nToken - lineFirst ||
      !std::equal(old.lineTokenX.begin(), old.lineTokenX.end(), page.m_TokenX.begin() + lineFirst))
    return false;
  if (g_LastTagName != old.lastTagName || g_CharWidths != old.charWidths) return false;
  // A folder is listed once: which ones the rest lists depends on those listed before.
  if (caches.m_ReferencedFolders.size() != old.lists.referencedFolders ||
      !std::equal(caches.m_ReferencedFolders.begin(), caches.m_ReferencedFolders.end(), t.referencedFolders.begin()))
    return false;
  const LayoutCheckpoint& end = sp.end;
  const FontCacheEntry* font = caches.FontWithWidths(end.charWidths);
  if (!font) return false;
  // A map's areas record their offsets in their text: a map read behind the
  // point is not moved, and areas being read point into the maps.
  if (end.extra.m_pReadMapAreas || !(end.extra.m_ImageMaps == page.m_ImageMaps)) return false;

  // The walks meet: the old walk's results from here on, moved.
  const WalkListMarks here = MarkWalkLists(page, caches);
  sp.meetY = page.m_nY, sp.movedY = d.y, sp.meetToken = page.m_nToken, sp.movedTokens = d.tokens;
  const int oldEndTokens = end.extra.m_nTokenCount, oldEndLines = end.extra.m_nLineCount;
  GrowTokenArrays(page, oldEndTokens + d.tokens);
  if (oldEndLines + d.lines > 0) GrowLineArrays(page, oldEndLines + d.lines - 1);
  const size_t oldToken = static_cast<size_t>(old.pen.m_nToken), oldLine = static_cast<size_t>(old.extra.m_nLine);
  if (t.inPlace) {
    const auto& heads = t.heads[at - t.firstHeadPlace];
#define PV_SHIFT_TOKENS(list, kind)                 \
  if (!IsPlaceList(kTokenList_##list))               \
    ShiftTailInPlace(FieldKind::kind, page.list, oldToken, t.tokenEnd, d.tokens, heads[kTokenList_##list], d);
    PV_TOKEN_LISTS(PV_SHIFT_TOKENS)
#undef PV_SHIFT_TOKENS
    ShiftPlacesInPlace(page, oldToken, t.tokenEnd, d.tokens, heads, d);
    size_t n = kTokenListCount;
#define PV_SHIFT_LINES(list, kind) \
  ShiftTailInPlace(FieldKind::kind, page.list, oldLine, t.lineEnd, d.lines, heads[n++], d);
    PV_LINE_LISTS(PV_SHIFT_LINES)
#undef PV_SHIFT_LINES
  } else {
#define PV_PUT_TOKENS(list, kind)    \
  if (!IsPlaceList(kTokenList_##list)) \
    PutTailMoved(FieldKind::kind, t.tokens[kTokenList_##list], t.fromToken, old.pen.m_nToken, d.tokens, page.list, d);
    PV_TOKEN_LISTS(PV_PUT_TOKENS)
#undef PV_PUT_TOKENS
    PutPlacesMoved(t.tokens, t.fromToken, old.pen.m_nToken, d.tokens, page, d);
    size_t n = 0;
#define PV_PUT_LINES(list, kind) \
  PutTailMoved(FieldKind::kind, t.lines[n++], t.fromLine, old.extra.m_nLine, d.lines, page.list, d);
    PV_LINE_LISTS(PV_PUT_LINES)
#undef PV_PUT_LINES
  }
  PlaceTokensBeforeMeeting(page, t.lineEndX[at]);
  ForEachList(page.InPageOrder(), const_cast<WalkLists&>(t.lists).InPageOrder(), kInPageOrderKinds,
              [&](auto& list, auto& tail, FieldKind kind, size_t n) {
                AppendTail(list, tail, old.lists.inPageOrder[n] - t.fromLists.inPageOrder[n], kind, d);
              });
  const size_t tables = static_cast<size_t>(page.m_nTableCount);
  ForEachList(page.ByTable(), const_cast<WalkLists&>(t.lists).ByTable(), kByTableKinds,
              [&](auto& list, auto& tail, FieldKind kind, size_t) {
                list.resize(tables);
                AppendTail(list, tail, static_cast<size_t>(old.table.m_nTableCount - t.fromTable), kind, d);
              });
  for (const auto& [name, pos] : t.lists.m_Anchors)
    if (pos >= old.pen.m_nPos) page.m_Anchors[name] = d.Moved(FieldKind::kOffset, pos);
  caches.m_AnchorNames.insert(caches.m_AnchorNames.end(),
                              t.anchorNames.begin() + static_cast<std::ptrdiff_t>(old.lists.anchorNames),
                              t.anchorNames.end());
  caches.m_ReferencedFolders = t.referencedFolders;
  // The tables behind the point keep their cell maps as the earlier walk
  // left them, current under their stamps; what those recorded moves with
  // their tables' shifts (none of the maps is touched). The tables before
  // it that asked for no map have no stamp yet.
  page.m_TableCellMaps.resize(tables);
  for (size_t i = static_cast<size_t>(old.table.m_nTableCount - t.fromTable); i < t.cellMaps.size(); ++i) {
    PageRecord::TableCellMaps moved = t.cellMaps[i];
    moved.shift.tokens += d.tokens, moved.shift.y += d.y, moved.shift.bytes += d.bytes;
    page.m_TableCellMaps.push_back(moved);
  }

  // The old walk's later points, and its end state, as the new walk's.
  // The points the old walk recorded from here on (the first is this place).
  while (!s.points.empty() && s.points.back().pos >= page.m_nPos) s.DropLastPoint();
  PointMove& move = s.NewMove();
  move.deltas = d, move.here = here, move.old = old.lists;
  move.records.Keep(page);
  // This place ends the new walk's stretch.
  s.TakeMovedCandidates(at, page.m_nMaxX);
  s.readEnd = d.Moved(FieldKind::kOffset, end.readEnd);
#define PV_LOAD(group, f, kind, live) LoadMoved<FieldKind::kind>(page.f, end.group.f, d);
  PV_WALK_STATE_FIELDS(PV_LOAD)
#undef PV_LOAD
  g_LastTagName = end.lastTagName;
  g_CharWidths = end.charWidths;
  dc.SelectFont(font->font);
  dc.SetTextColor(page.m_crTextColor);
  sp.armed = false, sp.spliced = true;
  s.unfinished = sp.endUnfinished;
  ++s.splices;
  return true;
}

namespace {

// A point's whole state as the walk that took its walk's rest over has it
// there, but for what that walk records at the caret (the last move's).
void MoveState(LayoutCheckpoint& cp, const PointMove& move) {
  const Deltas& d = move.deltas;
#define PV_MOVE(group, f, kind, live) MoveInPoint<FieldKind::kind>(cp.group.f, d);
  PV_WALK_STATE_FIELDS(PV_MOVE)
#undef PV_MOVE
  WalkListMarks& lists = cp.lists;
  for (size_t n = 0; n < lists.inPageOrder.size(); ++n)
    lists.inPageOrder[n] = move.here.inPageOrder[n] + lists.inPageOrder[n] - move.old.inPageOrder[n];
  lists.tables += d.tables;
  lists.offset = d.Moved(FieldKind::kOffset, lists.offset);
  lists.anchorNames = move.here.anchorNames + lists.anchorNames - move.old.anchorNames;
  lists.referencedFolders = move.here.referencedFolders + lists.referencedFolders - move.old.referencedFolders;
  cp.readEnd = d.Moved(FieldKind::kOffset, cp.readEnd);
}

// What the walk records at the caret, its text, caret and selection end.
void GiveCaretRecords(LayoutCheckpoint& cp, const CaretRecords& records) {
  records.GiveTo(cp.table, cp.extra);
  cp.pen.m_pPageText = records.text, cp.pen.m_nPageTextLength = records.length;
  cp.caret = records.caret, cp.selEnd = records.selEnd;
}

}  // namespace

const LayoutCheckpoint& LayoutCheckpointStore::Settled(StoredCheckpoint& point) {
  LayoutCheckpoint& cp = *point.state;
  if (point.pending == 0) return cp;
  // In the order made; a later move's caret records replace an earlier one's.
  const PointMove* last = nullptr;
  for (size_t n = 0; n < moves.size(); ++n)
    if ((point.pending >> n) & 1u) MoveState(cp, moves[n]), last = &moves[n];
  GiveCaretRecords(cp, last->records);
  cp.maxBefore = point.maxBefore, cp.pen.m_nMaxX = point.widest;
  point.pending = 0;
  assert(cp.pen.m_nPos == point.pos && cp.pen.m_nY == point.y && cp.pen.m_nToken == point.token &&
         cp.extra.m_nLine == point.line && cp.readEnd == point.readEnd);
  return cp;
}

static_assert(LayoutCheckpointStore::kPendingMoves <= 32, "a point marks the moves it missed in 32 bits");

PointMove& LayoutCheckpointStore::NewMove() {
  if (moves.size() >= kPendingMoves) {
    for (CheckpointList* list : {&points, &splice.candidates})
      for (StoredCheckpoint& point : *list) Settled(point);
    moves.clear();
  }
  if (moves.capacity() < kPendingMoves) moves.reserve(kPendingMoves);
  return moves.emplace_back();
}

void LayoutCheckpointStore::TakeMovedCandidates(size_t meeting, int meetingWidest) {
  const PointMove& move = moves.back();
  const Deltas& d = move.deltas;
  const uint32_t bit = 1u << (moves.size() - 1);
  // The widest x before each: the new walk's up to the meeting place, then the old walk's stretches.
  int widest = maxBefore;
  for (size_t n = meeting; n < splice.candidates.size(); ++n) {
    StoredCheckpoint& point = splice.candidates[n];
    point.pos = d.Moved(FieldKind::kOffset, point.pos), point.readEnd = d.Moved(FieldKind::kOffset, point.readEnd);
    point.y = d.Moved(FieldKind::kY, point.y), point.token = d.Moved(FieldKind::kToken, point.token);
    point.line = d.Moved(FieldKind::kLine, point.line);
    point.caret = move.records.caret, point.selEnd = move.records.selEnd;
    if (n == meeting) point.widest = meetingWidest;
    point.maxBefore = widest;
    widest = std::max(widest, point.widest);
    point.pending |= bit;
    points.push_back(std::move(splice.candidates[n]));
  }
  maxBefore = widest;
  splice.candidates.resize(meeting);
}

// A field added to the pen, the table cursor or the font stacks must be classified.
PV_STRUCT_IS_LISTED(PenState, PV_PEN_FIELDS);
PV_STRUCT_IS_LISTED(TableCursor, PV_TABLE_CURSOR_FIELDS);
PV_STRUCT_IS_LISTED(FontStacks, PV_FONT_STACK_FIELDS);
