// File menu commands of the page view: Save, Save As (a browsed page is
// saved as a copy under a name asked for), Save Image As, FTP to Server.
#include <cerrno>
#include <cstring>
#include <vector>

#include "imagefiles/dib_image.h"
#include "imagefiles/toolkit_image.h"
#include "page/commands/template_file.h"
#include "page/commands/view_commands.h"
#include "page/dialogs/template_dialogs.h"
#include "page/engine/ascii_text.h"
#include "page/engine/tag_scanner.h"
#include "page/view/page_images.h"
#include "page/view/page_view_timer.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/files/whole_file.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/command_ids.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/message_box.h"

namespace {

constexpr unsigned ID_FILE_SAVE_IMAGE_AS = 33164, ID_FTP_TO_SERVER = 33245, ID_SAVE_FILE_AS_TEMPLATE = 33235;

void ReportFailure(const std::string& text) { plat::MessageBox(text, "ERROR", plat::MB_OK | plat::MB_ICONEXCLAMATION); }

// A browse view that shows a page of its own saves that page as a copy: the
// document keeps its path and its modified state, so that the next Save
// still goes to the document's own file.
void SaveBrowsedCopy(CQuorinView& view) {
  plat::FileDialog dlg(false, "htm", {}, plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT,
                       "HTML Files (*.htm;*.html)|*.htm;*.html|All Files (*.*)|*.*||");
  if (dlg.DoModal() != plat::IDOK || dlg.GetPathName().empty()) return;
  const std::string path = dlg.GetPathName();
  const std::string_view text(view.m_Browse.m_OwnText.get(), static_cast<size_t>(view.m_Browse.m_nOwnTextLength));
  if (!plat::WriteFileAtomically(path, text))
    ReportFailure("Unable to save the file " + path + ": " + std::strerror(errno ? errno : EIO) + ".");
}

bool ShowsOwnPage(const CQuorinView& view) { return view.m_Browse.m_bBrowseMode && view.m_Page.m_pOwnText; }

// Converted text and RTF files and new frame pages are saved as HTML pages:
// the file dialog offers the page type, and the document keeps its own kind.
template <typename Save>
void SaveAsPage(CQuorinDoc& doc, Save save) {
  const PageDocKind kind = doc.GetPageKind();
  auto& pageTemplate = GetPageViewServices().pageTemplate;
  plat::DocTemplate* page = pageTemplate ? pageTemplate() : nullptr;
  const bool swap = page && (kind == PageDocKind::kText || kind == PageDocKind::kRtf || kind == PageDocKind::kFramePage);
  plat::DocTemplate* own = doc.GetDocTemplate();
  if (swap) doc.SetDocTemplate(page, kind);
  save();
  if (swap) doc.SetDocTemplate(own, kind);
}

// The rows of a cached picture, top row first, as 3-byte blue, green, red.
std::vector<std::vector<uint8_t>> RgbRows(const CDibImage& image) {
  std::vector<std::vector<uint8_t>> rows(image.GetHeight(), std::vector<uint8_t>(image.GetWidth() * 3));
  for (int y = 0; y < image.GetHeight(); ++y) image.GetRgbRow(y, rows[y].data());
  return rows;
}

}  // namespace

void CQuorinView::MapFileCommands() {
  MapCommand(plat::ID_FILE_SAVE, &CQuorinView::OnFileSave);
  MapCommand(plat::ID_FILE_SAVE_AS, &CQuorinView::OnFileSaveAs);
  MapCommand(ID_FILE_SAVE_IMAGE_AS, &CQuorinView::OnFileSaveImageAs);
  MapUpdate(ID_FILE_SAVE_IMAGE_AS, &CQuorinView::OnUpdateFileSaveImageAs);
  MapCommand(ID_FTP_TO_SERVER, &CQuorinView::OnFtpToServer);
  MapUpdate(ID_FTP_TO_SERVER, &CQuorinView::OnUpdateFtpToServer);
  MapCommand(ID_SAVE_FILE_AS_TEMPLATE, &CQuorinView::OnSaveFileAsTemplate);
}

