#pragma once
// Resumable points of the layout walk. The walk of the page view's own page
// records, every few kilobytes, its whole state at a line start outside
// every table, float, list, form field, nobr run and raw-text element. After
// an edit the walk starts again from the last such point before the first
// changed byte instead of from the top: the per-token, per-line and
// per-table results before that point are the same for the old and the new
// text, so they are kept. The walk goes on from there until its state is the
// earlier walk's again at one of that walk's points behind the edit; from
// there on that walk's results are kept, moved by the edit (layout_splice.cpp).

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "page/engine/page_record.h"
#include "page/engine/text_journal.h"
#include "page/view/walk_lists.h"
#include "page/view/walk_state_fields.h"
#include "platform/gdi/geometry.h"

template <class T>
struct CheckpointField {
  using type = T;
};
template <class T, size_t N>
struct CheckpointField<T[N]> {
  using type = std::array<T, N>;
};

template <class To, class From>
void CopyField(To& to, const From& from) {
  to = from;
}
template <class T, size_t N>
void CopyField(std::array<T, N>& to, const T (&from)[N]) {
  std::copy(from, from + N, to.begin());
}
template <class T, size_t N>
void CopyField(T (&to)[N], const std::array<T, N>& from) {
  std::copy(from.begin(), from.end(), to);
}
template <class T, size_t N>
void CopyField(T (&to)[N], const T (&from)[N]) {
  std::copy(from, from + N, to);
}

// The page record's fields of the walk state beside its pen, table cursor
// and font stacks, each as it stands at a point.
struct CheckpointRecordFields {
#define PV_CHECKPOINT_MEMBER(group, f, kind, live) CheckpointField<decltype(PageRecord::f)>::type f;
  PV_RECORD_FIELDS(PV_CHECKPOINT_MEMBER)
#undef PV_CHECKPOINT_MEMBER
};

// What a walk records at the caret and over the selection (the fields of
// kind kCaret), as the layout or a paint walk that went past both left them
// for one caret, selection and text. A paint walk may then stop above the
// caret: it gives these back instead of recording them again.
struct CaretRecords {
  CheckpointRecordFields extra;
  TableCursor table;
  const char* text = nullptr;
  int length = -1, caret = -1, selEnd = -1;
  bool valid = false;
  // Kept from `page`, for its caret, selection and text.
  void Keep(const PageRecord& page);
  // Whether they were made for this text, caret and selection end.
  bool Describe(const char* t, int n, int c, int s) const {
    return valid && text == t && length == n && caret == c && selEnd == s;
  }
  void GiveBack(PageRecord& page) const { GiveTo(page, page); }
  // Into a table cursor and record fields: a page record's, or a point's.
  template <class Table, class Extra>
  void GiveTo(Table& tableTo, Extra& extraTo) const {
#define PV_GIVE_CARET(group, f, kind, live) \
  if constexpr (FieldKind::kind == FieldKind::kCaret) CopyField(group##To.f, group.f);
    PV_TABLE_CURSOR_FIELDS(PV_GIVE_CARET)
    PV_RECORD_FIELDS(PV_GIVE_CARET)
#undef PV_GIVE_CARET
  }
};

// One resumable point: the walk's whole state where a token starts.
struct LayoutCheckpoint {
  PenState pen;
  TableCursor table;
  FontStacks fonts;
  CheckpointRecordFields extra;
  // The x of the tokens already on the line (its alignment moves them at its end).
  std::vector<int> lineTokenX;
  // Where the walk stood in the lists it appends to.
  WalkListMarks lists;
  std::string lastTagName;
  const int* charWidths = nullptr;
  // The caret and selection end the walk saw: no caret-dependent record was
  // made before the point while both stand behind it.
  int caret = -1, selEnd = -1;
  // The furthest byte the walk had read: an edit at or before it may change what came before.
  int readEnd = 0;
  // The page's widest x before the stretch of the walk that ends here (the
  // pen's widest x counts from the point before: LayoutCheckpointStore::maxBefore).
  int maxBefore = 0;
};

// How the earlier walk's values behind the place a walk met it again become
// the new walk's.
struct Deltas {
  int changeStart = 0, oldSuffixStart = 0, bytes = 0;
  int tokenBase = 0, tokens = 0, lineBase = 0, lines = 0, tableBase = 0, tables = 0, yBase = 0, y = 0;

