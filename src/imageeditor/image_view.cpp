/*
 * Shows an image document in a scrolling window, turns commands, status-bar updates and mouse
 * movement into work on the image, and keeps this view's own selection of objects. The constructor
 * binds command ids to handlers; OnInitialUpdate then sets the scroll size and the starting area
 * from the document. The conversions between window and image points depend on m_zoom, which
 * magnifies when above 1 and shrinks when below 0. The current object is best read through
 * GetCurrentObject, which keeps it within the selection, and OnUpdate drops an object that leaves
 * the document.
 */
#include "imageeditor/image_view.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "imageeditor/image_commands.h"
#include "imageeditor/image_doc.h"
#include "imageeditor/tools.h"
#include "platform/framework/command_ids.h"
#include "platform/framework/main_frame.h"
#include "platform/framework/menu.h"

CImageView::CImageView() {
  InitToolState();
  SelectTool(m_toolNumber);

  MapCommandRange(ID_IMAGE_ZOOM_FIRST, ID_IMAGE_ZOOM_LAST, &CImageView::OnZoom);
  MapUpdateRange(ID_IMAGE_ZOOM_FIRST, ID_IMAGE_ZOOM_LAST, &CImageView::OnUpdateZoom);
  MapCommand(ID_IMAGE_NORMAL_VIEW, &CImageView::OnNormalView);
  // This id, 34500, lies just below the zoom range and so needs an entry of its own, though it
  // shares the range's update handler.
  MapUpdate(ID_IMAGE_NORMAL_VIEW, &CImageView::OnUpdateZoom);
  MapCommand(ID_IMAGE_SIZE_TO_FIT, &CImageView::OnSizeToFit);
  MapCommand(ID_IMAGE_CROP, &CImageView::OnCropSelectedArea);
  MapUpdate(ID_IMAGE_CROP, &CImageView::OnUpdateCropSelectedArea);
  MapCommand(plat::ID_EDIT_UNDO, &CImageView::OnEditUndo);
  MapUpdate(plat::ID_EDIT_UNDO, &CImageView::OnUpdateEditUndo);
  MapCommand(plat::ID_EDIT_COPY, &CImageView::CopyToClipboard);
  MapCommand(plat::ID_EDIT_CUT, &CImageView::OnEditCut);
  MapUpdate(plat::ID_EDIT_CUT, &CImageView::OnUpdateEditCut);
  MapCommand(plat::ID_EDIT_PASTE, &CImageView::PasteFromClipboard);
  MapUpdate(plat::ID_EDIT_PASTE, &CImageView::OnUpdatePaste);
  MapCommand(ID_IMAGE_DELETE, &CImageView::OnEditDelete);
  MapCommand(ID_IMAGE_OBJECTS_LOAD, &CImageView::OnObjectsLoad);
  MapCommand(ID_IMAGE_OBJECTS_SAVE, &CImageView::OnObjectsSave);
  MapUpdate(ID_IMAGE_OBJECTS_SAVE, &CImageView::OnUpdateObjectsSave);
  MapCommand(ID_IMAGE_SELECT_ALL, &CImageView::OnSelectAll);
  MapCommand(ID_IMAGE_INVERT_SELECTION, &CImageView::OnInvertSelection);
  MapCommandRange(ID_IMAGE_REPLACE_MODE, ID_IMAGE_SUBTRACT_MODE, &CImageView::OnAreaMode);
  MapUpdateRange(ID_IMAGE_REPLACE_MODE, ID_IMAGE_SUBTRACT_MODE, &CImageView::OnUpdateAreaMode);
  MapCommand(ID_IMAGE_EDIT_COLOR_MASK, &CImageView::OnEditColorMask);
  MapUpdate(ID_IMAGE_EDIT_COLOR_MASK, &CImageView::OnUpdateMaskCommands);
  MapCommand(ID_IMAGE_MASK_ON_OFF, &CImageView::OnMaskOnOff);
  MapUpdate(ID_IMAGE_MASK_ON_OFF, &CImageView::OnUpdateMaskCommands);
  MapCommandRange(ID_IMAGE_SHOW_MASK_WHITE, ID_IMAGE_SHOW_MASK_NORMALLY, &CImageView::OnShowMaskMode);
  MapUpdateRange(ID_IMAGE_SHOW_MASK_WHITE, ID_IMAGE_SHOW_MASK_NORMALLY, &CImageView::OnUpdateMaskCommands);
  MapCommand(ID_IMAGE_SAVE_OBJECT_GIF, &CImageView::OnSaveObjectGif);
  MapUpdate(ID_IMAGE_SAVE_OBJECT_GIF, &CImageView::OnUpdateSaveObjectGif);
  MapCommand(ID_IMAGE_SAVE_AREA_GIF, &CImageView::OnSaveAreaGif);
  MapUpdate(ID_IMAGE_SAVE_AREA_GIF, &CImageView::OnUpdateSaveAreaGif);
  MapUpdate(ID_INDICATOR_MODULE_PANE, &CImageView::OnUpdateModulePane);
  MapUpdate(ID_INDICATOR_MASK_PANE, &CImageView::OnUpdateMaskPane);
  MapUpdate(ID_INDICATOR_TOOL_PANE, &CImageView::OnUpdateToolPane);
  MapUpdate(ID_INDICATOR_POSITION_PANE, &CImageView::OnUpdatePositionPane);
  MapFilterCommands();
  MapObjectCommands();
  MapToolCommands();
}

