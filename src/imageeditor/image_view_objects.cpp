// Objects entering and leaving an image view: object files, the layer
// clipboard format, clipboard images, cut and delete.
#include <cstring>

#include "imageeditor/gif_export.h"
#include "imageeditor/image_doc.h"
#include "imageeditor/image_view.h"
#include "imageeditor/object_dialogs.h"
#include "imageeditor/object_file.h"
#include "imageeditor/row_util.h"
#include "imageeditor/tools.h"
#include "platform/files/whole_file.h"
#include "platform/framework/win_app.h"
#include "platform/framework/window.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/message_box.h"

namespace {

// Carries objects and pixels between the document and object files, the clipboard and GIF files.
// Loading and pasting objects work alike: a reader fills a local LayerVector, and after it
// succeeds each object is released into the document and selected. Copying prefers the selected
// objects and falls back to the pixels of the area. Cut and the delete commands end in
// RemoveObjects, which tells the other views before it frees anything.
constexpr const char* kLayerClipboardFormat = "PV Image Layer";
constexpr const char* kObjectFilter = "IMI Files (*.imi)|*.imi|All Files (*.*)|*.*||";

constexpr const char* kGifFilter = "GIF Files (*.gif)|*.gif|All Files (*.*)|*.*||";

// Message boxes still get a title when there is no application object.
std::string Caption() {
  plat::WinApp* app = plat::GetApp();
  return app ? app->GetAppName() : std::string("Parvelle");
}

}  // namespace

// A true result does not mean that objects arrived: a missing file or one of another kind also
// gives true. False stands for no document or an invalid object file, and the latter has already
// been reported.
bool CImageView::LoadObjectFile(const std::string& path) {
  CImageDoc* doc = GetImageDocument();
  if (!doc) return false;
  LayerVector read;
  switch (ReadObjectFile(path, doc, &read)) {
    case ObjectFileResult::kNoFile:
    case ObjectFileResult::kOtherKind: return true;  // not an object file: nothing happens
    case ObjectFileResult::kInvalid:
      plat::MessageBox(path + " is " + kNotValidObjectFile + ".", Caption(), plat::MB_OK | plat::MB_ICONEXCLAMATION);
      return false;
    case ObjectFileResult::kRead: break;
  }
  SetCurrentObject(nullptr);
  for (auto& object : read) {
    // Ownership passes from the vector to the document here; RemoveObjects later ends the object
    // with Delete.
    CLayer* o = object.release();
    // OnObjectsSave offers this path as the file name.
    o->m_name = path;
    doc->AddLayer(o);
    SetCurrentObject(o);
  }
  m_toolNumber = 3;
  return true;
}

void CImageView::OnObjectsLoad() {
  plat::FileDialog dlg(true, {}, {}, plat::OFN_HIDEREADONLY | plat::OFN_FILEMUSTEXIST, kObjectFilter);
  dlg.m_title = "Load Object";
  if (dlg.DoModal() != plat::IDOK) return;
  LoadObjectFile(dlg.GetPathName());
  InvalidateImageRect(nullptr, true);
}

void CImageView::OnObjectsSave() {
  CLayer* current = GetCurrentObject();
  if (!current) return;
  plat::FileDialog dlg(false, "IMI", current->m_name,
                       plat::OFN_OVERWRITEPROMPT | plat::OFN_HIDEREADONLY | plat::OFN_PATHMUSTEXIST, kObjectFilter);
  dlg.m_title = "Save Object";
  if (dlg.DoModal() != plat::IDOK) return;
  const std::string path = dlg.GetPathName();
  // The whole selection goes into one file, although the command asks just for a current object.
  if (!WriteObjectFile(path, m_selection)) {
    plat::MessageBox("Could not save " + path + ":\nthe file could not be written.", Caption(),
                     plat::MB_OK | plat::MB_ICONSTOP);
    return;
  }
  // The names change after a successful write, so a failed save leaves them pointing at the
  // earlier file.
  for (CLayer* o : m_selection) o->m_name = path;
  InvalidateImageRect(nullptr, true);
}

void CImageView::OnUpdateObjectsSave(plat::CmdUI& ui) { ui.Enable(GetCurrentObject() != nullptr); }

