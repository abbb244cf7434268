// Edit > Path Translation List: binding a page to a list of local folders
// and their server paths, and rewriting the page's links through it. The
// links are first taken back to local form through the old list, then to
// server form through the new one.
#include <algorithm>
#include <filesystem>


#include "page/commands/ptl_links.h"
#include "page/dialogs/element_dialog.h"
#include "page/dialogs/path_translation_dialog.h"
#include "page/engine/path_translation.h"
#include "page/engine/paths.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/framework/cmd_ui.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/message_box.h"

namespace {

constexpr unsigned ID_EDIT_PTL_FILE = 33158, ID_NEW_PTL_FILE = 33231, ID_SELECT_PTL_FILE = 33232,
                   ID_USE_NO_PTL_FILE = 33233, ID_UPDATE_WITH_PTL_FILE = 33234;
constexpr const char* kPtlFilter = "Path Translation List Files (*.ptl)|*.ptl|All Files (*.*)|*.*||";

// The page's text replaced by `text`; the caret at `caret`.
void ReplacePageText(CQuorinView& view, CQuorinDoc& doc, const std::string& text, int caret) {
  const bool changed = text.size() != static_cast<size_t>(doc.m_nLength) ||
                       std::string_view(doc.m_pText, doc.m_nLength) != text;
  if (changed) {
    doc.ReplaceText(text);
    view.MarkDocumentModified();
  }
  if (caret >= 0) view.m_Page.m_nCaret = caret, view.m_Page.m_nSelEnd = -1;
}

void RunLinkPass(CQuorinView& view, bool toServer) {
  CQuorinDoc* doc = view.GetQuorinDoc();
  if (!doc || !doc->m_pText) return;
  const LinkContext ctx = view.GetLinkContext();
  const LinkConverter convert = [&ctx, toServer](const std::string& link) {
    return toServer ? MakeRelativePath(ctx, link) : MakeAbsolutePath(ctx, link);
  };
  int last = -1;
  const std::string text = TranslateLinks(std::string_view(doc->m_pText, doc->m_nLength), convert, &last);
  ReplacePageText(view, *doc, text, last);
}

// The list file as the page names it: beside or below the page's folder it
// is named relative to it (the only form a page opened again reads back).
std::string PtlNameForPage(const CQuorinDoc& doc, const std::string& path) {
  const std::string folder = PageFolderOf(doc.GetPathName());
  if (doc.GetPathName().empty() || folder.empty()) return path;
  std::error_code ec;
  const auto relative = std::filesystem::path(path).lexically_relative(folder);
  const std::string r = relative.string();
  if (r.empty() || r.rfind("..", 0) == 0) return path;
  return r;
}

// The list file of the page: a name relative to the page's folder is joined to it.
std::string PtlFileOf(const CQuorinDoc& doc) {
  const std::string& name = doc.m_strPtlPath;
  if (name.empty() || name[0] == '/') return name;
  const std::string folder = PageFolderOf(doc.GetPathName());
  return folder.empty() ? std::string() : folder + "/" + name;
}

// The list as the editor left it, bound to the page: the old list takes the
// links back to local form, the new one is written to its file and named in
// the page, and the links go to server form through it.
void ApplyEditedList(CQuorinView& view, CQuorinDoc& doc, const CPathTranslationDlg& dlg) {
  if (!doc.m_strPtlPath.empty()) view.TranslateLinksToLocal();
  const std::string file = dlg.m_strPtlPath;
  doc.m_strPtlPath = PtlNameForPage(doc, file);
  doc.m_strPtlFolder = PageFolderOf(doc.GetPathName());
  doc.m_PtlLocal.clear(), doc.m_PtlServer.clear();
  if (!dlg.m_LocalPaths.empty()) doc.m_PtlLocal = dlg.m_LocalPaths, doc.m_PtlServer = dlg.m_ServerPaths;
  doc.m_PtlServer.resize(doc.m_PtlLocal.size());
  if (!dlg.m_strLocalPath.empty() &&
      std::find(doc.m_PtlLocal.begin(), doc.m_PtlLocal.end(), dlg.m_strLocalPath) == doc.m_PtlLocal.end()) {
    doc.m_PtlLocal.push_back(dlg.m_strLocalPath);
    doc.m_PtlServer.push_back(dlg.m_strServerPath);
  }
  std::string reason;
  if (!WritePathTranslationList(file, doc.m_PtlLocal, doc.m_PtlServer, &reason))
    plat::MessageBox("Unable to save the path translation list " + file + ": " + reason + ".", "ERROR",
                     plat::MB_OK | plat::MB_ICONEXCLAMATION);
  view.WritePtlMetaElement();
  view.TranslateLinksToServer();
  view.UpdateAllViewsFull();
}

// Runs the list editor on `dlg`; false when it was cancelled.
bool RunListEditor(CQuorinView& view, CPathTranslationDlg& dlg) {
  dlg.m_ReferencedFolders = view.m_Layout.m_ReferencedFolders;
  dlg.m_nSortColumn = 0;
  return GetElementDialogRunner().Run(dlg) == plat::IDOK;
}

}  // namespace

