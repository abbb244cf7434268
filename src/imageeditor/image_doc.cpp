/*
 * Keeps an image as pixel rows with objects lying over it, and creates, loads and saves it. A new
 * document gets its pixels from the clipboard, from a part or a scaled copy of another document,
 * or from one colour chosen in a dialog; these routes allocate through AllocateImage, which passes
 * the rows to SetImage. Saving runs from DoSave, which settles the name, the type and whether
 * objects are included, through SaveImageFile to WriteImageTo, which picks the encoder. The file
 * type, depth and interlacing members carry the choice between these steps and must be set before
 * writing starts.
 */
#include "imageeditor/image_doc.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "imageeditor/gif_export.h"
#include "imageeditor/image_dialogs.h"
#include "imageeditor/row_util.h"
#include "imagefiles/image_limits.h"
#include "imagefiles/toolkit_image.h"
#include "platform/files/whole_file.h"
#include "platform/framework/win_app.h"
#include "platform/framework/window.h"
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
  // The old rows are freed with their old width and height, so this must come before the members
  // change. The new rows must not be m_image itself, or the document would keep freed memory. Null
  // rows set both sides to 0.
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
  // The list runs bottom first, so adding at the tail puts the new object on top. Ids come from a
  // counter that removal does not lower: the first object gets 1, and a removed object's number is
  // not given out again.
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
  // The views still receive the pointer here, so the object must stay alive until this call has
  // returned; only then may the caller delete it.
  UpdateAllViews(nullptr, {kHintObjectRemoved, 0, 0}, object);
}

void CImageDoc::SetImageModified() {
  SetModifiedFlag(true);
  if (!GetPathName().empty()) SetPathName(GetPathName(), false);
}

// ---- New documents ----

