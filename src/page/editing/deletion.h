#pragma once
// Deleting in the page view removes page source without breaking the page's
// structure: Delete removes one visible character, one entity or one whole
// object tag and passes over other tags; deleting a selection keeps the
// structural and style tags inside it and then tidies the pairs that became
// empty. None of these marks the document modified or takes a snapshot.

#include <string_view>

#include "page/editing/frameset_edit.h"
#include "page/editing/primitives.h"

// What a deletion asks of the views afterwards.
enum class DeleteOutcome {
  kNothing,        // nothing changed
  kRefused,        // beep; nothing changed
  kRefusedCaret,   // beep; the caret moved to the limit (the other views follow it)
  kChanged,        // the text changed: every view lays the page out again
};

// The element names whose tags a selection deletion keeps.
bool IsKeptTagAt(std::string_view text, int pos);

// Removes the entity that starts at the caret (up to its ';', or to the next
// '&' or '<').
void DeleteEntityAtCaret(const PageEdit& e);
// Delete at the caret over the tokens of the last layout; nothing at or
// beyond `limit` is deleted.
DeleteOutcome DeleteForward(const PageEdit& e, int limit);
// Removes the selected bytes as they are.
bool DeleteSelectionRaw(const PageEdit& e);
// Removes the selected text, keeping the listed tags, then the tables and
// the empty pairs left inside the selection.
bool DeleteSelectionKeepTags(const PageEdit& e);
void KeepTagsInSelection(const PageEdit& e);
void RemoveTableInSelection(const PageEdit& e);
void RemoveEmptyPairsInSelection(const PageEdit& e);

// Removes [pos, pos + count) of the text; the body end and the selection
// end follow, the caret stays. Returns the count removed.
int CutText(const PageEdit& e, int pos, int count);
// Deletes the frame tag at the caret and rewrites the sizes of its
// frameset(s). `framesetPos` and `frameIndex` are the view's record of the
// frameset enclosing the frame and the frame's index in it.
bool DeleteFrameAtCaret(const PageEdit& e, int& framesetPos, int& frameIndex);
