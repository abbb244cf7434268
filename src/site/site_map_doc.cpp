#include "site/site_map_doc.h"

CSiteMapDoc::CSiteMapDoc() = default;
CSiteMapDoc::~CSiteMapDoc() = default;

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
