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

CSiteMapView::CSiteMapView() = default;
CSiteMapView::~CSiteMapView() = default;
void CSiteMapView::OnDraw(plat::Dc&) {}

CSiteListView::CSiteListView() = default;
CSiteListView::~CSiteListView() = default;
void CSiteListView::OnDraw(plat::Dc&) {}

CSiteDetailView::CSiteDetailView() = default;
CSiteDetailView::~CSiteDetailView() = default;
void CSiteDetailView::OnDraw(plat::Dc&) {}

CSiteSplitterFrame::CSiteSplitterFrame() = default;
CSiteSplitterFrame::~CSiteSplitterFrame() = default;
