// The site frame: the tree view on the left, the detail view above the list
// view on the right, and a title that names the start page; and the context
// menu of the tree and detail views.
#include "platform/framework/menu.h"
#include "site/site_map_doc.h"

namespace {
constexpr unsigned kSiteItemMenu = 270;
}

CSiteSplitterFrame::CSiteSplitterFrame() = default;
CSiteSplitterFrame::~CSiteSplitterFrame() = default;

bool CSiteSplitterFrame::OnCreateClient(plat::CreateContext& c) {
  const int cx = c.initialSize.cx, cy = c.initialSize.cy;
  if (!m_wndSplitter.CreateStatic(this, 1, 2)) return false;
  if (!m_wndSplitter.CreateView(0, 0, c.newView, {cx / 2, cy}, c)) return false;
  if (!m_wndSplitterRight.CreateStatic(this, 2, 1, &m_wndSplitter, 0, 1)) return false;
  auto detail = [] { return std::unique_ptr<plat::View>(new CSiteDetailView); };
  auto list = [] { return std::unique_ptr<plat::View>(new CSiteListView); };
  if (!m_wndSplitterRight.CreateView(0, 0, detail, {cx / 2, cy / 2}, c)) return false;
  if (!m_wndSplitterRight.CreateView(1, 0, list, {cx / 2, cy / 2}, c)) return false;
  // The right column is a splitter, not a view: it gets its half of the
  // width here, or it would start out collapsed.
  m_wndSplitter.SetColumnInfo(1, cx / 2, 0);
  m_wndSplitter.RecalcLayout();
  m_wndSplitter.SetActivePane(0, 0);
  return true;
}

std::string SiteFrameTitle(const std::string& docTitle, int windowNumber, bool modified, const std::string& start) {
  return plat::DocumentWindowTitle(docTitle, windowNumber, modified) + " (" + start + ")";
}

void CSiteSplitterFrame::OnUpdateFrameTitle(bool addToTitle) {
  auto* doc = dynamic_cast<CSiteMapDoc*>(GetActiveDocument());
  if (!addToTitle || !doc) return plat::ChildFrame::OnUpdateFrameTitle(addToTitle);
  SetWindowText(SiteFrameTitle(doc->GetTitle(), m_nWindow, doc->IsModified(), doc->m_strStartPage));
}

CSiteMapView* SiteTreeViewOf(const plat::View& view) {
  if (auto* tree = dynamic_cast<CSiteMapView*>(const_cast<plat::View*>(&view))) return tree;
  auto* frame = dynamic_cast<CSiteSplitterFrame*>(view.GetParentFrame());
  return frame ? dynamic_cast<CSiteMapView*>(frame->m_wndSplitter.GetPane(0, 0)) : nullptr;
}

CSiteListView* SiteListViewOf(const plat::View& view) {
  auto* frame = dynamic_cast<CSiteSplitterFrame*>(view.GetParentFrame());
  return frame ? dynamic_cast<CSiteListView*>(frame->m_wndSplitterRight.GetPane(1, 0)) : nullptr;
}

// The context menu of the site items: its commands act on the selected item,
// whatever item the click was over.
static void ShowSiteItemMenu(plat::View& view, plat::Point point) {
  plat::Menu menu;
  if (!menu.LoadMenu(kSiteItemMenu)) return;
  plat::Menu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  if (auto* frame = dynamic_cast<plat::ChildFrame*>(view.GetParentFrame())) {
    // The clicked view answers for the items' states and runs the choice.
    if (frame->GetActiveView() != &view) frame->SetActiveView(&view);
    frame->UpdatePopupMenuUI(*popup, 0, false);
  }
  popup->TrackPopupMenu(plat::TPM_LEFTALIGN | plat::TPM_RIGHTBUTTON, view.ClientToScreen(point), &view);
}

void CSiteMapView::OnRButtonUp(unsigned, plat::Point point) { ShowSiteItemMenu(*this, point); }
void CSiteDetailView::OnRButtonUp(unsigned, plat::Point point) { ShowSiteItemMenu(*this, point); }
