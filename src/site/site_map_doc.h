#pragma once
// The site tree: its document, its tree, list and detail views and the
// splitter frame around them. For now they only exist, so that site trees
// can be created, shown and closed.

#include "platform/framework/document.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/view.h"

class CSiteMapDoc : public plat::Document {
 public:
  CSiteMapDoc();
  ~CSiteMapDoc() override;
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
