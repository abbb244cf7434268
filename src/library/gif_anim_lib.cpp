#include "library/gif_anim_lib.h"

CGifAnimLib::CGifAnimLib() = default;
CGifAnimLib::~CGifAnimLib() = default;

CGifListView::CGifListView() = default;
CGifListView::~CGifListView() = default;
void CGifListView::OnDraw(plat::Dc&) {}

CAnimView::CAnimView() = default;
CAnimView::~CAnimView() = default;
void CAnimView::OnDraw(plat::Dc&) {}

CAnimSplitterFrame::CAnimSplitterFrame() = default;
CAnimSplitterFrame::~CAnimSplitterFrame() = default;
