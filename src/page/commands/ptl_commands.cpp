// Edit > Path Translation List: binding a page to a list of local folders
// and their server paths, and rewriting the page's links through it. The
// links are first taken back to local form through the old list, then to
// server form through the new one.
#include <filesystem>

#include "page/commands/ptl_links.h"
#include "page/engine/path_translation.h"
#include "page/engine/paths.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/framework/cmd_ui.h"
#include "platform/ui/common_dialogs.h"

namespace {

constexpr unsigned ID_EDIT_PTL_FILE = 33158, ID_NEW_PTL_FILE = 33231, ID_SELECT_PTL_FILE = 33232,
                   ID_USE_NO_PTL_FILE = 33233, ID_UPDATE_WITH_PTL_FILE = 33234;
constexpr const char* kPtlFilter = "Path Translation List Files (*.ptl)|*.ptl|All Files (*.*)|*.*||";

// The page's text replaced by `text`; the caret at `caret`.
void ReplacePageText(CQuorinView& view, CQuorinDoc& doc, const std::string& text, int caret) {
  const bool changed = text.size() != static_cast<size_t>(doc.m_nLength) ||
                       std::string_view(doc.m_pText, doc.m_nLength) != text;
  if (changed) {
    doc.SetText(text, static_cast<int>((text.size() / 1024 + 1) * 1024));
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

}  // namespace

void CQuorinView::MapPtlCommands() {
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
  bool enabled = !m_bBrowseMode && doc;
  if (ui.m_nID == ID_EDIT_PTL_FILE || ui.m_nID == ID_UPDATE_WITH_PTL_FILE) enabled = enabled && hasList;
  // The list editor of New and Edit is not in this program yet.
  if (ui.m_nID == ID_EDIT_PTL_FILE || ui.m_nID == ID_NEW_PTL_FILE) enabled = false;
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
  if (!doc || m_bBrowseMode) return;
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
  if (!doc || m_bBrowseMode) return;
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
  if (!doc || m_bBrowseMode || doc->m_strPtlPath.empty()) return;
  TranslateLinksToLocal();
  TranslateLinksToServer();
  UpdateAllViewsFull();
}
