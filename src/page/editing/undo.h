#pragma once
// The undo ring of a page document: whole copies of the text with the caret,
// the selection end and the modified flag. Slots 0..9 are the history (9 the
// newest), slot 10 the state the first Undo step left, for Redo. The newest
// snapshot's copy is made later, while the program is idle: until then the
// document keeps the bytes the edits since changed (page_document.h).

#include <memory>

#include "page/engine/page_document.h"

constexpr int kUndoNewest = PageDocumentState::kNewestUndoSlot;
constexpr int kRedoSlot = PageDocumentState::kUndoSlots - 1;

// The caret, selection end and modified flag that travel with a text copy.
struct UndoSelection {
  int caret = 0;
  int selEnd = -1;
  int modified = 0;
};

// Before every edit: the ring moves down one slot and slot 9 takes the text
// (its copy made later). It ends the open run of keys.
void SaveUndoSnapshot(PageDocumentState& doc, const UndoSelection& now);
// What a snapshot pushed out of the ring (its oldest slot and the index
// before it), so that an edit that fails after its snapshot leaves no step.
struct UndoPushedOut {
  std::unique_ptr<char[]> text;
  int size = 0, length = 0, caret = 0, selEnd = -1, modified = 0;
  long long generation = 0;
  int top = kUndoNewest;
};
// SaveUndoSnapshot that keeps what it pushes out.
void SaveUndoSnapshot(PageDocumentState& doc, const UndoSelection& now, UndoPushedOut& pushedOut);
// Takes the newest snapshot back off the ring and puts back what it pushed
// out. The text is not touched (the caller restores it).
void TakeBackUndoSnapshot(PageDocumentState& doc, UndoPushedOut& pushedOut);
// While the program is idle: the newest snapshot's copy is made, and when
// the next copy would find its slot without a block the text fits in, such
// a block is made and written through now. A page of megabytes copied into
// fresh memory faults in every memory page of it, and costs more than the
// copy.
void PrepareUndoRoom(PageDocumentState& doc);
// Between the slices of a long page's layout, when no idle pass comes: the
// newest snapshot's copy is made once a block is ready for it, and such a
// block is made (off this thread) when there is none; the copy then costs
// only the copy.
void CopyPendingUndoWhenRoomIsReady(PageDocumentState& doc);
// Slot 10 takes a copy; the index stays.
void SaveRedoSnapshot(PageDocumentState& doc, const UndoSelection& now);
// Copies the slot at the index back and steps the index down. False (nothing
// changed) when the index is below 0 or its slot is empty. `restored.modified`
// says whether the restored text differs from the text last saved or loaded.
bool RestoreUndoSnapshot(PageDocumentState& doc, UndoSelection& restored);

// A run of keys that makes one undo step: characters typed at the caret,
// or Backspaces, or Deletes. A caret move, a click, a command, any other
// edit or a pause in typing ends it.
enum class UndoRun { kNone, kTyping, kBackspace, kDelete };
// A pause this long ends a run.
constexpr long long kUndoRunPauseMs = 2000;
// Whether a key of `run`, taken at `nowMs`, goes on with the open run, so
// that the snapshot before the run's first key stands for it too: the same
// kind, no selection, the caret where the run's last key left it, the text
// as that key left it, and no pause.
bool ContinuesUndoRun(const PageDocumentState& doc, UndoRun run, const UndoSelection& now, long long nowMs);
// After a key of `run`: the run is open, the caret and the text as it left them.
void NoteUndoRunKey(PageDocumentState& doc, UndoRun run, int caret, long long nowMs);
void EndUndoRun(PageDocumentState& doc);
// The clock runs are timed by (milliseconds).
long long UndoRunClockMs();

// Edit > Undo and Edit > Redo on the ring (the caller updates the views).
bool UndoStep(PageDocumentState& doc, const UndoSelection& now, UndoSelection& restored);
bool RedoStep(PageDocumentState& doc, bool modifiedNow, UndoSelection& restored);
bool CanUndo(const PageDocumentState& doc);
bool CanRedo(const PageDocumentState& doc);

// The text changes: a new generation. Called when the document is marked
// modified; `wasModified` false means the current text is the saved one.
void NoteTextChanged(PageDocumentState& doc, bool wasModified);
// The text was saved or loaded as it stands.
void NoteTextSaved(PageDocumentState& doc);
