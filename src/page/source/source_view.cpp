#include "page/source/source_view.h"

CSourceView::CSourceView() = default;
CSourceView::~CSourceView() = default;

void CSourceView::OnDraw(plat::Dc&) {}