void CQuorinView::OnNewPtlFile() {
  CQuorinDoc* doc = GetQuorinDoc();
  if (!doc || m_Browse.m_bBrowseMode) return;
  CPathTranslationDlg dlg;
  if (!RunListEditor(*this, dlg)) return;
  if (dlg.m_strPtlPath.empty()) {
    plat::FileDialog files(false, "PTL", {}, plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT | plat::OFN_PATHMUSTEXIST,
                           kPtlFilter);
    if (files.DoModal() != plat::IDOK || files.GetPathName().empty()) return;
    dlg.m_strPtlPath = files.GetPathName();
  }
  ApplyEditedList(*this, *doc, dlg);
}

void CQuorinView::OnEditPtlFile() {
  CQuorinDoc* doc = GetQuorinDoc();
  if (!doc || m_Browse.m_bBrowseMode || doc->m_strPtlPath.empty()) return;
  CPathTranslationDlg dlg;
  dlg.m_strPtlPath = PtlFileOf(*doc);
  dlg.m_LocalPaths = doc->m_PtlLocal, dlg.m_ServerPaths = doc->m_PtlServer;
  dlg.m_ServerPaths.resize(dlg.m_LocalPaths.size());
  if (!RunListEditor(*this, dlg)) return;
  ApplyEditedList(*this, *doc, dlg);
}

void CQuorinView::MapPtlCommands() {
  MapCommand(ID_NEW_PTL_FILE, &CQuorinView::OnNewPtlFile);
  MapCommand(ID_EDIT_PTL_FILE, &CQuorinView::OnEditPtlFile);
  MapCommand(ID_USE_NO_PTL_FILE, &CQuorinView::OnUseNoPtlFile);
  MapCommand(ID_SELECT_PTL_FILE, &CQuorinView::OnSelectPtlFile);
  MapCommand(ID_UPDATE_WITH_PTL_FILE, &CQuorinView::OnUpdateWithPtlFile);
  for (unsigned id : {ID_USE_NO_PTL_FILE, ID_SELECT_PTL_FILE, ID_UPDATE_WITH_PTL_FILE, ID_EDIT_PTL_FILE,
                      ID_NEW_PTL_FILE})
    MapUpdate(id, &CQuorinView::OnUpdatePtlCommand);
}

void CQuorinView::OnUpdatePtlCommand(plat::CmdUI& ui) {
  CQuorinDoc* doc = GetQuorinDoc();
  const bool hasList = doc && !doc->m_strPtlPath.empty();
  bool enabled = !m_Browse.m_bBrowseMode && doc;
  if (ui.m_nID == ID_EDIT_PTL_FILE || ui.m_nID == ID_UPDATE_WITH_PTL_FILE) enabled = enabled && hasList;
  ui.Enable(enabled);
  if (ui.m_nID == ID_USE_NO_PTL_FILE) ui.SetCheck(doc && !hasList ? 1 : 0);
}

void CQuorinView::TranslateLinksToLocal() { RunLinkPass(*this, false); }

void CQuorinView::TranslateLinksToServer() { RunLinkPass(*this, true); }

void CQuorinView::WritePtlMetaElement() {
  CQuorinDoc* doc = GetQuorinDoc();
  if (!doc || !doc->m_pText) return;
  std::string text(doc->m_pText, doc->m_nLength);
  const int caret = WritePtlBinding(text, doc->m_strPtlPath);
  ReplacePageText(*this, *doc, text, caret);
}

void CQuorinView::OnUseNoPtlFile() {
  CQuorinDoc* doc = GetQuorinDoc();
  if (!doc || m_Browse.m_bBrowseMode) return;
  if (!doc->m_strPtlPath.empty()) TranslateLinksToLocal();
  doc->m_strPtlPath.clear();
  doc->m_PtlLocal.clear();
  doc->m_PtlServer.clear();
  WritePtlMetaElement();
  TranslateLinksToServer();
  UpdateAllViewsFull();
}

void CQuorinView::OnSelectPtlFile() {
  CQuorinDoc* doc = GetQuorinDoc();
  if (!doc || m_Browse.m_bBrowseMode) return;
  plat::FileDialog dlg(true, {}, {}, plat::OFN_HIDEREADONLY | plat::OFN_PATHMUSTEXIST | plat::OFN_FILEMUSTEXIST,
                       kPtlFilter);
  if (dlg.DoModal() != plat::IDOK || dlg.GetPathName().empty()) return;
  if (!doc->m_strPtlPath.empty()) TranslateLinksToLocal();
  const std::string chosen = dlg.GetPathName();
  doc->m_strPtlPath = PtlNameForPage(*doc, chosen);
  doc->m_strPtlFolder = PageFolderOf(doc->GetPathName());
  ReadPathTranslationList(chosen, doc->m_PtlLocal, doc->m_PtlServer);
  WritePtlMetaElement();
  TranslateLinksToServer();
  UpdateAllViewsFull();
}

void CQuorinView::OnUpdateWithPtlFile() {
  CQuorinDoc* doc = GetQuorinDoc();
  if (!doc || m_Browse.m_bBrowseMode || doc->m_strPtlPath.empty()) return;
  TranslateLinksToLocal();
  TranslateLinksToServer();
  UpdateAllViewsFull();
}
