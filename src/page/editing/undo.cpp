#include "page/editing/undo.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <utility>

#include "platform/os/memory_advice.h"

namespace {

void NoteSlotState(PageDocumentState& doc, int k, const UndoSelection& now) {
  doc.m_UndoCaret[k] = now.caret;
  doc.m_UndoSelEnd[k] = now.selEnd;
  doc.m_UndoModified[k] = now.modified ? 1 : 0;
  doc.m_UndoGeneration[k] = doc.m_nTextGeneration;
}

void FillSlot(PageDocumentState& doc, int k, const UndoSelection& now) {
  char* block = doc.UndoBlock(k, doc.m_nLength);
  if (doc.m_pText && doc.m_nLength > 0) std::memcpy(block, doc.m_pText, static_cast<size_t>(doc.m_nLength));
  doc.m_UndoLength[k] = doc.m_nLength;
  NoteSlotState(doc, k, now);
}

// Whether slot `k` holds a state, copied or still to copy.
bool SlotHeld(const PageDocumentState& doc, int k) {
  return doc.m_UndoText[k] != nullptr || doc.m_nPendingUndoSlot == k;
}

// Starts making (off this thread) a written-through block for `length`
// bytes, with room for the text to grow as its buffer does, as UndoBlock
// makes it. A spare the text outgrew goes once it is made.
void MakeSpareBlock(PageDocumentState& doc, int length) {
  if (doc.m_UndoSpare.valid()) doc.m_UndoSpare.wait();
  doc.m_nUndoSpareSize = std::max({doc.m_nCapacity, length, 1});
  doc.m_UndoSpare = plat::MakeWrittenBlockAsync(static_cast<size_t>(doc.m_nUndoSpareSize));
}

}  // namespace

void SaveUndoSnapshot(PageDocumentState& doc, const UndoSelection& now) {
  EndUndoRun(doc);
  // The ring moves: the snapshot before this one gets its copy first.
  doc.CopyPendingUndo();
  // The oldest copy drops out of the ring; its block takes the new one.
  std::unique_ptr<char[]> oldest = std::move(doc.m_UndoText[0]);
  const int oldestSize = doc.m_UndoSize[0];
  for (int k = 0; k < kUndoNewest; ++k) {
    doc.m_UndoText[k] = std::move(doc.m_UndoText[k + 1]);
    doc.m_UndoSize[k] = doc.m_UndoSize[k + 1];
    doc.m_UndoLength[k] = doc.m_UndoLength[k + 1];
    doc.m_UndoCaret[k] = doc.m_UndoCaret[k + 1];
    doc.m_UndoSelEnd[k] = doc.m_UndoSelEnd[k + 1];
    doc.m_UndoModified[k] = doc.m_UndoModified[k + 1];
    doc.m_UndoGeneration[k] = doc.m_UndoGeneration[k + 1];
  }
  doc.m_nUndoTop = kUndoNewest;
  doc.m_UndoText[kUndoNewest] = std::move(oldest);
  doc.m_UndoSize[kUndoNewest] = oldestSize;
  // The copy waits: the edit that follows keeps only the bytes it changes.
  doc.m_UndoLength[kUndoNewest] = 0;
  NoteSlotState(doc, kUndoNewest, now);
  doc.m_nPendingUndoSlot = kUndoNewest;
}

void SaveUndoSnapshot(PageDocumentState& doc, const UndoSelection& now, UndoPushedOut& out) {
  doc.CopyPendingUndo();  // before the oldest slot is taken out
  out.text = std::move(doc.m_UndoText[0]);
  out.size = doc.m_UndoSize[0];
  out.length = doc.m_UndoLength[0];
  out.caret = doc.m_UndoCaret[0];
  out.selEnd = doc.m_UndoSelEnd[0];
  out.modified = doc.m_UndoModified[0];
  out.generation = doc.m_UndoGeneration[0];
  out.top = doc.m_nUndoTop;
  SaveUndoSnapshot(doc, now);
}

void TakeBackUndoSnapshot(PageDocumentState& doc, UndoPushedOut& out) {
  // The snapshot taken back was never copied; the one before it was.
  if (doc.m_nPendingUndoSlot == kUndoNewest) doc.m_nPendingUndoSlot = -1;
  for (int k = kUndoNewest; k > 0; --k) {
    doc.m_UndoText[k] = std::move(doc.m_UndoText[k - 1]);
    doc.m_UndoSize[k] = doc.m_UndoSize[k - 1];
    doc.m_UndoLength[k] = doc.m_UndoLength[k - 1];
    doc.m_UndoCaret[k] = doc.m_UndoCaret[k - 1];
    doc.m_UndoSelEnd[k] = doc.m_UndoSelEnd[k - 1];
    doc.m_UndoModified[k] = doc.m_UndoModified[k - 1];
    doc.m_UndoGeneration[k] = doc.m_UndoGeneration[k - 1];
  }
  doc.m_UndoText[0] = std::move(out.text);
  doc.m_UndoSize[0] = out.size;
  doc.m_UndoLength[0] = out.length;
  doc.m_UndoCaret[0] = out.caret;
  doc.m_UndoSelEnd[0] = out.selEnd;
  doc.m_UndoModified[0] = out.modified;
  doc.m_UndoGeneration[0] = out.generation;
  doc.m_nUndoTop = out.top;
}

