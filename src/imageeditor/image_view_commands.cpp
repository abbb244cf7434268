// The image view's zoom, crop and area commands.
#include <algorithm>

#include "imageeditor/image_commands.h"
#include "imageeditor/image_doc.h"
#include "imageeditor/image_view.h"
#include "platform/framework/doc_template.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/main_frame.h"
#include "platform/framework/win_app.h"

void CImageView::OnZoom(unsigned id) { SetZoom(ZoomOfCommand(id)); }
void CImageView::OnNormalView() { SetZoom(1); }

void CImageView::SizeFrameToImage() {
  CImageDoc* doc = GetImageDocument();
  auto* frame = dynamic_cast<plat::ChildFrame*>(GetParentFrame());
  if (!doc || !frame) return;
  const plat::Rect outer = frame->GetWindowRect();
  const plat::Rect client = GetClientRect();
  // Before the frame is laid out its sizes say nothing about its borders.
  if (outer.IsEmpty() || client.Width() >= outer.Width() || client.Height() >= outer.Height()) return;
  int w = ScaleForZoom(doc->m_imageWidth, m_zoom) + outer.Width() - client.Width() + 2;
  int h = ScaleForZoom(doc->m_imageHeight, m_zoom) + outer.Height() - client.Height() + 2;
  if (plat::WinApp* app = plat::GetApp(); app && app->GetMainWnd()) {
    const plat::Rect area = app->GetMainWnd()->GetMDIClientRect();
    if (!area.IsEmpty()) w = std::min(w, area.Width()), h = std::min(h, area.Height());
  }
  frame->MoveWindow({outer.left, outer.top, outer.left + w, outer.top + h});
}

void CImageView::OnUpdateZoom(plat::CmdUI& ui) {
  const bool on = ui.m_nID == ID_IMAGE_NORMAL_VIEW ? m_zoom == 1 : ZoomOfCommand(ui.m_nID) == m_zoom;
  ui.SetCheck(on ? 1 : 0);
}

void CImageView::OnUpdateCropSelectedArea(plat::CmdUI& ui) {
  CImageDoc* doc = GetImageDocument();
  const AreaSelection& a = m_area;
  ui.Enable(doc && a.HasMask() && !a.m_wholeImage && a.m_areaRight != -1 && a.m_areaRight >= a.m_areaLeft &&
            a.m_areaBottom >= a.m_areaTop &&
            (a.m_areaRight - a.m_areaLeft + 1 < doc->m_imageWidth ||
             a.m_areaBottom - a.m_areaTop + 1 < doc->m_imageHeight));
}

CImageDoc* CImageView::OpenNewImage(const NewImageRequest& request) {
  CImageDoc* doc = GetImageDocument();
  plat::DocTemplate* t = doc ? doc->GetDocTemplate() : nullptr;
  if (plat::WinApp* app = plat::GetApp())
    for (const auto& each : app->GetDocManager().GetTemplates())
      if (each->GetResourceId() == 139) t = each.get();
  if (!t) return nullptr;
  auto* made = dynamic_cast<CImageDoc*>(t->CreateNewDocument());
  if (!made) return nullptr;
  made->m_request = request;
  plat::ChildFrame* frame = t->CreateNewFrame(made, nullptr);
  if (!frame) {
    t->RemoveDocument(made);
    return nullptr;
  }
  t->SetDefaultTitle(made);
  if (!made->OnNewDocument()) {
    frame->DestroyWindow();
    return nullptr;
  }
  t->InitialUpdateFrame(frame, made, true);
  return made;
}

void CImageView::OnCropSelectedArea() {
  CImageDoc* doc = GetImageDocument();
  if (!doc) return;
  NewImageRequest request;
  request.m_bCrop = 1;
  request.m_pSource = doc;
  request.m_nCropLeft = m_area.m_areaLeft, request.m_nCropTop = m_area.m_areaTop;
  request.m_nCropRight = m_area.m_areaRight, request.m_nCropBottom = m_area.m_areaBottom;
  // The new image keeps the exact shape of the area.
  if (m_area.HasMask())
    for (int y = m_area.m_areaTop; y <= m_area.m_areaBottom; ++y)
      for (int x = m_area.m_areaLeft; x <= m_area.m_areaRight; ++x) request.m_cropMask.push_back(m_area.PixelValue(x, y));
  OpenNewImage(request);
}

void CImageView::OnSelectAll() {
  BeginAreaUndo();
  SelectWholeImage();
}

void CImageView::OnInvertSelection() {
  BeginAreaUndo();
  if (m_area.m_editColorMask) BeginMaskUndo();
  m_area.InvertArea();
  Invalidate();
}

void CImageView::OnAreaMode(unsigned id) { m_area.m_areaMode = static_cast<int>(id - ID_IMAGE_REPLACE_MODE); }

void CImageView::OnUpdateAreaMode(plat::CmdUI& ui) {
  ui.SetCheck(m_area.m_areaMode == static_cast<int>(ui.m_nID - ID_IMAGE_REPLACE_MODE) ? 1 : 0);
}

void CImageView::OnEditColorMask() {
  m_area.m_colorMaskOn = false;
  m_area.m_areaMode = 0;
  Invalidate();
  m_toolNumber = 2;
  m_area.m_editColorMask = !m_area.m_editColorMask;
  SelectWholeImage();
}

void CImageView::OnMaskOnOff() {
  m_area.m_colorMaskOn = !m_area.m_colorMaskOn;
  InvalidateImageRect(nullptr, true);
}

void CImageView::OnShowMaskMode(unsigned id) {
  if (id == ID_IMAGE_SHOW_MASK_NORMALLY) m_maskShowMode = 0;
  else {
    const int mode = id == ID_IMAGE_SHOW_MASK_WHITE ? 1 : 2;
    m_maskShowMode = m_maskShowMode == mode ? 0 : mode;
  }
  Invalidate();
}

void CImageView::OnUpdateMaskCommands(plat::CmdUI& ui) {
  switch (ui.m_nID) {
    case ID_IMAGE_EDIT_COLOR_MASK: ui.SetCheck(m_area.m_editColorMask ? 1 : 0); break;
    case ID_IMAGE_MASK_ON_OFF: ui.SetCheck(m_area.m_colorMaskOn ? 1 : 0); break;
    case ID_IMAGE_SHOW_MASK_WHITE: ui.SetCheck(m_maskShowMode == 1 ? 1 : 0); break;
    case ID_IMAGE_SHOW_NONMASK_WHITE: ui.SetCheck(m_maskShowMode == 2 ? 1 : 0); break;
    default: ui.SetCheck(m_maskShowMode == 0 ? 1 : 0); break;
  }
}
