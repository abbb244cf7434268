#include "imageeditor/image_doc.h"

NewImageRequest g_NewImageRequest;

CImageDoc::CImageDoc() = default;
CImageDoc::~CImageDoc() = default;

CImageView::CImageView() = default;
CImageView::~CImageView() = default;

void CImageView::OnDraw(plat::Dc&) {}