std::vector<uint8_t> CImageView::CopyAreaAsDib() const {
  CImageDoc* doc = GetImageDocument();
  if (!doc || !doc->m_image) return {};
  plat::Rect r{0, 0, doc->m_imageWidth, doc->m_imageHeight};
  // A negative right edge means there is no area and the whole image is taken. The area's edges
  // are inclusive, hence the + 1: columns 10 to 19 make a width of 10. The intersection keeps the
  // copy loop inside the image's rows.
  if (m_area.m_areaRight >= 0)
    r = plat::Rect{m_area.m_areaLeft, m_area.m_areaTop, m_area.m_areaRight + 1, m_area.m_areaBottom + 1}.Intersected(r);
  plat::ClipboardImage image;
  image.width = r.Width();
  image.height = r.Height();
  // Rows are packed at three bytes per pixel without padding. The cast on the first factor makes
  // the whole product size_t, so a large image does not overflow an int.
  image.bgrRows.resize(static_cast<size_t>(image.width) * image.height * 3);
  for (int y = 0; y < image.height; ++y)
    std::memcpy(image.bgrRows.data() + static_cast<size_t>(y) * image.width * 3,
                doc->m_image[r.top + y] + r.left * 3, static_cast<size_t>(image.width) * 3);
  return plat::DibFromImage(image);
}

void CImageView::CopyToClipboard() {
  // Selected objects win over the area; pixels are copied when nothing is selected.
  if (!m_selection.IsEmpty()) {
    plat::SetClipboardData({{kLayerClipboardFormat, StoreLayerPayload(m_selection)}});
    return;
  }
  std::optional<plat::ClipboardImage> image = plat::ImageFromDib(CopyAreaAsDib());
  if (image) plat::SetClipboardImage(*image);
}

void CImageView::PasteFromClipboard() {
  CImageDoc* doc = GetImageDocument();
  if (!doc) return;
  plat::WaitCursor wait;
  Invalidate();
  // The selection is reset before the clipboard is looked at, so the pasted objects end up
  // selected alone.
  SetCurrentObject(nullptr);
  // The layer format is tried before a plain image, since it can bring back several objects as
  // objects.
  if (plat::ClipboardHasFormat(kLayerClipboardFormat)) {
    LayerVector read;
    std::optional<std::vector<uint8_t>> bytes = plat::GetClipboardData(kLayerClipboardFormat);
    // On failure, whatever was read goes away with the local vector and the document gains
    // nothing.
    if (!bytes || !ReadLayerPayload(std::move(*bytes), doc, &read)) {
      plat::MessageBox(std::string("The clipboard's objects are ") + kNotValidObjectFile + ".", Caption(),
                       plat::MB_OK | plat::MB_ICONEXCLAMATION);
      return;
    }
    for (auto& object : read) {
      CLayer* o = object.release();
      doc->AddLayer(o);
      SetCurrentObject(o);
    }
  } else if (std::optional<plat::ClipboardImage> image = plat::GetClipboardImage()) {
    // A null result, such as from a cancelled description, returns before the document is marked
    // as modified.
    if (!PasteDibAsObject(*image)) return;
  } else {
    return;
  }
  doc->SetImageModified();
  doc->UpdateAllViews(nullptr, {kHintSelectionChanged, 0, 0}, &m_selection);
}

CLayer* CImageView::PasteDibAsObject(const plat::ClipboardImage& image) {
  CImageDoc* doc = GetImageDocument();
  if (!doc || image.width <= 0 || image.height <= 0) return nullptr;
  // The object is described before it is made: a cancelled paste leaves
  // nothing behind in the document.
  CDescribeObjectDlg dlg;
  if (dlg.DoModal() != plat::IDOK) return nullptr;
  RowBuffer rows = NewClearedRows(image.width, image.height, 3);
  // A cleared alpha plane makes the object opaque, as transparency is marked by the high bit.
  RowBuffer alpha = NewClearedRows(image.width, image.height, 1);
  // One allocation may succeed without the other, so both buffers are given back.
  if (!rows || !alpha) {
    FreeRowBuffer(rows, image.width, image.height);
    FreeRowBuffer(alpha, image.width, image.height);
    return nullptr;
  }
  for (int y = 0; y < image.height; ++y)
    std::memcpy(rows[y], image.bgrRows.data() + static_cast<size_t>(y) * image.width * 3,
                static_cast<size_t>(image.width) * 3);
  auto* o = new CLayer(plat::Rect{0, 0, image.width, image.height});
  // The object takes over both buffers, which is why they are not freed here.
  o->AdoptRows(rows, alpha, image.width, image.height);
  o->m_description = dlg.m_Description;
  doc->AddLayer(o);
  SetCurrentObject(o);
  SelectWholeImage();
  SelectTool(TOOL_MOVE_OBJECT);
  return o;
}

