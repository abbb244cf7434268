// Insert > Image and Inline Movie, the elements bar's New Image, files
// dropped from the desktop, and the conversion of other image files to web
// images before they are inserted.
#include <memory>

#include "imagefiles/open_preview_dialog.h"
#include "imagefiles/toolkit_image.h"
#include "page/commands/images.h"
#include "page/commands/tag_rewrite.h"
#include "page/commands/view_commands.h"
#include "page/commands/web_image.h"
#include "page/dialogs/image_dialogs.h"
#include "page/engine/paths.h"
#include "page/view/page_images.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/framework/cmd_ui.h"
#include "platform/ui/message_box.h"

namespace {

constexpr unsigned ID_INSERT_IMAGE = 33810, ID_BAR_NEW_IMAGE = 32810, ID_INSERT_INLINE_MOVIE = 33105;

constexpr const char* kImageFilter = "GIF Files (*.gif)|*.gif|JPEG Files(*.jpg)|*.jpg|All Files (*.*)|*.*||";
constexpr const char* kMovieFilter = "AVI Files (*.avi)|*.avi|All Files (*.*)|*.*||";
// Entries 1 and 2 write GIF, 3 and 4 JPEG.
constexpr const char* kWebImageFilter =
    "GIF Files (*.gif)|*.gif|Interlaced GIF Files (*.gif)|*.gif|JPEG Files(*.jpg)|*.jpg|All Files (*.*)|*.*||";
constexpr unsigned kFileFlags = plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT;

// An image about to be inserted: its link text and its size.
struct ImageToInsert {
  std::string link;
  int width = 0, height = 0;
};

// The image's size from the document's cache, else loaded (the program's
// GIF reader first, then the toolkit) and entered there under its link
// text, where the layout looks it up. "Illegal file" when neither reads it.
bool MeasureImage(CQuorinView& view, const std::string& path, ImageToInsert& image) {
  image.link = MakeFileLinkText(view.GetLinkContext(), path);
  CQuorinDoc* doc = view.GetQuorinDoc();
  std::shared_ptr<ImageCacheEntry> entry;
  if (doc) {
    auto it = doc->DocImageCache.find(image.link);
    if (it != doc->DocImageCache.end()) entry = it->second;
  }
  if (!entry) {
    entry = LoadImageEntry(path);
    if (entry && doc) doc->DocImageCache[image.link] = entry;
  }
  if (!entry || entry->m_nWidth <= 0) {
    plat::MessageBox("Illegal file", plat::ApplicationTitle(), plat::MB_OK);
    return false;
  }
  image.width = entry->m_nWidth, image.height = entry->m_nHeight;
  return true;
}

// The dialog of a new image, preset; true when the image goes in.
bool RunNewImageDialog(const CommandContext& ctx, const ImageToInsert& image, ImageTagValues& values) {
  CImagePropertiesDlg dlg;
  dlg.m_strFileName = image.link;
  dlg.m_strWidth = std::to_string(image.width);
  dlg.m_strHeight = std::to_string(image.height);
  dlg.m_strWidthWas = PixelsWasLabel(image.width);
  dlg.m_strHeightWas = PixelsWasLabel(image.height);
  dlg.m_nAlignment = 2;
  dlg.m_pView = ctx.link.get();
  if (!RunInsertDialog(dlg)) return false;
  values.file = dlg.m_strFileName;
  values.width = dlg.m_strWidth, values.height = dlg.m_strHeight;
  values.hspace = dlg.m_strHSpace, values.vspace = dlg.m_strVSpace;
  values.alt = dlg.m_strAltText, values.mapName = dlg.m_strMapName, values.border = dlg.m_strBorder;
  values.align = dlg.m_nAlignment;
  return true;
}

// Steps shared by both image inserts after the file is known: the web-image
// offer, the size and the dialog. False when the insert ends here.
bool PrepareImageInsert(CQuorinView& view, const CommandContext& ctx, std::string path, ImageTagValues& values) {
  if (IsOfferedWebConversion(path)) {
    g_LastDialogResult = plat::MessageBox("Resave as web image filetype?", "This is not a valid Web image file type",
                                          plat::MB_YESNO);
    if (g_LastDialogResult == plat::IDYES &&
        view.ConvertToWebImage(path) == CQuorinView::WebImageResult::kFailed)
      return false;
  }
  ImageToInsert image;
  return MeasureImage(view, path, image) && RunNewImageDialog(ctx, image, values);
}

}  // namespace

void CQuorinView::OnInsertImage() {
  if (IsEditingLocked()) return;
  const CommandContext ctx = CommandContextOf(*this);
  if (!AskToSaveUntitledPage(ctx.link.get())) return;
  CFileOpenWithPreviewDlg files(true, {}, {}, kFileFlags, kImageFilter);
  files.SetTemplate(IDD_OPEN_PREVIEW);
  if (files.DoModal() != plat::IDOK) return;
  ImageTagValues values;
  if (!PrepareImageInsert(*this, ctx, files.GetPathName(), values)) return;
  const std::string tag = BuildImageTag(values, true);
  Transact(ctx, [&] {
    ctx.page().m_nSelEnd = -1;
    return ::InsertText(ctx.edit, tag, ctx.page().m_nCaret);
  });
}