CImageView::~CImageView() = default;

CImageDoc* CImageView::GetImageDocument() const { return dynamic_cast<CImageDoc*>(GetDocument()); }

void CImageView::SyncAreaImage() {
  // The document frees its old rows when its SetImage replaces them, so this has to run again
  // after a change of image.
  CImageDoc* doc = GetImageDocument();
  if (doc) m_area.SetImage(doc->m_image, doc->m_imageWidth, doc->m_imageHeight);
}

void CImageView::ScrollSizesForZoom() {
  CImageDoc* doc = GetImageDocument();
  if (!doc) return;
  SetScrollSizes({ScaleForZoom(doc->m_imageWidth, m_zoom), ScaleForZoom(doc->m_imageHeight, m_zoom)});
}

void CImageView::OnInitialUpdate() {
  plat::ScrollView::OnInitialUpdate();
  ScrollSizesForZoom();
  SizeFrameToImage();
  SyncAreaImage();
  CImageDoc* doc = GetImageDocument();
  if (!doc) return;
  // The edges are inclusive, so an image 640 pixels wide ends at 639.
  m_area.m_areaLeft = 0, m_area.m_areaTop = 0;
  m_area.m_areaRight = doc->m_imageWidth - 1, m_area.m_areaBottom = doc->m_imageHeight - 1;
  // Nothing is selected yet: the whole image is the area, without outline,
  // and an undo of the first selection returns to this state.
  m_area.m_wholeImage = 1;
  // The crop data serves one view: the flag, the mask and the source pointer are reset below, so a
  // second view of the document starts with the whole image, and no pointer to the source document
  // is left behind.
  NewImageRequest& r = doc->m_request;
  if (r.m_bCrop) {
    // A cropped image keeps the exact shape of the source's area.
    r.m_bCrop = 0;
    const size_t cells = size_t(doc->m_imageWidth) * doc->m_imageHeight;
    // A mask that does not hold exactly one byte per pixel is not used, and the whole image stays
    // the area.
    if (r.m_cropMask.size() == cells && m_area.CreateSelectionMask()) {
      RowBuffer mask = m_area.Mask();
      for (int i = 0; i < doc->m_imageHeight; ++i) {
        // Mask rows have one extra cell in front, so image column j sits at index j + 1. The extra
        // cell is cleared and the source's bytes are copied behind it.
        mask[i][0] = 0;
        std::memcpy(mask[i] + 1, r.m_cropMask.data() + size_t(i) * doc->m_imageWidth, size_t(doc->m_imageWidth));
      }
      // Cleared first, because ShrinkSelectionBounds can set it again; the area then falls back to
      // the whole image.
      m_area.m_wholeImage = 0;
      m_area.ShrinkSelectionBounds();
      if (m_area.m_wholeImage) m_area.SelectWholeImage();
    }
    r.m_cropMask.clear();
    r.m_pSource = nullptr;
  }
}

void CImageView::OnUpdate(plat::View* sender, const plat::UpdateHint& hint, void* hintObject) {
  // The pointer has to be dropped at once, as the object may be deleted when the notification
  // ends. Other hints go to the base class.
  if (hint.kind == kHintObjectRemoved) {
    ForgetObject(static_cast<CLayer*>(hintObject));
    return;
  }
  plat::ScrollView::OnUpdate(sender, hint, hintObject);
}