  // The value an old one stands for in the new walk; none for an offset
  // into the bytes the edit changed.
  std::optional<int> Exact(FieldKind kind, int v) const {
    switch (kind) {
      case FieldKind::kOffset:
        if (v < changeStart) return v;
        if (v >= oldSuffixStart) return v + bytes;
        return std::nullopt;
      case FieldKind::kToken: return v < tokenBase ? v : v + tokens;
      case FieldKind::kLine: return v < lineBase ? v : v + lines;
      case FieldKind::kTable: return v < tableBase ? v : v + tables;
      case FieldKind::kY: return v < yBase ? v : v + y;
      default: return v;
    }
  }
  // Values behind the point always stand for one.
  int Moved(FieldKind kind, int v) const { return Exact(kind, v).value_or(v); }
};

// What a walk that took an earlier one's rest over did to that walk's
// points behind the meeting place: their values moved by `deltas`, their
// list marks moved from where the lists stood at the meeting place in the
// earlier walk (`old`) to where they stand in the new one (`here`), and what
// the walk records at the caret (with its caret and text) made the new walk's.
struct PointMove {
  Deltas deltas;
  WalkListMarks here, old;
  CaretRecords records;
};

// A point as the store keeps it. A walk that takes an earlier one's rest
// over moves every point behind the meeting place; only the few numbers the
// points are searched by are moved then, the whole state (a few kilobytes)
// when it is read (LayoutCheckpointStore::Settled), by the moves it missed.
// The numbers stand in the list of points itself: a search or a move of
// them reads no point's state.
class StoredCheckpoint {
 public:
  // As in the state, always current.
  int pos = 0, y = 0, token = 0, line = 0, readEnd = 0, caret = -1, selEnd = -1;
  int maxBefore = 0;
  int widest = 0;  // the widest x of the stretch that ends here (the pen's)
  // Tokens already on the point's line before it (its state's lineTokenX).
  int lineTokens = 0;
  // For a point behind the caret of the walk that recorded it: the records
  // at the caret as a walk that has not yet met its caret has them here. A
  // paint walk that passes the point before its own caret leaves them, for
  // the layout counted `caretFreeLayout` (LayoutCheckpointStore::layouts);
  // a paint for a caret behind the point may then start from it.
  std::shared_ptr<CaretRecords> caretFree;
  int caretFreeLayout = -1;

