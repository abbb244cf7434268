#pragma once
// What the editing code keeps between edits: a typing layout still to run,
// whether edits take undo snapshots, and the caret and selection end of each
// slot of the document's undo ring.

#include "page/engine/page_document.h"

struct EditState {
  int m_bTypingPending = 0;
  int m_bSuppressUndo = 0;
  // The frames' titles wait for the view's next paint to show the modified mark.
  bool m_bTitlesAfterPaint = false;
  int m_UndoCaret[PageDocumentState::kUndoSlots] = {};
  int m_UndoSelEnd[PageDocumentState::kUndoSlots] = {};
};
