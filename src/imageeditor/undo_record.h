// The one-level undo of an image view: image rows copied before they first
// change, the area mask (with the colour mask), or clones of objects.
#pragma once

#include <cstdint>
#include <vector>

#include "imageeditor/layer.h"
#include "imageeditor/selection_mask.h"

enum UndoKind { UNDO_OBJECT = 0, UNDO_AREA = 1, UNDO_MASK = 2, UNDO_IMAGE = 3, UNDO_NONE = 4 };

class UndoRecord {
 public:
  UndoRecord() = default;
  ~UndoRecord() { Clear(); }
  UndoRecord(const UndoRecord&) = delete;
  UndoRecord& operator=(const UndoRecord&) = delete;

  // The first kind flag set, in the order object, area, mask, image, none.
  UndoKind Pending() const;
  // Frees the rows and the clones; nothing to undo.
  void Clear();
  void FreeRows() { m_undoRows.clear(); }

  void BeginImage(int imageHeight);
  // Copies image row y the first time it is about to change.
  void BackupRow(int y, RowBuffer image, int imageWidth, int imageHeight);
  // Saves every mask row (flag, and the pixels of non-uniform rows).
  void BeginArea(AreaSelection& area);
  void BeginMask(const AreaSelection& area);
  // Frees rows and clones, then keeps a clone of `current` (if any).
  void BeginObject(const CLayer* current);
  // Keeps a clone of `object` beside the others.
  void AddObject(const CLayer* object);

  // Puts the saved mask rows back and re-establishes bounds and state.
  void RestoreArea(AreaSelection& area) const;
  void RestoreMask(AreaSelection& area) const;
  void RestoreImage(RowBuffer image, int imageWidth) const;

  int m_undoKind[5] = {0, 0, 0, 0, 1};
  // Image rows (3 x width bytes, empty = not saved) or mask rows (width + 1).
  std::vector<std::vector<uint8_t>> m_undoRows;
  int m_undoWholeImage = 0;
  ColorMask m_colorMaskUndo;
  // Clones, owned; each keeps the id of the object it was taken from.
  CLayerList m_undoObjects;

 private:
  void SetKind(UndoKind kind);
};
