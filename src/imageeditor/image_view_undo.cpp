// The image view's one-level undo. The record belongs to the view: an
// object undo only ever puts back objects of this view's own document.
#include "imageeditor/image_doc.h"
#include "imageeditor/image_view.h"
#include "platform/framework/window.h"

void CImageView::BeginImageUndo() {
  CImageDoc* doc = GetImageDocument();
  m_undo.BeginImage(doc ? doc->m_imageHeight : 0);
  if (doc) doc->SetImageModified();
}

// Call this before changing the row: it hands the record the live image rows, so a later call
// would save the changed pixels. BeginImageUndo goes first to start the record.
void CImageView::BackupRowForUndo(int row) {
  CImageDoc* doc = GetImageDocument();
  if (doc) m_undo.BackupRow(row, doc->m_image, doc->m_imageWidth, doc->m_imageHeight);
}

void CImageView::BeginAreaUndo() {
  SyncAreaImage();
  m_undo.BeginArea(m_area);
}

void CImageView::BeginMaskUndo() { m_undo.BeginMask(m_area); }

void CImageView::BeginObjectUndo() {
  m_undo.BeginObject(GetCurrentObject());
  if (CImageDoc* doc = GetImageDocument()) doc->SetImageModified();
}

// Extends the record begun by BeginObjectUndo, so that one undo can put back several objects.
void CImageView::AddObjectToUndo(CLayer* object) {
  m_undo.AddObject(object);
  if (CImageDoc* doc = GetImageDocument()) doc->SetImageModified();
}

void CImageView::ClearUndo() {
  m_undo.Clear();
  if (CImageDoc* doc = GetImageDocument()) doc->SetImageModified();
}

void CImageView::OnEditUndo() {
  CImageDoc* doc = GetImageDocument();
  if (!doc) return;
  plat::WaitCursor wait;
  SyncAreaImage();
  switch (m_undo.Pending()) {
    case UNDO_AREA: m_undo.RestoreArea(m_area); break;
    case UNDO_MASK: m_undo.RestoreMask(m_area); break;
    case UNDO_IMAGE: m_undo.RestoreImage(doc->m_image, doc->m_imageWidth); break;
    case UNDO_OBJECT: {
      SetCurrentObject(nullptr);
      CLayerList& clones = m_undo.m_undoObjects;
      CLayerList keep;  // replaced objects, deleted with the record
      // An id still in the document gets the clone in the same slot, which keeps the stacking
      // order. An id that is gone means the object was removed since, so its clone is added as a
      // layer again.
      for (CLayer* clone : clones) {
        const int at = FindObjectById(clone->m_id);
        if (at >= 0) {
          CLayer* old = doc->m_layers.GetAt(at);
          doc->m_layers.SetAt(at, clone);
          clone->m_owner = doc;
          // The replaced object goes from every view that selected it.
          for (plat::View* v : doc->GetViews())
            if (auto* iv = dynamic_cast<CImageView*>(v)) iv->ForgetObject(old);
          keep.AddTail(old);
        } else {
          doc->AddLayer(clone);
        }
        SetCurrentObject(clone);
      }
      // The document holds the clones now, so they are dropped from the record without being
      // deleted; the replaced objects take their place. This must come before ClearUndo, which
      // would otherwise clear a record still pointing at live layers.
      clones.RemoveAll();
      for (CLayer* old : keep) clones.AddTail(old);
      break;
    }
    case UNDO_NONE: break;
  }
  ClearUndo();
  InvalidateImageRect(nullptr, true);
}

void CImageView::OnUpdateEditUndo(plat::CmdUI& ui) {
  // Indexed directly by UndoKind, so the order of the texts must follow the values of that enum.
  static const char* const kTexts[] = {"&Undo Object Operation", "&Undo Area Operation", "&Undo Mask Operation",
                                       "&Undo Image Operation", "Can not &Undo"};
  const UndoKind kind = m_undo.Pending();
  ui.Enable(kind != UNDO_NONE);
  ui.SetText(kTexts[kind]);
}