 private:
  friend struct LayoutCheckpointStore;
  // The numbers above, from the state.
  void ReadHead();
  // Held on its own: an edit hands the points behind it from list to list,
  // a pointer each, where whole states would be copied, into fresh memory
  // the first time.
  std::unique_ptr<LayoutCheckpoint> state;
  // Bit n: move n of the store's log is not yet applied to the state.
  uint32_t pending = 0;
};

// What the earlier walk made from its first point behind an edit on, taken
// apart before the walk after the edit writes over it.
struct LayoutTail {
  int fromToken = 0, fromLine = 0, fromPos = 0, fromTable = 0;
  WalkListMarks fromLists;
  // After a small edit the per-token and per-line lists stay where they are
  // (the walk writes over no more than the first few entries behind the
  // place it meets them at): only those first entries are kept, for each of
  // the first places behind the edit (`heads[place - firstHeadPlace][list]`,
  // the lists as PV_TOKEN_LISTS then PV_LINE_LISTS). Otherwise the lists'
  // entries from the first point on are kept whole.
  bool inPlace = false;
  size_t firstHeadPlace = 0;
  std::vector<std::vector<std::vector<int>>> heads;
  std::vector<std::vector<int>> tokens;  // as PV_TOKEN_LISTS
  std::vector<std::vector<int>> lines;   // as PV_LINE_LISTS
  size_t tokenEnd = 0, lineEnd = 0;      // the earlier walk's entries end here
  WalkLists lists;  // entries from the first point on (anchors: those at or behind it)
  std::vector<PageRecord::TableCellMaps> cellMaps;  // the tables' from the first point on
  // For each place, the x the earlier walk left the tokens on its line before
  // it at: where that line ended it may have moved them by its alignment,
  // or not (a line started again on the same y, as a select's options do,
  // aligns only what follows), which the state at the place does not tell.
  std::vector<std::vector<int>> lineEndX;
  std::vector<std::string> anchorNames, referencedFolders;  // the whole lists
};

using CheckpointList = std::vector<StoredCheckpoint>;

// A walk going on from a point after an edit stops at a later point of the
// earlier walk where its state is that walk's, moved by the edit's deltas,
// and takes that walk's results from there on, moved the same way.
struct LayoutSplice {
  bool armed = false, spliced = false;
  // Armed at least once since it was made: only then does it hold anything
  // to let go (a layout that resumes nowhere clears it for nothing).
  bool used = false;
  // The earlier walk's points behind the edit, in order, and the next to try.
  CheckpointList candidates;
  size_t next = 0;
  int nextPos = 0;  // where the next one stands in the new text
  int triesLeft = 0;
  // Where the earlier walk ended: the text's end, or (`endUnfinished`) the
  // last point of a layout still going on in slices.
  LayoutCheckpoint end;
  bool endUnfinished = false;
  LayoutTail tail;
  // The edit: the first changed byte, where the unchanged rest of the old
  // text starts, and how many bytes longer the text became.
  int changeStart = 0, oldSuffixStart = 0, bytes = 0;
  // Where the walk after the edit started: token, line and table numbers
  // before these are the same in both walks.
  int tokenBase = 0, lineBase = 0, tableBase = 0;
  int yBase = 0;  // y's above it, too
  // Where the walks met: the new walk's y there, and how far the earlier
  // walk's lines behind it moved.
  int meetY = 0, movedY = 0, meetToken = 0, movedTokens = 0;
};

// Where the tokens behind a resumable point stood before a walk goes on
// from it: the first one the walk places elsewhere starts what it changed.
struct TokenPlaces {
  int from = 0;          // the first token kept
  int changeStart = 0;   // offsets from here on moved by `bytes`
  int bytes = 0;
  // The bytes of the new text the edit wrote (from == to: where it cut
  // bytes out; -1: the text is the same).
  int writtenFrom = -1, writtenTo = -1;
  // start, x, y, width, height, top, box height, style, how far down it
  // draws (TagDrawnBottom), and its look
  using Place = std::array<int, 10>;
  std::vector<Place> places;
  int tokenCount = 0;  // the page's tokens when kept
  // The tables around the kept tokens: first token, end token, y, height.
  std::vector<std::array<int, 4>> tables;
  void Keep(const PageRecord& page, int token, int changeStartOffset, int moved, int writtenFromOffset,
            int writtenToOffset);
  // The y from which the page as laid out now differs from the kept places,
  // looking at the tokens before `endToken` (-1: not within them).
  int FirstChangedY(const PageRecord& page, int endToken) const;
  // Whether the kept places reach token `token` of the walk.
  bool Reaches(int token) const { return token <= from + static_cast<int>(places.size()); }
  // Whether they reach the page's last token.
  bool ReachEnd() const { return from + static_cast<int>(places.size()) == tokenCount; }
  // The y down to which it differs, looking back from token `end`, whose
  // kept place is `moved` tokens before it (-1: not within them).
  int LastChangedBottom(const PageRecord& page, int end, int moved) const;
  // The room Keep fills, taken and written ahead of the first walk that keeps places.
  void PrepareRoom();
};

// The band of the page, from `top` to `bottom` (page y's; bottom INT_MAX:
// the page's end), whose drawing the last layout changed (top == bottom: none).
struct ChangedBand {
  bool known = false;
  int top = 0, bottom = INT_MAX;
};

// Where a walk of the view's page that is laid out in slices stops: at its
// first point at or below page y `y` and at or behind offset `pos`, once
// `deadline` has passed. An inactive stop lets the walk go on to the end.
struct SliceStop {
  bool active = false;
  int y = 0, pos = 0;
  std::chrono::steady_clock::time_point deadline{};
  bool ReachedAt(const PageRecord& page) const {
    return active && page.m_nY >= y && page.m_nPos >= pos && std::chrono::steady_clock::now() >= deadline;
  }
};

// A walk with a caret stops only at a point this many bytes or more behind
// the caret and the selection end: nothing closer records at them.
constexpr int kSliceCaretMargin = 3;

// When the view's page is laid out in slices.
struct LayoutSlicing {
  int minBytes = 256 << 10;  // shorter pages are laid out whole
  // Each slice after the first stops at the first point this many bytes on
  // (0: at the first point after kSliceTime).
  int sliceBytes = 0;
  bool withoutWindow = false;  // slices in a view without a window too
};
// How long a slice laid out while the window is idle runs at least: input
// waits no longer than this for it.
constexpr std::chrono::milliseconds kSliceTime{20};

// The points of the last layout of the view's page, with what that layout
// depended on besides the text.
struct LayoutCheckpointStore {
  CheckpointList points;
  // The text they were recorded over: for the document's text the version
  // of its journal; any other text (a browsed page of the view's own) is
  // kept as a copy, to be compared.
  SeenText text;
  plat::Rect client{};
  std::array<int, 4> display{};  // rendering mode, frames shown, line breaks shown, browse mode
  bool valid = false;
  // Set while a walk of the view's page may add points.
  bool recording = false;
  // The last walk had no caret (it walked with kCaretBehindText); the
  // layout under way is the one for the caret an edit placed on such a page.
  bool caretless = false, caretStarted = false;
  // While the view's page is walked, its pen's widest x counts from the
  // walk's last point: this is the widest before it. A walk that takes an
  // earlier one's rest over then knows how wide that rest alone is, also
  // where what it changed made an earlier line narrower.
  int maxBefore = 0;
  int nextPos = 0;
  int readEnd = 0;
  int resumes = 0;
  bool enabled = true;
  // Layouts of the view's page so far: the points' positions and states may
  // differ after each.
  int layouts = 0;
  // Where the walk under way may stop short of the text's end.
  SliceStop stop;
  // The last walk stopped at its last point: the page is laid out down to
  // there, and a later walk goes on from it (CQuorinView::LayOutNextSlice).
  bool unfinished = false;
  // Where the last walk ended (behind its last line), for a later walk that
  // meets its state again to take its results over.
  LayoutCheckpoint end;
  bool hasEnd = false;
  LayoutSplice splice;
  int splices = 0;
  // What the last resumed walk changed (unknown after a whole layout).
  TokenPlaces before;
  ChangedBand changed;
  // Points cleared or cut back, kept for the room of their lists: every
  // layout records its points again, and one taken from here is written
  // over without allocating.
  CheckpointList spares;
  // The moves of points behind the places where walks took an earlier one's
  // rest over, not yet applied to every point they moved (at most
  // kPendingMoves: then every point is settled and the log starts again).
  std::vector<PointMove> moves;
  static constexpr size_t kPendingMoves = 32;
  // A new last point, its state written whole by `write` (SaveWalkState).
  template <class Write>
  StoredCheckpoint& AddPoint(Write write) {
    if (spares.empty()) {
      points.emplace_back().state = std::make_unique<LayoutCheckpoint>();
    } else {
      points.push_back(std::move(spares.back()));
      spares.pop_back();
    }
    StoredCheckpoint& point = points.back();
    point.pending = 0, point.caretFreeLayout = -1;
    write(*point.state);
    point.ReadHead();
    return point;
  }
  // The point's whole state, moved by every move it has missed.
  const LayoutCheckpoint& Settled(StoredCheckpoint& point);
  // The move a new splice fills in, last in the log (a full log is emptied
  // first, every point settled).
  PointMove& NewMove();
  // A walk that met the earlier walk's state at candidate `meeting` of the
  // splice, the widest x of its stretch before it `meetingWidest`, takes the
  // candidates from there on as its points, moved by the last move: in the
  // numbers they are searched by now, in their whole state when that is read.
  void TakeMovedCandidates(size_t meeting, int meetingWidest);
  void DropLastPoint() {
    spares.push_back(std::move(points.back()));
    points.pop_back();
  }
  // The points a splice was offered and did not take back become room too.
  void DropCandidates() {
    std::move(splice.candidates.begin(), splice.candidates.end(), std::back_inserter(spares));
    splice.candidates.clear();
  }
  void Clear() {
    while (!points.empty()) DropLastPoint();
    DropCandidates();
    moves.clear();
    valid = false, recording = false, hasEnd = false, unfinished = false;
    if (splice.used) splice = {};
  }

