#include "page/source/source_lines.h"

#include <algorithm>
#include <climits>

namespace {

// Records the first token of each line, as long as the token fits the width
// (a wider one wraps again wherever it starts, so no walk may start at it).
// During an update it stops at the first line behind the change where the
// old index has a line with the same text after it and the same colouring.
struct LineSink : SourceSink {
  std::string_view text;
  int width = 0, cellWidth = 0;
  std::vector<SourceLine>* lines = nullptr;
  SourceColouring colouring;
  // Resuming the old lines (an update only).
  const std::vector<SourceLine>* old = nullptr;
  int resumeFrom = 0, delta = 0;
  int resumed = -1;  // the old line the walk resumed at, and its new y
  int resumedY = 0;

  // Where a walk may stop short of the end (an index with lines to walk
  // later): at the first line recorded past both `stopOffset` and
  // `stopY`; `skipAt`: the line the walk starts at, recorded already.
  int stopOffset = INT_MAX, stopY = INT_MAX, skipAt = -1;
  bool stoppedShort = false;

  bool Stopped() const { return resumed >= 0 || stoppedShort; }
  void Token(int p, int n, int x, int y, int, int) {
    if (x == 0 && n * cellWidth <= width && p != skipAt) {
      if (old && p >= resumeFrom && Resumes(p, y)) return;
      if (p > stopOffset && y > stopY) {
        stoppedShort = true;
        return;
      }
      lines->push_back({p, y, colouring});
    }
    colouring.Step(text, p, n);
  }
  bool Resumes(int p, int y) {
    const auto it = std::lower_bound(old->begin(), old->end(), p - delta,
                                     [](const SourceLine& l, int offset) { return l.offset < offset; });
    if (it == old->end() || it->offset != p - delta || !(it->colouring == colouring)) return false;
    resumed = static_cast<int>(it - old->begin()), resumedY = y;
    return true;
  }
};

}  // namespace

void SourceLineIndex::Clear() {
  lines_.clear();
  complete_ = false;
  text_.Forget();
  width_ = -1;
  height_ = 0;
  NoteChanged(0, INT_MAX);
}

void SourceLineIndex::NoteChanged(int top, int bottom) {
  if (changed_.bottom <= changed_.top) changed_ = {top, bottom};
  else changed_ = {std::min(changed_.top, top), std::max(changed_.bottom, bottom)};
}

SourceLineIndex::Band SourceLineIndex::TakeChangedBand() {
  const Band band = changed_;
  changed_ = {};
  return band;
}

bool SourceLineIndex::Reaches(Reach reach) const {
  if (complete_) return true;
  if (lines_.empty()) return false;
  const SourceLine& last = lines_.back();
  return last.offset > reach.offset && last.y > reach.y && last.offset >= kMinWalkBytes;
}

int SourceLineIndex::Height() const {
  if (complete_) return height_;
  // At the rate of the lines walked so far, whole lines.
  const SourceLine* last = lines_.empty() ? nullptr : &lines_.back();
  if (!last || last->offset <= 0 || lineHeight_ < 1) return last ? last->y + lineHeight_ : lineHeight_;
  const long long rest = static_cast<long long>(text_.Length() - last->offset) * last->y / last->offset;
  return static_cast<int>(std::min<long long>(INT_MAX / 2, last->y + (rest / lineHeight_ + 1) * lineHeight_));
}

void SourceLineIndex::WalkOn(const SourceWalk& walk, Reach reach, long long bytes) {
  SourceWalk w = walk;
  w.hitTest = false;
  LineSink sink;
  sink.text = w.text, sink.width = w.width, sink.cellWidth = w.cellWidth, sink.lines = &lines_;
  const SourceLine* last = lines_.empty() ? nullptr : &lines_.back();
  StartWalkAt(w, last);
  if (last) sink.colouring = last->colouring, sink.skipAt = last->offset;
  const long long from = last ? last->offset : 0;
  sink.stopOffset = static_cast<int>(std::min<long long>(INT_MAX, std::max<long long>(
                                                                      {reach.offset, from + bytes, kMinWalkBytes})));
  sink.stopY = reach.y;
  const int height = WalkSource(w, sink);
  complete_ = !sink.stoppedShort;
  if (complete_) height_ = height;
}

int SourceLineIndex::Update(const SourceWalk& walk, const TextJournal* journal, Reach reach) {
  const std::string_view text = walk.text;
  const bool sameMeasures = walk.width == width_ && walk.lineHeight == lineHeight_ && walk.cellWidth == cellWidth_;
  const std::optional<TextChangeRange> change = sameMeasures ? text_.ChangeTo(text, journal) : std::nullopt;
  if (change && !change->Empty()) {
    WalkChange(walk, *change);
  } else if (!change) {
    lines_.clear();
    complete_ = false;
    NoteChanged(0, INT_MAX);
  }
  text_.Keep(text, journal, change ? &*change : nullptr);
  width_ = walk.width, lineHeight_ = walk.lineHeight, cellWidth_ = walk.cellWidth;
  if (!Reaches(reach)) WalkOn(walk, reach, 0);
  return Height();
}