void CImageView::OnActivateView(bool activate, plat::View* activateView, plat::View* deactiveView) {
  plat::ScrollView::OnActivateView(activate, activateView, deactiveView);
  // A repeated notice of the same state ends here, so the bars are shown or forgotten once per
  // change.
  if ((activate ? 1 : 0) == m_active) return;
  if (activate && activateView == deactiveView) Invalidate();
  if (!m_selection.IsEmpty()) Invalidate(false);
  m_active = activate ? 1 : 0;
  if (activate) {
    // The message pane was given back to the idle text meanwhile.
    m_objectMessage.clear();
    ShowBarsForActivation();
  } else {
    ForgetClosedBars();
  }
}

void CImageView::OnMouseMove(unsigned flags, plat::Point point) {
  plat::ScrollView::OnMouseMove(flags, point);
  if (!m_active) return;
  const plat::Point p = ClientToImage(point);
  m_mouseX = p.x;
  m_mouseY = p.y;
  if (m_tool) m_tool->OnMouseMove(this, flags, point);
}

void CImageView::OnUpdateModulePane(plat::CmdUI& ui) {
  ui.SetText("Glimora");
  ui.Enable(true);
}

void CImageView::OnUpdateMaskPane(plat::CmdUI& ui) {
  ui.SetText("MASK");
  ui.Enable(m_area.m_colorMaskOn);
}

void CImageView::OnUpdateToolPane(plat::CmdUI& ui) {
  // A negative tool number counts as 0, since the cast to unsigned would turn it into a huge id.
  // Tool 23 reads string 31023.
  ui.SetText(plat::LoadString(kToolNameStringBase + static_cast<unsigned>(std::max(m_toolNumber, 0))));
  ui.Enable(true);
}

void CImageView::OnUpdatePositionPane(plat::CmdUI& ui) {
  ui.SetText(std::to_string(m_mouseX) + ", " + std::to_string(m_mouseY));
  ui.Enable(true);
  plat::MainFrame* main = OwningMainFrame();
  plat::StatusBar* bar = main ? main->GetStatusBar() : nullptr;
  if (!bar || !bar->ShowsIdleMessage()) return;
  std::string message;
  if (const CLayer* current = GetCurrentObject())
    message = std::to_string(current->m_x) + ", " + std::to_string(current->m_y) + " # " +
              std::to_string(current->m_id) + " <" + current->m_description + ">";
  // m_objectMessage is the text last written, so the pane is set only on a change. OnActivateView
  // empties it so that the object's text is written again.
  if (message == m_objectMessage) return;
  // Once no object is current, the pane goes back to its idle message.
  if (message.empty())
    bar->SetPaneText(0, plat::LoadString(plat::AFX_IDS_IDLEMESSAGE), false);
  else
    bar->SetPaneText(0, message, false);
  m_objectMessage = message;
}

// ---- Zoom and coordinates ----

void CImageView::SetZoom(int zoom) {
  // This leaves 1 to 8 and -2 to -8, the scales that the zoom commands and the normal view use.
  // Full size thus has the single value 1, with -1 and 0 folded into it.
  if (zoom == 0 || zoom == -1 || zoom > 8 || zoom < -8) zoom = 1;
  m_zoom = zoom;
  ScrollSizesForZoom();
  Invalidate();
}

plat::Point CImageView::ClientToImage(plat::Point p) const {
  // The scroll offset is taken into account first, then the zoom: logical 10 becomes 2 at zoom 4
  // and 40 at zoom -4. The division drops the remainder, so all screen pixels of one magnified
  // image pixel give the same point.
  p = DeviceToLogical(p);
  if (m_zoom > 1) return {p.x / m_zoom, p.y / m_zoom};
  if (m_zoom < 0) return {p.x * -m_zoom, p.y * -m_zoom};
  return p;
}

plat::Rect CImageView::ClientRectToImage(plat::Rect r) const {
  const plat::Point a = ClientToImage({r.left, r.top}), b = ClientToImage({r.right, r.bottom});
  plat::Rect out{a.x, a.y, b.x, b.y};
  out.Normalize();
  return out;
}

plat::Point CImageView::ImageToClient(plat::Point p) const {
  p = {ScaleForZoom(p.x, m_zoom), ScaleForZoom(p.y, m_zoom)};
  return LogicalToDevice(p);
}