  // Clear, and the room kept for later points goes too (their lists, the
  // end state's and the text's); the switch and the counts stay.
  void Release() {
    Clear();
    points = CheckpointList(), spares = CheckpointList(), end = {}, moves = {};
    text.Forget();
  }
};

// A point may be taken only where the walk's state is all in the page record
// and the lists it appends to: at a line start on which nothing took room,
// outside every construct whose end reaches back to what came before it.
bool IsResumablePoint(const PageRecord& page);
// The walk's state as it stands (its list marks and caret included).
void SaveWalkState(const PageRecord& page, const LayoutCaches& caches, LayoutCheckpoint& cp);

namespace plat {
class Dc;
}
// Before a walk goes on from `from` after an edit: the earlier walk's points
// behind the edit become the places to try, and what that walk made from
// the first of them on is taken apart (the page's lists still hold it).
void ArmSplice(LayoutCheckpointStore& s, PageRecord& page, const LayoutCaches& caches, const LayoutCheckpoint& from,
               int length, const TextChangeRange& change);
// While the window is idle: the room the first walk going on from a point
// after an edit takes the earlier walk's results apart into (its points, its
// lists by table and in page order, the tables' cell maps, the room the cut
// keeps of the lists of lists), taken and written once, as every later walk
// finds it. Its pages are otherwise faulted in one by one inside the first
// key after a page opened.
void PrepareSpliceRoom(LayoutCheckpointStore& s, PageRecord& page, LayoutCaches& caches);
// Where the walk stands at the next place to try: when its state is the
// earlier walk's there, moved by the edit, the page takes that walk's
// results and end state, moved the same way, and the walk is over (true).
bool TrySplice(LayoutCheckpointStore& s, PageRecord& page, LayoutCaches& caches, plat::Dc& dc);

// Bytes of text between two points.
constexpr int kCheckpointSpacing = 2048;

// The caret a layout of a page without one walks with: behind every byte,
// so what the walk records before each point is what a walk with the caret
// anywhere behind the point records there (the walk after the first click
// or key goes on from those points).
constexpr int kCaretBehindText = INT_MAX / 4;
