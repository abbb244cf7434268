#pragma once
// The image document and its view. For now they only exist, so that the
// image templates can open, show and close empty images.

#include "platform/framework/document.h"
#include "platform/framework/view.h"

class CImageDoc : public plat::Document {
 public:
  CImageDoc();
  ~CImageDoc() override;
};

class CImageView : public plat::ScrollView {
 public:
  CImageView();
  ~CImageView() override;
  void OnDraw(plat::Dc& dc) override;
};

// What the next new image document starts from; the new-document step
// reads and clears it.
struct NewImageRequest {
  int m_bPaste = 0;  // 1: take the pixels from the clipboard's bitmap
};
extern NewImageRequest g_NewImageRequest;
