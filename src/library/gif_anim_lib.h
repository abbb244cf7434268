#pragma once
// The GIF animation: its document, frame list and animation views and the
// splitter frame around them. For now they only exist, so that animations
// can be created, shown and closed.

#include "platform/framework/document.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/view.h"

class CGifAnimLib : public plat::Document {
 public:
  CGifAnimLib();
  ~CGifAnimLib() override;
};

class CGifListView : public plat::ScrollView {
 public:
  CGifListView();
  ~CGifListView() override;
  void OnDraw(plat::Dc& dc) override;
};

class CAnimView : public plat::View {
 public:
  CAnimView();
  ~CAnimView() override;
  void OnDraw(plat::Dc& dc) override;
};

class CAnimSplitterFrame : public plat::ChildFrame {
 public:
  CAnimSplitterFrame();
  ~CAnimSplitterFrame() override;
};
