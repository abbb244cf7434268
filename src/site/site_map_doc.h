#pragma once
// The site tree: its document, its tree, list and detail views and the
// splitter frame around them.

#include "platform/framework/document.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/view.h"
#include "site/site_session.h"

// The document of a site tree: the recorded site (stored in the .pvm file)
// and, while it is open, the state of its crawl.
class CSiteMapDoc : public plat::Document, public SiteSession {
 public:
  CSiteMapDoc();
  // Lets go of a crawl or download under way: they end on their own.
  ~CSiteMapDoc() override;
  bool OnOpenDocument(const std::string& path) override;
  bool OnSaveDocument(const std::string& path) override;
  void OnCloseDocument() override;
};

class CSiteMapView : public plat::View {
 public:
  CSiteMapView();
  ~CSiteMapView() override;
  void OnDraw(plat::Dc& dc) override;
};

class CSiteListView : public plat::View {
 public:
  CSiteListView();
  ~CSiteListView() override;
  void OnDraw(plat::Dc& dc) override;
};

class CSiteDetailView : public plat::View {
 public:
  CSiteDetailView();
  ~CSiteDetailView() override;
  void OnDraw(plat::Dc& dc) override;
};

class CSiteSplitterFrame : public plat::ChildFrame {
 public:
  CSiteSplitterFrame();
  ~CSiteSplitterFrame() override;
};
