#pragma once
// What the editing code keeps between edits: a typing layout still to run,
// whether edits take undo snapshots, and the caret and selection end of each
// slot of the document's undo ring.

#include <future>
#include <vector>

#include "page/engine/page_document.h"

struct EditState {
  int m_bTypingPending = 0;
  int m_bSuppressUndo = 0;
  // The frames' titles wait for the view's next paint to show the modified mark.
  bool m_bTitlesAfterPaint = false;
  // The room a longer edit's layout copies the per-token and per-line lists
  // behind it into (as PV_TOKEN_LISTS then PV_LINE_LISTS), being made.
  std::future<std::vector<std::vector<int>>> m_CopyRoom;
  int m_UndoCaret[PageDocumentState::kUndoSlots] = {};
  int m_UndoSelEnd[PageDocumentState::kUndoSlots] = {};
};
