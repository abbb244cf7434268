#pragma once
// Snapshots of the layout state: the nobr run that must move to the next
// line, and each table level that may be laid out again from its start.

#include <memory>
#include <string>
#include <vector>

#include "page/engine/page_record.h"

// The layout state a table's start tag saves. The per-token and per-line
// arrays are only appended to after the save, so the snapshot keeps their
// counts and a restore truncates back to them instead of copying them.
struct SavedLayoutState {
  // Kept in both passes.
  int textRed = 0, textGreen = 0, textBlue = 0;
  int styleFlags = 0, sizeBits = 0, align = 0, weight = 400;
  // Layout pass only.
  bool hasLayout = false;
  PageRecord pen;  // scalar pen, line, font and mode fields (see CopyPenState)
  int restartMarker = -1;
  int token = 0, tokenCount = 0, line = 0, lineCount = 0;
  int fontStackDepth = 0;
  std::vector<int> fontColor, fontHeight, fontSize, fontWeight, fontItalic, fontStrike, fontUnderline;
  std::vector<std::string> fontFace, fontColorText;
  int elementChainDepth = 0;
  size_t anchorNames = 0, referencedFolders = 0;
};

// Copies the scalar state that a going-back must restore: cursor, pen, line
// extents, margins, floats, metrics, visibility, wrap and font attributes,
// pass and alignment, the token flags, the faces and the list nesting.
void CopyPenState(const PageRecord& from, PageRecord& to);
