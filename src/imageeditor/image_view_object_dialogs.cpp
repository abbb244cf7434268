// The Object menu's dialog commands: Size/Rotate, View Attributes, Select
// by Description and Change Description.

#include <algorithm>
#include <cstdio>

#include "imageeditor/image_doc.h"
#include "imageeditor/image_view.h"
#include "imageeditor/object_dialogs.h"
#include "platform/framework/window.h"

namespace {

// New targets for a new working size: the targets scale with the size (a
// zero target counts as the current size); never below 1.
void ApplySizeAndAngle(CImageView* view, CLayer* o, const SizeFields& f) {
  // Both sizes are divisors below, so an empty object counts as one pixel.
  const int w = std::max(o->m_width, 1), h = std::max(o->m_height, 1);
  const int tw = o->m_targetWidth > 0 ? o->m_targetWidth : w, th = o->m_targetHeight > 0 ? o->m_targetHeight : h;
  // An object 200 wide with a target of 100, set to 300 in the dialog, gets 100 * 300 / 200 = 150.
  // The product is formed in 64 bits because two large sizes can exceed an int, and multiplying
  // first keeps the fraction from being lost early.
  const long long newW = static_cast<long long>(tw) * std::max(f.widthPixels, 1) / w;
  const long long newH = static_cast<long long>(th) * std::max(f.heightPixels, 1) / h;
  // The angle is stored first, so that ApplyObjectSize works on an object that already has it.
  o->m_angle = RadiansOfDegrees(f.angle);
  // The clamp comes before the narrowing cast, so the result fits an int.
  view->ApplyObjectSize(o, static_cast<int>(std::clamp<long long>(newW, 1, 1 << 24)),
                        static_cast<int>(std::clamp<long long>(newH, 1, 1 << 24)));
}

}  // namespace

void CImageView::OnSizeRotate() {
  CLayer* o = GetCurrentObject();
  if (!o) return;
  CSizeRotateDlg dlg;
  dlg.FillFromObject(*o);
  if (dlg.DoModal() != plat::IDOK) return;
  plat::WaitCursor wait;
  // The undo record is begun after the dialog closes, so cancelling leaves the earlier one in
  // place.
  BeginObjectUndo();
  ApplySizeAndAngle(this, o, dlg.m_Fields);
  if (CImageDoc* doc = GetImageDocument()) doc->SetImageModified();
  InvalidateImageRect(nullptr, true);
}

// Shows the current object's properties and writes the edited ones back after OK. File name and
// serial number are filled in for display and not read back.
void CImageView::OnObjectAttributes() {
  CImageDoc* doc = GetImageDocument();
  CLayer* o = GetCurrentObject();
  if (!doc || !o) return;
  CObjectAttributesDlg dlg;
  dlg.FillFromObject(*o);
  dlg.m_Description = o->m_description;
  dlg.m_FileName = o->m_name;
  dlg.m_X = o->m_x;
  dlg.m_Y = o->m_y;
  dlg.m_SerialNumber = std::to_string(o->m_id);
  const int count = doc->m_layers.GetCount();
  char label[32];
  std::snprintf(label, sizeof label, "Level (1-%d)", count);
  dlg.m_LevelLabel = label;
  // The dialog counts levels from 1, the list from 0; level 1 is the bottom object.
  dlg.m_Level = doc->m_layers.IndexOf(o) + 1;
  dlg.m_Visible = (o->m_flags & OBJ_VISIBLE) ? 1 : 0;
  dlg.m_Locked = (o->m_flags & OBJ_LOCKED) ? 1 : 0;
  if (dlg.DoModal() != plat::IDOK) return;
  plat::WaitCursor wait;
  BeginObjectUndo();
  o->m_description = dlg.m_Description;
  o->m_x = dlg.m_X;
  o->m_y = dlg.m_Y;
  // The two bits are cleared and set anew from the dialog, while the object's other flags stay as
  // they are.
  o->m_flags = (o->m_flags & ~(OBJ_VISIBLE | OBJ_LOCKED)) | (dlg.m_Visible ? OBJ_VISIBLE : 0) |
               (dlg.m_Locked ? OBJ_LOCKED : 0);
  // The level is clamped into the list, so any number typed lands somewhere.
  const int from = doc->m_layers.IndexOf(o), to = std::clamp(dlg.m_Level, 1, count) - 1;
  // The objects between the two places each slide by one and o fills the gap. Moving B from 1 to 3
  // in A B C D copies C to 1 and D to 2, then puts B at 3, giving A C D B.
  if (from >= 0 && to != from) {
    const int step = to > from ? 1 : -1;
    for (int i = from; i != to; i += step) doc->m_layers.SetAt(i, doc->m_layers.GetAt(i + step));
    doc->m_layers.SetAt(to, o);
  }
  ApplySizeAndAngle(this, o, dlg.m_Fields);
  doc->SetImageModified();
  InvalidateImageRect(nullptr, true);
}

void CImageView::OnSelectByDescription() {
  CSelectObjectDlg dlg;
  dlg.m_View = this;
  dlg.m_CurrentObject = GetCurrentObject();
  // The dialog works on its own list, so cancelling leaves the view's selection untouched.
  for (CLayer* o : m_selection) dlg.m_Selection.AddTail(o);
  if (dlg.DoModal() != plat::IDOK) return;
  // The old selection is dropped first, then the chosen objects are added one by one.
  SetCurrentObject(nullptr);
  for (CLayer* o : dlg.m_Selection) SetCurrentObject(o);
  Invalidate();
}

void CImageView::OnChangeDescription() {
  CLayer* o = GetCurrentObject();
  if (!o) return;
  CDescribeObjectDlg dlg;
  dlg.m_Description = o->m_description;
  if (dlg.DoModal() != plat::IDOK) return;
  o->m_description = dlg.m_Description;
  if (CImageDoc* doc = GetImageDocument()) doc->SetImageModified();
  InvalidateImageRect(nullptr, true);
}

void CImageView::OnResizeImage() {
  CImageDoc* doc = GetImageDocument();
  if (!doc) return;
  CResizeImageDlg dlg;
  dlg.m_Fields = SizeFields::ForSize(doc->m_imageWidth, doc->m_imageHeight);
  dlg.m_OriginalWidthText = std::to_string(doc->m_imageWidth);
  dlg.m_OriginalHeightText = std::to_string(doc->m_imageHeight);
  if (dlg.DoModal() != plat::IDOK) return;
  // The resize goes through the new-image path with this document as its source; nothing in the
  // present image is changed here.
  NewImageRequest request;
  request.m_bResize = 1;
  request.m_pSource = doc;
  // Every side at least one pixel and within what a new image may have.
  request.m_nNewWidth = std::clamp(dlg.m_Fields.widthPixels, 1, kMaxNewImageSide);
  request.m_nNewHeight = std::clamp(dlg.m_Fields.heightPixels, 1, kMaxNewImageSide);
  OpenNewImage(request);
}
