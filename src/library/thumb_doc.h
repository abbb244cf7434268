#pragma once
// The thumbnail library: its document, its thumbnail and report views and
// the splitter frame around them. For now they only exist, so that
// libraries can be created, shown and closed.

#include "platform/framework/document.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/view.h"

class CThumbDoc : public plat::Document {
 public:
  CThumbDoc();
  ~CThumbDoc() override;
};

class CThumbView : public plat::ScrollView {
 public:
  CThumbView();
  ~CThumbView() override;
  void OnDraw(plat::Dc& dc) override;
};

class CReportView : public plat::View {
 public:
  CReportView();
  ~CReportView() override;
  void OnDraw(plat::Dc& dc) override;
};

class CSplitterFrame : public plat::ChildFrame {
 public:
  CSplitterFrame();
  ~CSplitterFrame() override;
};