void PrepareUndoRoom(PageDocumentState& doc) {
  doc.CopyPendingUndo();
  // The next copy writes into the oldest slot's block, which the next
  // snapshot takes.
  const bool slotFits = doc.m_UndoText[0] && doc.m_UndoSize[0] >= doc.m_nLength;
  const bool spareFits = doc.m_UndoSpare.valid() && doc.m_nUndoSpareSize >= doc.m_nLength;
  if (!doc.m_pText || slotFits || spareFits) return;
  MakeSpareBlock(doc, doc.m_nLength);
}

void CopyPendingUndoWhenRoomIsReady(PageDocumentState& doc) {
  const int k = doc.m_nPendingUndoSlot;
  if (k < 0) return;
  const int length = doc.PendingUndoLength();
  if (doc.m_UndoText[k] && doc.m_UndoSize[k] >= length) return doc.CopyPendingUndo();
  if (doc.m_UndoSpare.valid() && doc.m_nUndoSpareSize >= length) {
    if (doc.m_UndoSpare.wait_for(std::chrono::seconds(0)) == std::future_status::ready) doc.CopyPendingUndo();
    return;
  }
  MakeSpareBlock(doc, length);
}

void SaveRedoSnapshot(PageDocumentState& doc, const UndoSelection& now) {
  doc.CopyPendingUndo();
  FillSlot(doc, kRedoSlot, now);
}

bool RestoreUndoSnapshot(PageDocumentState& doc, UndoSelection& restored) {
  doc.CopyPendingUndo();
  const int i = doc.m_nUndoTop;
  if (i < 0 || i >= PageDocumentState::kUndoSlots || !doc.m_UndoText[i]) return false;
  EndUndoRun(doc);
  // Compared with the text it replaces, so the views learn the one range
  // that changed (an undo is rare; a key's layout is not).
  doc.ReplaceText({doc.m_UndoText[i].get(), static_cast<size_t>(doc.m_UndoLength[i])});
  restored.caret = doc.m_UndoCaret[i];
  restored.selEnd = doc.m_UndoSelEnd[i];
  doc.m_nTextGeneration = doc.m_UndoGeneration[i];
  // Modified exactly when this text is not the one last saved or loaded: the
  // flag the slot remembers may be out of date after a save.
  restored.modified = doc.m_nTextGeneration != doc.m_nSavedGeneration ? 1 : 0;
  doc.m_nUndoTop = i - 1;
  return true;
}

bool ContinuesUndoRun(const PageDocumentState& doc, UndoRun run, const UndoSelection& now, long long nowMs) {
  return run != UndoRun::kNone && doc.m_nUndoRun == static_cast<int>(run) && now.selEnd == -1 &&
         now.caret == doc.m_nUndoRunCaret && doc.m_nTextGeneration == doc.m_nUndoRunGeneration &&
         nowMs - doc.m_nUndoRunTimeMs < kUndoRunPauseMs && doc.m_nUndoTop == kUndoNewest;
}

void NoteUndoRunKey(PageDocumentState& doc, UndoRun run, int caret, long long nowMs) {
  doc.m_nUndoRun = static_cast<int>(run);
  doc.m_nUndoRunCaret = caret;
  doc.m_nUndoRunGeneration = doc.m_nTextGeneration;
  doc.m_nUndoRunTimeMs = nowMs;
}

void EndUndoRun(PageDocumentState& doc) { doc.m_nUndoRun = static_cast<int>(UndoRun::kNone); }

long long UndoRunClockMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool UndoStep(PageDocumentState& doc, const UndoSelection& now, UndoSelection& restored) {
  if (!CanUndo(doc)) return false;
  // A save since the last edit made the current text the saved one.
  if (!now.modified) NoteTextSaved(doc);
  if (doc.m_nUndoTop >= kUndoNewest) SaveRedoSnapshot(doc, now);
  return RestoreUndoSnapshot(doc, restored);
}

bool RedoStep(PageDocumentState& doc, bool modifiedNow, UndoSelection& restored) {
  if (!CanRedo(doc)) return false;
  if (!modifiedNow) NoteTextSaved(doc);
  doc.m_nUndoTop += 2;
  if (RestoreUndoSnapshot(doc, restored)) return true;
  doc.m_nUndoTop -= 2;
  return false;
}

bool CanUndo(const PageDocumentState& doc) {
  const int i = doc.m_nUndoTop;
  return i >= 0 && i < PageDocumentState::kUndoSlots && SlotHeld(doc, i);
}

bool CanRedo(const PageDocumentState& doc) {
  const int i = doc.m_nUndoTop + 2;
  return doc.m_nUndoTop < kUndoNewest && i >= 0 && i < PageDocumentState::kUndoSlots && SlotHeld(doc, i);
}

void NoteTextChanged(PageDocumentState& doc, bool wasModified) {
  if (!wasModified) doc.m_nSavedGeneration = doc.m_nTextGeneration;
  doc.m_nTextGeneration = ++doc.m_nLastGeneration;
}

void NoteTextSaved(PageDocumentState& doc) { doc.m_nSavedGeneration = doc.m_nTextGeneration; }
