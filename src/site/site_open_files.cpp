// Files of the site that are open in the program while a rename or move
// rewrites the site: a document on a moved file follows it to its new name,
// and an open page gets the rewrite its file got (its unsaved changes
// kept), so that a later save neither writes the old links back nor brings
// the old name back. Documents are matched to the site's files by the file
// itself (device and number), not by the spelling of a path: a site reached
// through a link names its files otherwise than the page opened by its own
// path.
#include <map>
#include <utility>

#include "page/view/quorin_doc.h"
#include "platform/files/file_identity.h"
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

using FileKey = std::pair<unsigned long long, unsigned long long>;  // device, number

FileKey KeyOf(const plat::FileStamp& stamp) { return {stamp.device, stamp.inode}; }

}  // namespace

void SiteViewBase::RewriteOpenPages(const SiteSession& s) {
  std::vector<CQuorinDoc*> pages;
  for (plat::Document* doc : OpenDocuments())
    if (auto* page = dynamic_cast<CQuorinDoc*>(doc); page && page->m_pText && IsLocalPath(page->GetPathName()))
      pages.push_back(page);
  if (pages.empty()) return;
  // The pass rewrote the site's recorded pages, each where its file now is.
  std::map<FileKey, std::string> siteFiles;
  for (const auto& [key, index] : s.m_mapPageLinks) {
    if (!IsLocalPath(key)) continue;
    const plat::FileStamp file = plat::StampOfFile(MovedPath(s, key));
    if (file.exists) siteFiles.try_emplace(KeyOf(file), key);
  }
  for (CQuorinDoc* page : pages) {
    const plat::FileStamp file = plat::StampOfFile(page->GetPathName());
    auto found = file.exists ? siteFiles.find(KeyOf(file)) : siteFiles.end();
    if (found == siteFiles.end()) continue;
    const std::string& key = found->second;
    std::string text(page->m_pText, static_cast<size_t>(page->m_nLength));
    if (RewritePageText(s, key, text)) page->ReplaceTextFromOutside(text);
    // What the pass wrote is the page's own doing; a change another program
    // made before it is still asked about at the next save.
    auto written = s.m_mapRewrittenFiles.find(key);
    if (written != s.m_mapRewrittenFiles.end()) page->NoteOwnWrite(written->second.before, written->second.after);
  }
}

void SiteViewBase::FollowMovedFile(const SiteMovedFile& moved) {
  for (plat::Document* doc : OpenDocuments()) {
    // The document read this very file (under whatever name), or names it
    // as the site does; a document on another name of the file (a hard
    // link) that still leads to it stays.
    if (!doc->NotedFile().SameFile(moved.file) && doc->GetPathName() != moved.from) continue;
    if (!plat::StampOfFile(doc->GetPathName()).SameFile(moved.file)) doc->FollowMovedFile(moved.to);
  }
}
