#include "imageeditor/image_doc.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "imageeditor/gif_export.h"
#include "imageeditor/image_dialogs.h"
#include "imageeditor/row_util.h"
#include "imagefiles/image_limits.h"
#include "imagefiles/toolkit_image.h"
#include "platform/archive/whole_file.h"
#include "platform/framework/win_app.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/message_box.h"

NewImageRequest g_NewImageRequest;

namespace {

std::string AppTitle() {
  plat::WinApp* app = plat::GetApp();
  return app ? app->GetAppName() : std::string("Parvelle");
}

}  // namespace

CImageDoc::CImageDoc() = default;

CImageDoc::~CImageDoc() {
  FreeRowBuffer(m_image, m_imageWidth, m_imageHeight);
  m_layers.DeleteAll();
}

void CImageDoc::SetImage(RowBuffer rows, int width, int height) {
  FreeRowBuffer(m_image, m_imageWidth, m_imageHeight);
  m_image = rows;
  m_imageWidth = rows ? width : 0;
  m_imageHeight = rows ? height : 0;
}

bool CImageDoc::AllocateImage(int width, int height) {
  RowBuffer rows = ImageSizeAllowed(width, height) ? AllocRowBuffer(width, height, 3) : nullptr;
  if (!rows) {
    plat::MessageBox("There is not enough memory for an image of " + std::to_string(width) + " x " +
                         std::to_string(height) + " pixels.",
                     AppTitle(), plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return false;
  }
  SetImage(rows, width, height);
  return true;
}

void CImageDoc::AddLayer(CLayer* object) {
  m_layers.AddTail(object);
  object->m_owner = this;
  object->m_id = ++m_lastId;
  SetImageModified();
}

CLayer* CImageDoc::NewLayer(plat::Rect rect) {
  auto* object = new CLayer(rect);
  AddLayer(object);
  return object;
}

void CImageDoc::RemoveLayer(CLayer* object) {
  m_layers.Remove(object);
  SetImageModified();
  for (plat::View* v : GetViews())
    if (auto* view = dynamic_cast<CImageView*>(v)) view->ForgetObject(object);
}

void CImageDoc::SetImageModified() {
  SetModifiedFlag(true);
  if (!GetPathName().empty()) SetPathName(GetPathName(), false);
}

// ---- New documents ----

bool CImageDoc::ServeNewImageRequest() {
  NewImageRequest& r = m_request;
  if (g_NewImageRequest.m_bPaste) {
    g_NewImageRequest.m_bPaste = 0;
    std::optional<plat::ClipboardImage> clip = plat::GetClipboardImage();
    if (!clip || !Document::OnNewDocument()) return false;
    if (!AllocateImage(clip->width, clip->height)) return false;
    for (int y = 0; y < m_imageHeight; ++y)
      std::memcpy(m_image[y], clip->bgrRows.data() + size_t(y) * m_imageWidth * 3, size_t(m_imageWidth) * 3);
    SetModifiedFlag(true);
    return true;
  }
  if (r.m_bCrop && r.m_pCropSource) {
    // The flag stays set for the new view, which copies the source's mask.
    CImageView* source = r.m_pCropSource;
    CImageDoc* sourceDoc = source->GetImageDocument();
    const AreaSelection& a = source->Area();
    const int w = a.m_areaRight - a.m_areaLeft + 1, h = a.m_areaBottom - a.m_areaTop + 1;
    if (!sourceDoc || !sourceDoc->m_image || w <= 0 || h <= 0 || !Document::OnNewDocument()) return false;
    if (!AllocateImage(w, h)) return false;
    for (int y = 0; y < h; ++y)
      std::memcpy(m_image[y], sourceDoc->m_image[a.m_areaTop + y] + size_t(a.m_areaLeft) * 3, size_t(w) * 3);
    SetModifiedFlag(true);
    return true;
  }
  if (r.m_bResize && r.m_pResizeSource) {
    r.m_bResize = 0;
    CImageDoc* src = r.m_pResizeSource->GetImageDocument();
    const int w = std::max(1, r.m_nNewWidth), h = std::max(1, r.m_nNewHeight);
    if (!src || !src->m_image || !Document::OnNewDocument()) return false;
    if (!AllocateImage(w, h)) return false;
    for (int i = 0; i < h; ++i) {
      const int sy = std::min(int(int64_t{i} * src->m_imageHeight / h), src->m_imageHeight - 1);
      for (int j = 0; j < w; ++j) {
        const int sx = std::min(int(int64_t{j} * src->m_imageWidth / w), src->m_imageWidth - 1);
        std::memcpy(m_image[i] + j * 3, src->m_image[sy] + sx * 3, 3);
      }
    }
    SetModifiedFlag(true);
    return true;
  }
  return false;
}

bool CImageDoc::OnNewDocument() {
  if (ServeNewImageRequest() || m_imageWidth) return m_imageWidth != 0;
  CNewImageDlg dlg;
  dlg.m_Width = 640;
  dlg.m_Height = 480;
  if (dlg.DoModal() != plat::IDOK || !Document::OnNewDocument()) return false;
  if (!AllocateImage(dlg.m_Width, dlg.m_Height)) return false;
  FillRowBuffer(m_image, m_imageWidth, m_imageHeight, plat::GetRValue(dlg.m_Color), plat::GetGValue(dlg.m_Color),
                plat::GetBValue(dlg.m_Color));
  m_fileType = kFileTypeGif;
  m_bitsPerPixel = 24;
  return true;
}

bool CImageDoc::OnOpenDocument(const std::string& path) {
  if (m_image) {
    SetPathName(path);
    SetModifiedFlag(false);
    return true;
  }
  if (!Document::OnOpenDocument(path)) return false;
  RowBuffer rows = nullptr;
  int width = 0, height = 0, fileType = 0, bits = 0;
  if (LoadImageRows(path, &rows, &width, &height, &fileType, &bits) < 0 || !rows) {
    plat::MessageBox("Not an image file", AppTitle(), plat::MB_OK);
    return false;
  }
  SetImage(rows, width, height);
  m_fileType = fileType;
  m_bitsPerPixel = bits <= 8 ? 8 : 24;
  SetModifiedFlag(false);
  return true;
}

// ---- Saving ----

bool CImageDoc::WriteImageTo(const std::string& path, std::string* error) {
  if (!m_image) {
    *error = "the document has no image";
    return false;
  }
  if (m_fileType == kFileTypeGif) {
    std::vector<uint8_t> bytes = EncodePaletteGif(m_image, m_imageWidth, m_imageHeight, m_interlaced != 0);
    if (bytes.empty()) {
      *error = "there is not enough memory for the GIF image";
      return false;
    }
    if (!plat::WriteFileAtomically(path, bytes)) {
      *error = "the file could not be written";
      return false;
    }
    return true;
  }
  if (!WriteImageFile(path, m_image, m_imageWidth, m_imageHeight, m_fileType, m_bitsPerPixel)) {
    *error = "the image could not be written in this format";
    return false;
  }
  return true;
}

bool CImageDoc::OnSaveDocument(const std::string& path) {
  plat::WaitCursor wait;
  std::string error;
  if (!WriteImageTo(path, &error)) {
    plat::MessageBox("Could not save " + path + ":\n" + error + ".", AppTitle(), plat::MB_OK | plat::MB_ICONSTOP);
    return false;
  }
  SetModifiedFlag(false);
  return true;
}

namespace {

const char* DefaultExtension(int fileType) {
  switch (fileType) {
    case kFileTypeBmp: return ".BMP";
    case kFileTypeEps: return ".EPS";
    case kFileTypeJpeg: return ".JPG";
    case kFileTypePcx: return ".PCX";
    case kFileTypeTga: return ".TGA";
    case kFileTypeTiff: return ".TIF";
    default: return ".GIF";
  }
}

}  // namespace

bool CImageDoc::DoSave(const std::string& path, bool replace) {
  std::string target = path;
  if (target.empty()) {
    std::string name = GetPathName();
    if (name.empty() && replace) {
      name = GetTitle();
      name = name.substr(0, name.find_first_of(" #%;/\\"));
      name += DefaultExtension(m_fileType);
    }
    CFileSaveWith256Color dlg(name);
    if (m_bitsPerPixel == 8 || m_fileType == kFileTypeGif) dlg.m_nColors = 0;
    dlg.PresetFilterIndex(m_fileType, m_interlaced != 0);
    if (dlg.DoModal() != plat::IDOK) return false;
    target = dlg.GetPathName();
    if (target.empty()) return false;
    dlg.ApplyChoice(&m_fileType, &m_bitsPerPixel, &m_interlaced);
    const std::string leaf = target.substr(target.find_last_of('/') + 1);
    if (leaf.find('.') == std::string::npos) {
      if (m_fileType == kFileTypeJpeg) target += ".JPG";
      else if (m_fileType == kFileTypeGif) target += ".GIF";
    }
  }
  // A failed write has shown its message; the chosen file is left as it was.
  if (!OnSaveDocument(target)) return false;
  if (replace) SetPathName(target);
  return true;
}
