#include "site/site_map_doc.h"

CSiteMapDoc::CSiteMapDoc() = default;
CSiteMapDoc::~CSiteMapDoc() { Abandon(); }

bool CSiteMapDoc::OnOpenDocument(const std::string& path) {
  Abandon();
  SiteTree loaded;
  if (!LoadSiteTreeFile(path, loaded)) return false;
  static_cast<SiteTree&>(*this) = std::move(loaded);
  m_strSelectedPage = m_strStartPage;
  SetModifiedFlag(false);
  return true;
}

bool CSiteMapDoc::OnSaveDocument(const std::string& path) {
  if (!SaveSiteTreeFile(path, *this)) return false;
  SetModifiedFlag(false);
  return true;
}

void CSiteMapDoc::OnCloseDocument() {
  // Closing stops the crawl; the worker writes only into its own record.
  Abandon();
  plat::Document::OnCloseDocument();
}

