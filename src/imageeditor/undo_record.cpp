/*
 * Keeps one level of undo by copying state before an edit and writing it back on request. Image
 * rows and mask rows share one row store, so beginning an image, area or object backup drops the
 * rows held before. BeginImage only sizes the store, and BackupRow then fills it row by row as the
 * edit reaches each one. The restore methods are const, so a restore leaves the saved data in
 * place.
 */
#include "imageeditor/undo_record.h"

#include <algorithm>
#include <cstring>

UndoKind UndoRecord::Pending() const {
  for (int k = 0; k < 5; ++k)
    if (m_undoKind[k]) return static_cast<UndoKind>(k);
  return UNDO_NONE;
}

void UndoRecord::SetKind(UndoKind kind) {
  for (int& flag : m_undoKind) flag = 0;
  // The caller's kind becomes the only flag set, which replaces whatever was pending.
  m_undoKind[kind] = 1;
}

void UndoRecord::Clear() {
  FreeRows();
  m_undoObjects.DeleteAll();
  SetKind(UNDO_NONE);
}

void UndoRecord::BeginImage(int imageHeight) {
  FreeRows();
  m_undoRows.resize(static_cast<size_t>(std::max(imageHeight, 0)));
  SetKind(UNDO_IMAGE);
}

void UndoRecord::BackupRow(int y, RowBuffer image, int imageWidth, int imageHeight) {
  if (y < 0 || y >= imageHeight || !image || static_cast<size_t>(y) >= m_undoRows.size()) return;
  std::vector<uint8_t>& saved = m_undoRows[static_cast<size_t>(y)];
  // A second copy of the same row would store pixels the edit has already changed, so the first
  // one stays.
  if (!saved.empty()) return;
  saved.assign(image[y], image[y] + static_cast<size_t>(imageWidth) * 3);
}

void UndoRecord::BeginArea(AreaSelection& area) {
  RowBuffer mask = area.CreateSelectionMask();
  FreeRows();
  m_undoWholeImage = area.m_wholeImage;
  const int width = area.ImageWidth();
  m_undoRows.resize(static_cast<size_t>(area.ImageHeight()));
  // Without a mask the rows stay empty, and RestoreArea passes over them.
  for (int y = 0; mask && y < area.ImageHeight(); ++y) {
    std::vector<uint8_t>& saved = m_undoRows[static_cast<size_t>(y)];
    saved.assign(static_cast<size_t>(width) + 1, 0);
    saved[0] = mask[y][0];
    // A nonzero flag stands for the whole row, so its pixels are not copied and stay 0 in the
    // record.
    if (!mask[y][0]) std::memcpy(saved.data() + 1, mask[y] + 1, static_cast<size_t>(width));
  }
  SetKind(UNDO_AREA);
}

void UndoRecord::BeginMask(const AreaSelection& area) {
  // The mask rows are left alone here; RestoreMask also runs RestoreArea, which works from the
  // rows already in the store.
  m_colorMaskUndo = area.m_colorMask;
  SetKind(UNDO_MASK);
}

void UndoRecord::BeginObject(const CLayer* current) {
  FreeRows();
  m_undoObjects.DeleteAll();
  if (current) m_undoObjects.AddTail(current->Clone());
  SetKind(UNDO_OBJECT);
}

void UndoRecord::AddObject(const CLayer* object) {
  if (object) m_undoObjects.AddTail(object->Clone());
  // Other kind flags stay set, but Pending finds the object flag first because its index is 0.
  m_undoKind[UNDO_OBJECT] = 1;
  m_undoKind[UNDO_NONE] = 0;
}

void UndoRecord::RestoreArea(AreaSelection& area) const {
  RowBuffer mask = area.CreateSelectionMask();
  const int width = area.ImageWidth();
  for (int y = 0; mask && y < area.ImageHeight() && static_cast<size_t>(y) < m_undoRows.size(); ++y) {
    const std::vector<uint8_t>& saved = m_undoRows[static_cast<size_t>(y)];
    // Rows never saved are empty, and image rows of the same width hold 3 x width bytes, so
    // neither is taken for a mask row.
    if (saved.size() != static_cast<size_t>(width) + 1) continue;
    mask[y][0] = saved[0];
    if (!saved[0]) std::memcpy(mask[y] + 1, saved.data() + 1, static_cast<size_t>(width));
  }
  area.m_wholeImage = m_undoWholeImage;
  if (area.m_wholeImage) {
    area.SelectWholeImage();
    return;
  }
  // The old bounds may belong to the selection being undone, so the search restarts from the full
  // image.
  area.m_areaLeft = 0, area.m_areaTop = 0, area.m_areaRight = width - 1, area.m_areaBottom = area.ImageHeight() - 1;
  area.ShrinkSelectionBounds();
  // The flag was 0 before the bounds were shrunk, so it is set here only if that step found the
  // whole image selected.
  if (area.m_wholeImage) area.SelectWholeImage();
}

void UndoRecord::RestoreMask(AreaSelection& area) const {
  area.m_colorMask = m_colorMaskUndo;
  RestoreArea(area);
}

void UndoRecord::RestoreImage(RowBuffer image, int imageWidth) const {
  if (!image) return;
  // The image must have at least as many rows as the record; rows that were never backed up are
  // skipped by the size test.
  for (size_t y = 0; y < m_undoRows.size(); ++y)
    if (m_undoRows[y].size() == static_cast<size_t>(imageWidth) * 3)
      std::memcpy(image[y], m_undoRows[y].data(), m_undoRows[y].size());
}
