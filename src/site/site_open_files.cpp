// Files of the site that are open in the program while a rename or move
// rewrites the site: an open page gets the rewrite its file got (its unsaved
// changes kept), and a document on a moved file follows it to its new name,
// so that a later save neither writes the old links back nor brings the old
// name back.
#include "page/view/quorin_doc.h"
#include "platform/framework/doc_template.h"
#include "platform/framework/win_app.h"
#include "site/site_map_doc.h"
#include "site/site_rewrite.h"
#include "site/site_view_support.h"

namespace {

std::vector<plat::Document*> OpenDocuments() {
  plat::WinApp* app = plat::GetApp();
  return app ? app->GetDocManager().GetDocuments() : std::vector<plat::Document*>{};
}

}  // namespace

void SiteViewBase::RewriteOpenPages(const SiteSession& s) {
  for (plat::Document* doc : OpenDocuments()) {
    auto* page = dynamic_cast<CQuorinDoc*>(doc);
    // The pass rewrote the site's recorded pages, each of its own file.
    if (!page || !page->m_pText || !IsLocalPath(page->GetPathName()) || !s.HasPage(page->GetPathName())) continue;
    std::string text(page->m_pText, static_cast<size_t>(page->m_nLength));
    if (!RewritePageText(s, page->GetPathName(), text)) continue;
    page->ReplaceTextFromOutside(text);
    // The file on disk got this same rewrite: the page accounts for it.
    page->NoteFileOnDisk();
  }
}

void SiteViewBase::FollowMovedFile(const std::string& from, const std::string& to) {
  for (plat::Document* doc : OpenDocuments())
    if (doc->GetPathName() == from) doc->SetPathName(to, false);
}
