#include "page/source/source_lines.h"

#include <algorithm>
#include <climits>
#include <cstring>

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

  bool Stopped() const { return resumed >= 0; }
  void Token(int p, int n, int x, int y, int, int) {
    if (x == 0 && n * cellWidth <= width) {
      if (old && p >= resumeFrom && Resumes(p, y)) return;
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

// Length of the common start of a and b, compared a block at a time.
size_t CommonPrefix(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  constexpr size_t kBlock = 256;
  size_t i = 0;
  while (i + kBlock <= n && std::memcmp(a.data() + i, b.data() + i, kBlock) == 0) i += kBlock;
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

// Length of the common end of a and b, at most `limit`.
size_t CommonSuffix(std::string_view a, std::string_view b, size_t limit) {
  constexpr size_t kBlock = 256;
  size_t i = 0;
  while (i + kBlock <= limit && std::memcmp(a.data() + a.size() - i - kBlock, b.data() + b.size() - i - kBlock, kBlock) == 0)
    i += kBlock;
  while (i < limit && a[a.size() - 1 - i] == b[b.size() - 1 - i]) ++i;
  return i;
}

}  // namespace

void SourceLineIndex::Clear() {
  lines_.clear();
  text_.clear();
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

void SourceLineIndex::Rebuild(const SourceWalk& walk) {
  lines_.clear();
  SourceWalk w = walk;
  w.hitTest = false, w.startOffset = 0, w.startY = 0;
  LineSink sink;
  sink.text = w.text, sink.width = w.width, sink.cellWidth = w.cellWidth, sink.lines = &lines_;
  height_ = WalkSource(w, sink);
}

int SourceLineIndex::Update(const SourceWalk& walk) {
  const std::string_view text = walk.text;
  if (walk.width != width_ || walk.lineHeight != lineHeight_ || walk.cellWidth != cellWidth_) {
    Rebuild(walk);
    text_.assign(text.data(), text.size());
    NoteChanged(0, INT_MAX);
  } else if (text != std::string_view(text_)) {  // empty texts may have no data pointer
    // The changed range: old [prefix, size - suffix) became new [prefix, size - suffix).
    const size_t prefix = CommonPrefix(text, text_);
    const size_t suffix = CommonSuffix(text, text_, std::min(text.size(), text_.size()) - prefix);
    const int newChangeEnd = static_cast<int>(text.size() - suffix);
    // The last line whose first token, with the byte that ends it, lies before the change.
    auto keep = std::lower_bound(lines_.begin(), lines_.end(), static_cast<int>(prefix),
                                 [](const SourceLine& l, int offset) { return l.offset < offset; });
    while (keep != lines_.begin()) {
      const SourceLine& l = *(keep - 1);
      if (static_cast<size_t>(l.offset + SourceTokenLength(text, l.offset)) < prefix) break;
      --keep;
    }
    std::vector<SourceLine> old;
    old.swap(lines_);
    const size_t kept = keep == old.begin() ? 0 : static_cast<size_t>(keep - old.begin()) - 1;
    lines_.assign(old.begin(), old.begin() + static_cast<std::ptrdiff_t>(kept));
    SourceWalk w = walk;
    w.hitTest = false;
    LineSink sink;
    sink.text = text, sink.width = w.width, sink.cellWidth = w.cellWidth, sink.lines = &lines_;
    // Two bytes past the change: a comment's end looks back two bytes.
    sink.old = &old, sink.resumeFrom = newChangeEnd + 2, sink.delta = static_cast<int>(text.size()) - static_cast<int>(text_.size());
    if (keep != old.begin()) {
      StartWalkAt(w, &*(keep - 1));
      sink.colouring = (keep - 1)->colouring;
    } else {
      StartWalkAt(w, nullptr);
    }
    const int height = WalkSource(w, sink);
    // The lines walked again may look otherwise; behind them, only lines that moved.
    const int walkedFrom = w.startY;
    if (sink.resumed >= 0) {
      const int dy = sink.resumedY - old[static_cast<size_t>(sink.resumed)].y;
      for (size_t i = static_cast<size_t>(sink.resumed); i < old.size(); ++i)
        lines_.push_back({old[i].offset + sink.delta, old[i].y + dy, old[i].colouring});
      height_ += dy;
      NoteChanged(walkedFrom, dy == 0 ? sink.resumedY : INT_MAX);
    } else {
      height_ = height;
      NoteChanged(walkedFrom, INT_MAX);
    }
    // The copy takes the change alone: the bytes behind it move, the rest stay.
    text_.replace(prefix, text_.size() - suffix - prefix, text, prefix, text.size() - suffix - prefix);
  } else {
    return height_;
  }
  width_ = walk.width, lineHeight_ = walk.lineHeight, cellWidth_ = walk.cellWidth;
  return height_;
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

int LayOutSourceIndexed(SourceWalk& w, SourceLineIndex& index) {
  const int height = index.Update(w);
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