void CQuorinView::InsertImageFile(const std::string& path, plat::Point point) {
  if (IsEditingLocked() || path.empty()) return;
  const CommandContext ctx = CommandContextOf(*this);
  if (!AskToSaveUntitledPage(ctx.link.get())) return;
  plat::Point at = point;
  ClientToDoc(at);
  ImageTagValues values;
  if (!PrepareImageInsert(*this, ctx, path, values)) return;
  const std::string tag = BuildImageTag(values, false);
  Transact(ctx, [&] {
    const int caret = m_Page.m_nCaret;
    HitTestText(m_Page, at.x, at.y, 0);
    // A point beside every line (the page's top margin) keeps the caret.
    if (m_Page.m_nCaret < 0) m_Page.m_nCaret = caret;
    m_Page.m_nSelEnd = -1;
    return ::InsertText(ctx.edit, tag, m_Page.m_nCaret);
  });
}

CQuorinView::WebImageResult CQuorinView::ConvertToWebImage(std::string& path) {
  RowBuffer rows = nullptr;
  int width = 0, height = 0, fileType = 0, bits = 0;
  // A file that cannot be read is left to the insert, which says "Illegal file".
  if (LoadImageRows(path, &rows, &width, &height, &fileType, &bits) < 0 || !rows) return WebImageResult::kUnchanged;
  struct Rows {
    RowBuffer rows;
    int width, height;
    ~Rows() { FreeRowBuffer(rows, width, height); }
  } owned{rows, width, height};
  plat::FileDialog files(false, {}, {}, kFileFlags, kWebImageFilter);
  if (files.DoModal() != plat::IDOK) return WebImageResult::kUnchanged;
  const std::string target = files.GetPathName();
  const WebImageFormat format = files.m_filterIndex >= 3 ? WebImageFormat::kJpeg : WebImageFormat::kGif;
  std::string reason;
  if (!WriteWebImage(target, rows, width, height, format, reason)) {
    plat::MessageBox("The web image could not be written to " + target + ": " + reason + ".", "ERROR",
                     plat::MB_OK | plat::MB_ICONSTOP);
    return WebImageResult::kFailed;
  }
  // A picture cached under the same name earlier is not the new file's.
  if (CQuorinDoc* doc = GetQuorinDoc()) doc->DocImageCache.erase(MakeFileLinkText(GetLinkContext(), target));
  path = target;
  return WebImageResult::kConverted;
}

void CQuorinView::OnInsertInlineMovie() {
  if (IsEditingLocked()) return;
  const CommandContext ctx = CommandContextOf(*this);
  if (!AskToSaveUntitledPage(ctx.link.get())) return;
  plat::FileDialog movies(true, {}, {}, kFileFlags, kMovieFilter);
  if (movies.DoModal() != plat::IDOK) return;
  const std::string movie = MakeFileLinkText(GetLinkContext(), movies.GetPathName());
  std::string still;
  if (plat::MessageBox("Do you want to select an image to display in browsers which do not display inline images?",
                       plat::ApplicationTitle(), plat::MB_YESNO) == plat::IDYES) {
    plat::FileDialog images(true, {}, {}, kFileFlags, kImageFilter);
    if (images.DoModal() == plat::IDOK) still = MakeFileLinkText(GetLinkContext(), images.GetPathName());
  }
  const std::string tag = BuildInlineMovieTag(movie, still);
  Transact(ctx, [&] {
    PageRecord& page = ctx.page();
    page.m_nSelEnd = -1;
    const int start = page.m_nCaret;
    if (!::InsertText(ctx.edit, tag, page.m_nCaret)) return false;
    page.m_nCaret = start;
    return true;
  });
}

void CQuorinView::MapImageCommands() {
  for (unsigned id : {ID_INSERT_IMAGE, ID_BAR_NEW_IMAGE})
    AddEntry(id, id, [this](unsigned) {
      OnInsertImage();
      return true;
    });
  AddEntry(ID_INSERT_INLINE_MOVIE, ID_INSERT_INLINE_MOVIE, [this](unsigned) {
    OnInsertInlineMovie();
    return true;
  });
  for (unsigned id : {ID_BAR_NEW_IMAGE, ID_INSERT_INLINE_MOVIE})
    AddUpdate(id, id, [this](plat::CmdUI& ui) {
      if (!DisabledForPageState(*this, ui)) ui.Enable(true);
    });
  m_Mouse.m_DropFileHandler = [this](const std::string& path, plat::Point point) { InsertImageFile(path, point); };
  MapImagePropertyCommands();
}