plat::Rect CImageView::ImageRectToClient(plat::Rect r) const {
  const plat::Point a = ImageToClient({r.left, r.top}), b = ImageToClient({r.right, r.bottom});
  plat::Rect out{a.x, a.y, b.x, b.y};
  out.Normalize();
  return out;
}

void CImageView::InvalidateImageRect(const plat::Rect* imageRect, bool notify) {
  if (notify && GetDocument()) GetDocument()->UpdateAllViews(this, {kHintObjectChanged, 0, 0}, nullptr);
  if (!imageRect) {
    Invalidate();
    return;
  }
  const plat::Point at = ImageToClient({imageRect->left, imageRect->top});
  InvalidateRect({at.x, at.y, at.x + ScaleForZoom(imageRect->Width(), m_zoom),
                  at.y + ScaleForZoom(imageRect->Height(), m_zoom)});
}

void CImageView::InvalidateObject(const CLayer* object) {
  plat::Rect r = ImageRectToClient(object->GetRect());
  r.Inflate(1, 1);
  InvalidateRect(r, false);
}

void CImageView::InvalidateTextObject(const CLayer* object) {
  plat::Rect r = object->GetRect();
  if (m_toolNumber == TOOL_SIZE || m_toolNumber == TOOL_ROTATE) {
    // The margin is in image pixels and is scaled afterwards by ImageRectToClient: at zoom -2 it
    // is 8, shown as 4 screen pixels, while at zoom 3 the 4 grow to 12.
    const int margin = m_zoom > 0 ? 4 : 4 * -m_zoom;
    r.Inflate(margin, margin);
  }
  plat::Rect client = ImageRectToClient(r);
  client.Inflate(1, 1);  // the outline around the object
  InvalidateRect(client, false);
}

// ---- Objects of the view ----

CLayer* CImageView::GetCurrentObject() {
  CImageDoc* doc = GetImageDocument();
  if (!doc || doc->m_layers.IsEmpty() || m_selection.IsEmpty()) return nullptr;
  // The pointer can lie outside the selection, for instance after ForgetObject has set it to null;
  // the first selected object then takes over.
  if (!m_selection.Contains(m_currentObject)) m_currentObject = m_selection.GetHead();
  return m_currentObject;
}

void CImageView::SetCurrentObject(CLayer* object) {
  // Null also empties the whole selection, whereas an object joins those already selected.
  // HitSelect calls this both ways in turn to select one object alone.
  m_currentObject = object;
  if (!object) m_selection.RemoveAll();
  else if (!m_selection.Contains(object)) m_selection.AddTail(object);
}

void CImageView::ForgetObject(CLayer* object) {
  m_selection.Remove(object);
  if (m_currentObject == object) m_currentObject = nullptr;
}

int CImageView::FindObjectById(int id) const {
  CImageDoc* doc = GetImageDocument();
  if (!doc) return -1;
  for (int i = 0; i < doc->m_layers.GetCount(); ++i)
    if (doc->m_layers.GetAt(i)->m_id == id) return i;
  return -1;
}

int CImageView::HitSelect(int x, int y) {
  const plat::Point p{x, y};
  // What is already selected wins over what lies on top: first the current object, then the rest
  // of the selection, and only then the document's visible, unlocked objects.
  if (CLayer* current = GetCurrentObject(); current && current->GetRect().Contains(p)) return 1;
  for (CLayer* object : m_selection)
    if (object->GetRect().Contains(p)) {
      m_currentObject = object;
      return 1;
    }
  int hit = 0;
  CImageDoc* doc = GetImageDocument();
  // The loop does not stop at the first hit. The list runs bottom first and each hit replaces the
  // one before, so the topmost object under the point ends as the sole selection. A miss returns 0
  // and leaves the selection as it was.
  for (CLayer* object : doc->m_layers) {
    if (!(object->m_flags & OBJ_VISIBLE) || (object->m_flags & OBJ_LOCKED) || !object->GetRect().Contains(p))
      continue;
    SetCurrentObject(nullptr);
    SetCurrentObject(object);
    hit = 1;
  }
  return hit;
}

void CImageView::SelectWholeImage() {
  // The area needs the document's present rows and size before it can select all of them.
  SyncAreaImage();
  m_area.SelectWholeImage();
  Invalidate();
}