void CImageView::OnUpdatePaste(plat::CmdUI& ui) {
  ui.Enable(plat::ClipboardHasFormat(kLayerClipboardFormat) || plat::ClipboardHasImage());
}

void CImageView::DeleteSelectedObjects() {
  // Passes a copy of the selection, which RemoveObjects resets, and keeps no undo record, unlike
  // DeleteObjectsWithUndo.
  RemoveObjects(std::vector<CLayer*>(m_selection.begin(), m_selection.end()));
}

void CImageView::RemoveObjects(const std::vector<CLayer*>& doomed) {
  CImageDoc* doc = GetImageDocument();
  if (!doc) return;
  // The notice goes out while the objects still exist, because its hint carries the selection's
  // pointers.
  doc->UpdateAllViews(this, {kHintObjectsDeleted, 0, 0}, &m_selection);
  for (CLayer* o : doomed) {
    doc->RemoveLayer(o);
    // An undo record holds clones, never the objects themselves.
    o->Delete();
  }
  SetCurrentObject(nullptr);
  InvalidateImageRect(nullptr, true);
}

void CImageView::OnEditCut() {
  // Copying has to come first, as the clipboard data is made from the objects about to be deleted.
  CopyToClipboard();
  DeleteSelectedObjects();
}

void CImageView::OnUpdateEditCut(plat::CmdUI& ui) { ui.Enable(!m_selection.IsEmpty()); }

namespace {

// Asks for a GIF file name and writes `bytes` there; a failure is reported.
void SaveGifAs(const std::vector<uint8_t>& bytes) {
  plat::FileDialog dlg(false, "gif", {}, plat::OFN_OVERWRITEPROMPT | plat::OFN_HIDEREADONLY, kGifFilter);
  if (dlg.DoModal() != plat::IDOK) return;
  const std::string path = dlg.GetPathName();
  // An empty result of the encoder is reported like a failed write, and no file is touched.
  if (bytes.empty() || !plat::WriteFileAtomically(path, bytes))
    plat::MessageBox("Could not save " + path + ":\nthe file could not be written.", Caption(),
                     plat::MB_OK | plat::MB_ICONSTOP);
}

}  // namespace

void CImageView::OnSaveObjectGif() {
  CLayer* o = GetCurrentObject();
  if (!o || !o->m_rows) return;
  plat::WaitCursor wait;
  // Alpha values 1..127 count as opaque.
  RowBuffer alpha = o->m_alpha;
  // The function names the transparent pixels: alpha 127 has the high bit clear and stays opaque,
  // 200 has it set and becomes transparent. An object without alpha has no transparent pixels.
  SaveGifAs(EncodePaletteGif(o->m_rows, o->m_width, o->m_height, false,
                             [alpha](int x, int y) { return alpha && (alpha[y][x] & 0x80); }));
}

void CImageView::OnUpdateSaveObjectGif(plat::CmdUI& ui) { ui.Enable(!m_selection.IsEmpty()); }

void CImageView::OnSaveAreaGif() {
  CImageDoc* doc = GetImageDocument();
  if (!doc || !m_area.HasMask()) return;
  plat::WaitCursor wait;
  const AreaSelection& area = m_area;
  // The file has the full size of the image; pixels the mask excludes become transparent instead
  // of being cropped.
  SaveGifAs(EncodePaletteGif(doc->m_image, doc->m_imageWidth, doc->m_imageHeight, false,
                             [&area](int x, int y) { return (area.PixelValue(x, y) & MASK_EXCLUDED) != 0; }));
}

// The command stays off while the area is the whole image.
void CImageView::OnUpdateSaveAreaGif(plat::CmdUI& ui) { ui.Enable(m_area.HasMask() && !m_area.m_wholeImage); }
