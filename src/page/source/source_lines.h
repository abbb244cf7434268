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

#include <string_view>
#include <vector>

#include "page/engine/text_journal.h"
#include "page/source/source_walk.h"

struct SourceLine {
  int offset = 0, y = 0;       // the line's first token, at x 0
  SourceColouring colouring;   // before that token
};

class SourceLineIndex {
 public:
  // Brings the index up to the text, width and metrics of `w`; the total
  // height, as LayOutSource would give it. `journal`: the text's, if any.
  int Update(const SourceWalk& w, const TextJournal* journal = nullptr);
  // Forgets everything: the next update walks the whole text.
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
  void Rebuild(const SourceWalk& w);
  // The lines from just before `change` on walked again, up to where the
  // old lines resume.
  void WalkChange(const SourceWalk& w, const TextChangeRange& change);
  std::vector<SourceLine> lines_;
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
// them.
int LayOutSourceIndexed(SourceWalk& w, SourceLineIndex& index, const TextJournal* journal = nullptr);