bool CImageDoc::ServeNewImageRequest() {
  NewImageRequest& r = m_request;
  if (g_NewImageRequest.m_bPaste) {
    // Cleared before the attempt, so that a failed paste does not turn the next new document into
    // a paste too.
    g_NewImageRequest.m_bPaste = 0;
    std::optional<plat::ClipboardImage> clip = plat::GetClipboardImage();
    if (!clip || !Document::OnNewDocument()) return false;
    if (!AllocateImage(clip->width, clip->height)) return false;
    for (int y = 0; y < m_imageHeight; ++y)
      std::memcpy(m_image[y], clip->bgrRows.data() + size_t(y) * m_imageWidth * 3, size_t(m_imageWidth) * 3);
    SetModifiedFlag(true);
    return true;
  }
  if (r.m_bCrop && r.m_pSource) {
    const CImageDoc* source = r.m_pSource;
    // Both edges are inclusive: left 10 and right 19 give 19 - 10 + 1 = 10 pixels. The rectangle
    // is checked before Document::OnNewDocument runs, so a request outside the source is turned
    // down first.
    const int w = r.m_nCropRight - r.m_nCropLeft + 1, h = r.m_nCropBottom - r.m_nCropTop + 1;
    if (!source->m_image || w <= 0 || h <= 0 || r.m_nCropLeft < 0 || r.m_nCropTop < 0 ||
        r.m_nCropRight >= source->m_imageWidth || r.m_nCropBottom >= source->m_imageHeight ||
        !Document::OnNewDocument())
      return false;
    if (!AllocateImage(w, h)) return false;
    for (int y = 0; y < h; ++y)
      std::memcpy(m_image[y], source->m_image[r.m_nCropTop + y] + size_t(r.m_nCropLeft) * 3, size_t(w) * 3);
    SetModifiedFlag(true);
    return true;
  }
  if (r.m_bResize && r.m_pSource) {
    r.m_bResize = 0;
    const CImageDoc* src = r.m_pSource;
    const int w = std::max(1, r.m_nNewWidth), h = std::max(1, r.m_nNewHeight);
    if (!src->m_image || !Document::OnNewDocument()) return false;
    if (!AllocateImage(w, h)) return false;
    for (int i = 0; i < h; ++i) {
      // Picks the source row by proportion, rounding down: going from 100 rows to 40, row 1 reads
      // 1 * 100 / 40 = 2 and row 39 reads 97. The product is formed in 64 bits so that large sides
      // cannot overflow int.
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

bool CImageDoc::OnOpenDocument(const std::string& path, plat::OpenedBy by) {
  // A document that already has its pixels takes only the path and counts as unmodified; the file
  // is not read.
  if (m_image) {
    SetPathName(path);
    SetModifiedFlag(false);
    return true;
  }
  if (!Document::OnOpenDocument(path, by)) return false;
  // A PostScript picture is a program: it runs only for a file the user
  // named, never for one a page or a site led to.
  const plat::PostScriptRead postScript =
      by == plat::OpenedBy::User ? plat::PostScriptRead::Run : plat::PostScriptRead::Refuse;
  RowBuffer rows = nullptr;
  int width = 0, height = 0, fileType = 0, bits = 0;
  if (LoadImageRows(path, &rows, &width, &height, &fileType, &bits, postScript) < 0 || !rows) {
    // The file's name and what is wrong with it, not only that it failed;
    // nothing when the user stopped the reading (Escape) or the program is
    // ending.
    if (const std::string problem = ImageFileProblem(path, postScript); !problem.empty())
      plat::MessageBox("Could not open " + path + ":\n" + problem + ".", AppTitle(),
                       plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return false;
  }
  SetImage(rows, width, height);
  m_fileType = fileType;
  // Only two depths are kept for saving: a 1, 4 or 8 bit file counts as 8, a 16 bit one as 24.
  m_bitsPerPixel = bits <= 8 ? 8 : 24;
  SetModifiedFlag(false);
  return true;
}

// ---- Saving ----

bool CImageDoc::HasVisibleObjects() const {
  for (const CLayer* o : m_layers)
    if (o->m_flags & OBJ_VISIBLE) return true;
  return false;
}

RowBuffer CImageDoc::CopyWithObjectsAffixed() const {
  RowBuffer copy = AllocRowBuffer(m_imageWidth, m_imageHeight, 3);
  if (!copy) return nullptr;
  for (int y = 0; y < m_imageHeight; ++y) std::memcpy(copy[y], m_image[y], size_t(m_imageWidth) * 3);
  const plat::Rect image{0, 0, m_imageWidth, m_imageHeight};
  // The list order is the drawing order, so an upper object covers a lower one. Flatten is given
  // the copy, which keeps the objects out of m_image.
  for (const CLayer* o : m_layers)
    if (o->m_flags & OBJ_VISIBLE) o->Flatten(copy, image);
  return copy;
}

bool CImageDoc::WriteImageTo(const std::string& path, std::string* error, bool withObjects) {
  if (!m_image) {
    *error = "the document has no image";
    return false;
  }
  RowBuffer rows = m_image;
  if (withObjects && !(rows = CopyWithObjectsAffixed())) {
    *error = "there is not enough memory to affix the objects";
    return false;
  }
  bool written = false;
  if (m_fileType == kFileTypeGif) {
    std::vector<uint8_t> bytes = EncodePaletteGif(rows, m_imageWidth, m_imageHeight, m_interlaced != 0);
    if (bytes.empty())
      *error = "there is not enough memory for the GIF image";
    else if (!(written = plat::WriteFileAtomically(path, bytes)))
      *error = std::strerror(errno ? errno : EIO);
  } else if (!(written = WriteImageFile(path, rows, m_imageWidth, m_imageHeight, m_fileType, m_bitsPerPixel))) {
    *error = ImageWriteProblem(errno);
  }
  // Only a copy made here is freed, since without objects rows is m_image itself. This comes after
  // the error text has been built, because freeing memory may change errno.
  if (rows != m_image) FreeRowBuffer(rows, m_imageWidth, m_imageHeight);
  return written;
}

bool CImageDoc::OnSaveDocument(const std::string& path) { return SaveImageFile(path, false); }

bool CImageDoc::SaveImageFile(const std::string& path, bool withObjects) {
  plat::WaitCursor wait;
  std::string error;
  if (!WriteImageTo(path, &error, withObjects)) {
    plat::MessageBox("Could not save " + path + ":\n" + error + ".", AppTitle(), plat::MB_OK | plat::MB_ICONSTOP);
    return false;
  }
  SetModifiedFlag(false);
  return true;
}

bool CImageDoc::DoSave(const std::string& path, bool replace) {
  std::string target = path;
  if (target.empty()) {
    std::string name = GetPathName();
    // A document without a path is offered its title, cut at the first blank or other listed
    // character, plus the type's extension: "Image 1" as a GIF becomes "Image.GIF". When a copy is
    // saved (replace is false), the name stays empty.
    if (name.empty() && replace) {
      name = GetTitle();
      name = name.substr(0, name.find_first_of(" #%;/\\"));
      name += ImageSaveExtension(m_fileType);
    }
    CFileSaveWith256Color dlg(name);
    // GIF holds at most 256 colours in a palette, so the list starts there even when the document
    // says 24 bit, as a new image from OnNewDocument does.
    if (m_bitsPerPixel == 8 || m_fileType == kFileTypeGif) dlg.m_nColors = 0;
    dlg.PresetFilterIndex(m_fileType, m_interlaced != 0);
    // A name of a type the editor does not write is refused, and the dialog
    // comes back with it for another name.
    for (;;) {
      if (dlg.DoModal() != plat::IDOK) return false;
      const std::string chosen = dlg.GetPathName();
      if (chosen.empty()) return false;
      target = dlg.MatchNameAndType(chosen);
      if (!target.empty()) break;
      plat::MessageBox(UnsavableNameMessage(chosen), AppTitle(), plat::MB_OK | plat::MB_ICONEXCLAMATION);
      dlg.m_fileName = chosen;
    }
    dlg.ApplyChoice(&m_fileType, &m_bitsPerPixel, &m_interlaced);
  }
  // Image files cannot hold objects: the user decides whether the file
  // shows them (affixed into a copy of the image; the document keeps them
  // as objects) or holds the image alone.
  bool withObjects = false;
  if (HasVisibleObjects()) {
    const int answer = plat::MessageBox(kUnaffixedObjectsQuestion, AppTitle(), plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION);
    if (answer == plat::IDCANCEL) return false;
    withObjects = answer == plat::IDYES;
  }
  if (!MayWriteOver(target)) return false;
  // A failed write has shown its message; the chosen file is left as it was.
  if (!SaveImageFile(target, withObjects)) return false;
  if (replace) SetPathName(target);
  // Saving a copy leaves the document's path alone, but a copy written over the document's own
  // file has changed that file and is noted as well.
  if (replace || target == GetPathName()) NoteFileOnDisk();
  return true;
}
