#pragma once
// The source view's line index: where each line's first token stands, at
// which y, and the colouring there, for the text as last laid out. A walk may
// start at any of these lines instead of at offset 0, so a paint walks only
// from the lines above the visible ones, and after an edit only the lines
// from just before the change to where the old lines resume are walked again.
//
// The changed range comes from the journal of the document's text, which
// every change of it (typed here, in the page view, by undo) goes through; a
// text without one is kept as a copy and compared.

#include <climits>
#include <string_view>
#include <vector>

#include "page/engine/text_journal.h"
#include "page/source/source_walk.h"

struct SourceLine {
  int offset = 0, y = 0;       // the line's first token, at x 0
  SourceColouring colouring;   // before that token
};

// How far an update of the line index must walk at least: past the line
// that holds `offset` and below `y`, and over the index's kMinWalkBytes of
// the text. The default: to the text's end.
struct SourceLineReach {
  int offset = INT_MAX, y = INT_MAX;
};

class SourceLineIndex {
 public:
  using Reach = SourceLineReach;
  // A text this long is indexed whole by any update (a few milliseconds):
  // the lines of a longer one past what an update needs wait for Extend.
  static constexpr int kMinWalkBytes = 512 * 1024;
  // Brings the index up to the text, width and metrics of `w`, as far as
  // `reach` (the lines behind it may be left for Extend); the total height,
  // as LayOutSource would give it, or while lines wait for Extend, the
  // height the text would have at the rate of the lines walked so far.
  // `journal`: the text's, if any.
  int Update(const SourceWalk& w, const TextJournal* journal = nullptr, Reach reach = {});
  // Walks on about `bytes` further from the last line indexed, for an index
  // brought up to the text of `w`; the height as Update gives it.
  int Extend(const SourceWalk& w, int bytes);
  // Every line of the text is indexed.
  bool Complete() const { return complete_; }
  // Forgets everything: the next update walks the text anew.
  void Clear();
  // The band of y's (top inclusive, bottom exclusive; bottom INT_MAX: to the
  // end) whose lines the updates since the last call walked again, and so
  // may draw otherwise; empty (top == bottom) when none did. Starts afresh.
  struct Band {
    int top = 0, bottom = 0;
  };
  Band TakeChangedBand();
  // The last line whose first token is at or before `offset` and whose top
  // is above `top`; null when the walk must start at offset 0.
  const SourceLine* StartBefore(int offset, int top) const;
  // The first line whose first token is after `offset`; null when none.
  const SourceLine* LineAfter(int offset) const;
  const std::vector<SourceLine>& Lines() const { return lines_; }

 private:
  // From the last line indexed (none: the text's start) on, until past
  // `reach` and `bytes` further at least, or to the end.
  void WalkOn(const SourceWalk& w, Reach reach, long long bytes);
  bool Reaches(Reach reach) const;
  int Height() const;
  // The lines from just before `change` on walked again, up to where the
  // old lines resume (or, with lines still to index, up to the last one).
  void WalkChange(const SourceWalk& w, const TextChangeRange& change);
  std::vector<SourceLine> lines_;
  bool complete_ = false;
  std::vector<SourceLine> walked_;  // the lines a change walked again (room kept)
  SeenText text_;
  int width_ = -1, lineHeight_ = 0, cellWidth_ = 0;
  int height_ = 0;
  Band changed_{};
  void NoteChanged(int top, int bottom);
};

// Starts `w` at `line` (offset 0 for null).
void StartWalkAt(SourceWalk& w, const SourceLine* line);

// LayOutSource with the help of an index brought up to date: the height,
// and the caret and selection positions of a walk over the lines that hold
// them. `below`: the index reaches below this y too (the window's bottom).
int LayOutSourceIndexed(SourceWalk& w, SourceLineIndex& index, const TextJournal* journal = nullptr,
                        int below = INT_MAX);
