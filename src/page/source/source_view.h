#pragma once
// The HTML source view: the text of a page document beside its page view.
// For now it only exists, so that the source template can be opened.

#include "platform/framework/view.h"

class CSourceView : public plat::ScrollView {
 public:
  CSourceView();
  ~CSourceView() override;
  void OnDraw(plat::Dc& dc) override;
};
