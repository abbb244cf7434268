#include "page/editing/undo.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/os/memory_advice.h"

namespace {

// The size of a block for a copy of the text: room for the text to grow as
// its buffer does.
int UndoBlockSize(const PageDocumentState& doc) { return std::max({doc.m_nCapacity, doc.m_nLength, 1}); }

void FillSlot(PageDocumentState& doc, int k, const UndoSelection& now) {
  // A block the text fits in is written over: a fresh block of a page of
  // megabytes at every typed key cost more than the copy, each of its memory
  // pages faulted in anew. The block made ready at idle serves first.
  if (!doc.m_UndoText[k] || doc.m_UndoSize[k] < doc.m_nLength) {
    if (doc.m_UndoSpare.valid() && doc.m_nUndoSpareSize >= doc.m_nLength) {
      doc.m_UndoText[k] = doc.m_UndoSpare.get();
      doc.m_UndoSize[k] = doc.m_nUndoSpareSize;
      doc.m_nUndoSpareSize = 0;
    } else {
      const int size = UndoBlockSize(doc);
      // The copy is written over at once: no need to clear it first.
      doc.m_UndoText[k] = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(size));
      doc.m_UndoSize[k] = size;
    }
  }
  if (doc.m_pText && doc.m_nLength > 0) std::memcpy(doc.m_UndoText[k].get(), doc.m_pText, static_cast<size_t>(doc.m_nLength));
  doc.m_UndoLength[k] = doc.m_nLength;
  doc.m_UndoCaret[k] = now.caret;
  doc.m_UndoSelEnd[k] = now.selEnd;
  doc.m_UndoModified[k] = now.modified ? 1 : 0;
  doc.m_UndoGeneration[k] = doc.m_nTextGeneration;
}

}  // namespace

void SaveUndoSnapshot(PageDocumentState& doc, const UndoSelection& now) {
  EndUndoRun(doc);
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
  FillSlot(doc, kUndoNewest, now);
}

void SaveUndoSnapshot(PageDocumentState& doc, const UndoSelection& now, UndoPushedOut& out) {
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
  // The next snapshot writes into the oldest slot's block.
  const bool slotFits = doc.m_UndoText[0] && doc.m_UndoSize[0] >= doc.m_nLength;
  const bool spareFits = doc.m_UndoSpare.valid() && doc.m_nUndoSpareSize >= doc.m_nLength;
  if (!doc.m_pText || slotFits || spareFits) return;
  // A spare the text outgrew goes once it is made.
  if (doc.m_UndoSpare.valid()) doc.m_UndoSpare.wait();
  doc.m_nUndoSpareSize = UndoBlockSize(doc);
  doc.m_UndoSpare = plat::MakeWrittenBlockAsync(static_cast<size_t>(doc.m_nUndoSpareSize));
}

void SaveRedoSnapshot(PageDocumentState& doc, const UndoSelection& now) { FillSlot(doc, kRedoSlot, now); }

bool RestoreUndoSnapshot(PageDocumentState& doc, UndoSelection& restored) {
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
  return i >= 0 && i < PageDocumentState::kUndoSlots && doc.m_UndoText[i] != nullptr;
}

bool CanRedo(const PageDocumentState& doc) {
  const int i = doc.m_nUndoTop + 2;
  return doc.m_nUndoTop < kUndoNewest && i >= 0 && i < PageDocumentState::kUndoSlots && doc.m_UndoText[i];
}

void NoteTextChanged(PageDocumentState& doc, bool wasModified) {
  if (!wasModified) doc.m_nSavedGeneration = doc.m_nTextGeneration;
  doc.m_nTextGeneration = ++doc.m_nLastGeneration;
}

void NoteTextSaved(PageDocumentState& doc) { doc.m_nSavedGeneration = doc.m_nTextGeneration; }