// The document's text as it stands in the editor, saved or not, behind a
// preview and four lines of description; the page itself is not changed.
void CQuorinView::OnSaveFileAsTemplate() {
  CQuorinDoc* doc = GetQuorinDoc();
  if (!doc) return;
  plat::FileDialog files(false, {}, {}, plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT,
                         "Template Files (*.tem)|*.tem|All Files (*.*)|*.*||");
  // Only a .tem file is opened as a template: a name with dots of its own gets it too.
  files.m_bAddTypeExtension = true;
  if (files.DoModal() != plat::IDOK || files.GetPathName().empty()) return;
  const std::string path = files.GetPathName();
  CCreateTemplateDlg dlg;
  dlg.m_strFileName = path;
  if (dlg.DoModal() != plat::IDOK) return;
  const std::string file =
      BuildTemplateFile(MakeTemplatePreview(dlg.m_strThumbnail),
                        {dlg.m_strDescription1, dlg.m_strDescription2, dlg.m_strDescription3, dlg.m_strDescription4},
                        doc->m_pText ? std::string_view(doc->m_pText, doc->m_nLength) : std::string_view());
  if (!plat::WriteFileAtomically(path, std::string_view(file)))
    ReportFailure("Unable to save the template " + path + ": " + std::strerror(errno ? errno : EIO) + ".");
}

void CQuorinView::OnFileSaveAs() {
  CQuorinDoc* doc = GetQuorinDoc();
  if (!doc) return;
  if (ShowsOwnPage(*this)) return SaveBrowsedCopy(*this);
  SaveAsPage(*doc, [doc] { doc->SaveAs(); });
}

void CQuorinView::OnFileSave() {
  CQuorinDoc* doc = GetQuorinDoc();
  if (!doc) return;
  if (ShowsOwnPage(*this)) return SaveBrowsedCopy(*this);
  SaveAsPage(*doc, [doc] { doc->DoFileSave(); });
}

void CQuorinView::OnUpdateFileSaveImageAs(plat::CmdUI& ui) {
  int length = 0;
  const char* text = ViewText(&length);
  const int caret = m_Page.m_nCaret;
  ui.Enable(text && caret >= 0 && caret < length &&
            StartsWithNoCase(std::string_view(text + caret, length - caret), "<img "));
}

// Only a page that has a file can be sent.
void CQuorinView::OnUpdateFtpToServer(plat::CmdUI& ui) {
  CQuorinDoc* doc = GetQuorinDoc();
  ui.Enable(doc && !doc->GetPathName().empty() && GetPageViewServices().ftpToServer);
}

void CQuorinView::OnFtpToServer() {
  CQuorinDoc* doc = GetQuorinDoc();
  if (!doc || doc->GetPathName().empty()) return;
  if (auto& send = GetPageViewServices().ftpToServer) send(doc->GetPathName());
}

void CQuorinView::OnFileSaveImageAs() {
  int length = 0;
  const char* text = ViewText(&length);
  const int caret = m_Page.m_nCaret;
  CQuorinDoc* doc = GetQuorinDoc();
  if (!doc || !text || caret < 0 || caret >= length ||
      !StartsWithNoCase(std::string_view(text + caret, length - caret), "<img "))
    return plat::Beep();
  std::string name, attrs, key;
  ScanTagAt(text, length, caret, name, attrs);
  if (!FindListValue(attrs, "dynsrc", key) && !FindListValue(attrs, "src", key)) return plat::Beep();
  std::shared_ptr<ImageCacheEntry> entry;
  if (auto found = doc->DocImageCache.find(key); found != doc->DocImageCache.end()) entry = found->second;
  if (auto found = m_Browse.BrowseImageCache.find(key); !entry && found != m_Browse.BrowseImageCache.end())
    entry = found->second;
  if (!entry || !entry->m_pImage) return plat::Beep();

  plat::FileDialog dlg(false, {}, {}, plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT,
                       "GIF Files (*.gif)|*.gif|Interlaced GIF Files (*.gif)|*.gif|JPEG Files(*.jpg)|*.jpg|"
                       "All Files (*.*)|*.*||");
  if (dlg.DoModal() != plat::IDOK || dlg.GetPathName().empty()) return;
  const std::string path = dlg.GetPathName();
  if (dlg.m_filterIndex <= 2) {
    // The cached GIF goes out as it is, with its own colours, transparency and interlace.
    if (!entry->m_bGif)
      return ReportFailure("Unable to save the image " + path + ": the picture is not a GIF image.");
    errno = 0;
    if (!entry->m_pImage->Save(path)) ReportFailure("Unable to save the image " + path + ": " + ImageWriteProblem(errno) + ".");
    return;
  }
  CDibImage& image = *entry->m_pImage;
  const auto rows = RgbRows(image);
  std::vector<const unsigned char*> table;
  for (const auto& row : rows) table.push_back(row.data());
  errno = 0;
  if (table.empty() || !WriteImageFile(path, table.data(), image.GetWidth(), image.GetHeight(), kFileTypeJpeg, 24))
    ReportFailure("Unable to save the image " + path + ": " + ImageWriteProblem(errno) + ".");
}