int SourceLineIndex::Extend(const SourceWalk& walk, int bytes) {
  if (!complete_) WalkOn(walk, {-1, -1}, bytes);
  return Height();
}

void SourceLineIndex::WalkChange(const SourceWalk& walk, const TextChangeRange& change) {
  const std::string_view text = walk.text;
  const int delta = change.newEnd - change.oldEnd;
  // The last line whose first token, with the byte that ends it, lies before the change.
  auto keep = std::lower_bound(lines_.begin(), lines_.end(), change.start,
                               [](const SourceLine& l, int offset) { return l.offset < offset; });
  while (keep != lines_.begin()) {
    const SourceLine& l = *(keep - 1);
    if (l.offset + SourceTokenLength(text, l.offset) < change.start) break;
    --keep;
  }
  // Behind the last line indexed, with lines still to walk: nothing
  // indexed changes.
  if (!complete_ && keep == lines_.end()) return;
  const size_t kept = keep == lines_.begin() ? 0 : static_cast<size_t>(keep - lines_.begin()) - 1;
  SourceWalk w = walk;
  w.hitTest = false;
  walked_.clear();
  LineSink sink;
  sink.text = text, sink.width = w.width, sink.cellWidth = w.cellWidth, sink.lines = &walked_;
  // Two bytes past the change: a comment's end looks back two bytes.
  sink.old = &lines_, sink.resumeFrom = change.newEnd + 2, sink.delta = delta;
  // With lines still to index, the walk goes no further than the last one.
  if (!complete_) sink.stopOffset = lines_.back().offset + delta, sink.stopY = -1;
  if (keep != lines_.begin()) {
    StartWalkAt(w, &*(keep - 1));
    sink.colouring = (keep - 1)->colouring;
  } else {
    StartWalkAt(w, nullptr);
  }
  const int height = WalkSource(w, sink);
  // The lines walked again may look otherwise; behind them, only lines that moved.
  const int walkedFrom = w.startY;
  // The old lines from the first one kept behind the change on stay where
  // they are in the list, moved by the change; those between go.
  const size_t resumed = sink.resumed >= 0 ? static_cast<size_t>(sink.resumed) : lines_.size();
  const int dy = sink.resumed >= 0 ? sink.resumedY - lines_[resumed].y : 0;
  for (size_t i = resumed; i < lines_.size(); ++i) lines_[i].offset += delta, lines_[i].y += dy;
  const auto from = lines_.begin() + static_cast<std::ptrdiff_t>(kept);
  const auto to = lines_.begin() + static_cast<std::ptrdiff_t>(resumed);
  const size_t replaced = resumed - kept;
  if (walked_.size() <= replaced) {
    std::copy(walked_.begin(), walked_.end(), from);
    lines_.erase(from + static_cast<std::ptrdiff_t>(walked_.size()), to);
  } else {
    std::copy(walked_.begin(), walked_.begin() + static_cast<std::ptrdiff_t>(replaced), from);
    lines_.insert(to, walked_.begin() + static_cast<std::ptrdiff_t>(replaced), walked_.end());
  }
  if (sink.resumed >= 0) {
    height_ += dy;
    NoteChanged(walkedFrom, dy == 0 ? sink.resumedY : INT_MAX);
  } else {
    // To the end, or short of it where lines are still to index.
    complete_ = !sink.stoppedShort;
    height_ = height;
    NoteChanged(walkedFrom, INT_MAX);
  }
}

const SourceLine* SourceLineIndex::StartBefore(int offset, int top) const {
  auto it = std::upper_bound(lines_.begin(), lines_.end(), offset,
                             [](int o, const SourceLine& l) { return o < l.offset; });
  // Lines are in order of both offset and y.
  while (it != lines_.begin() && (it - 1)->y >= top) --it;
  return it == lines_.begin() ? nullptr : &*(it - 1);
}

const SourceLine* SourceLineIndex::LineAfter(int offset) const {
  auto it = std::upper_bound(lines_.begin(), lines_.end(), offset,
                             [](int o, const SourceLine& l) { return o < l.offset; });
  return it == lines_.end() ? nullptr : &*it;
}

void StartWalkAt(SourceWalk& w, const SourceLine* line) {
  w.startOffset = line ? line->offset : 0;
  w.startY = line ? line->y : 0;
}

namespace {

// The positions walk: stops below the line after the last position asked for.
struct StopSink : SourceSink {
  int stop = 0x7FFFFFFF;
  int StopBelow() const { return stop; }
};

}  // namespace

int LayOutSourceIndexed(SourceWalk& w, SourceLineIndex& index, const TextJournal* journal, int below) {
  const int height =
      index.Update(w, journal, below == INT_MAX ? SourceLineIndex::Reach{} : SourceLineIndex::Reach{std::max(w.caret, w.selEnd), below});
  w.hitTest = false;
  StopSink sink;
  // Every position is taken at or after the caret, and none past the first
  // line behind both ends of the selection.
  StartWalkAt(w, index.StartBefore(w.caret, 0x7FFFFFFF));
  if (const SourceLine* after = index.LineAfter(std::max(w.caret, w.selEnd))) sink.stop = after->y;
  WalkSource(w, sink);
  w.height = height;
  return height;
}
