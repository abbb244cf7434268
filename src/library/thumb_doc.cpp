#include "library/thumb_doc.h"

CThumbDoc::CThumbDoc() = default;
CThumbDoc::~CThumbDoc() = default;

CThumbView::CThumbView() = default;
CThumbView::~CThumbView() = default;
void CThumbView::OnDraw(plat::Dc&) {}

CReportView::CReportView() = default;
CReportView::~CReportView() = default;
void CReportView::OnDraw(plat::Dc&) {}

CSplitterFrame::CSplitterFrame() = default;
CSplitterFrame::~CSplitterFrame() = default;
