// The report view of a library (one row per item with its description,
// size, type, path and file size; descriptions edited in place) and the
// library window that shows it below the thumbnail view.
#include <algorithm>

#include "library/library_commands.h"
#include "library/thumb_doc.h"

std::string AbbreviatePath(const std::string& path) {
  const size_t first = path.find('/');
  const size_t last = path.rfind('/');
  if (first == std::string::npos || first == last) return path;
  const size_t second = path.find('/', first + 1);
  // Only a run of two folders or more becomes "-": one folder is shown as it is.
  if (second == std::string::npos || second == last || path.find('/', second + 1) == last) return path;
  return path.substr(0, second + 1) + "-" + path.substr(last);
}

namespace {

enum ReportColumn { kDescription, kWidth, kHeight, kType, kFileName, kFileSize };
// The fixed columns take 235 pixels; the description and the file name
// share the rest.
constexpr int kFixedColumns = 235;

void FillRow(plat::ListCtrl& list, const CThumbDoc& doc, int i) {
  list.InsertItem(i, doc.m_Descriptions[i], 0);
  list.SetItemText(i, kWidth, doc.m_WidthTexts[i]);
  list.SetItemText(i, kHeight, doc.m_HeightTexts[i]);
  list.SetItemText(i, kType, doc.m_TypeNames[i]);
  list.SetItemText(i, kFileName, AbbreviatePath(doc.m_Paths[i]));
  // The shortened path can read the same for files of different folders.
  list.SetItemTip(i, kFileName, doc.m_Paths[i]);
  list.SetItemText(i, kFileSize, doc.m_SizeTexts[i]);
}

}  // namespace

// The selection lives in the document; the rows only show it, from the
// first fill on (a library opened with items selected shows them selected
// here as in the thumbnails).
void CReportView::FillRows() {
  CThumbDoc* doc = GetDocument();
  plat::ListCtrl& list = GetListCtrl();
  if (!doc) return;
  m_bFilling = true;
  list.DeleteAllItems();
  for (int i = 0; i < doc->Count(); ++i) FillRow(list, *doc, i);
  for (int i = 0; i < doc->Count(); ++i) {
    const unsigned bits = plat::LVIS_SELECTED | plat::LVIS_FOCUSED;
    list.SetItemState(i, doc->m_Selected[i] ? bits : 0, bits);
  }
  m_bFilling = false;
}

CReportView::CReportView() {
  // New Item goes by the thumbnail pane; Add Multiple Items by this view.
  MapLibraryCommands(*this, LibraryViewHooks{[this] { return ThumbPaneWidth(*this); },
                                             [this] { return GetClientRect().right; },
                                             [this] { return ThumbPaneWidth(*this); }, true},
                     [this](unsigned id, std::function<void()> run, std::function<void(plat::CmdUI&)> update) {
                       if (run) AddEntry(id, id, [run](unsigned) { run(); return true; });
                       if (update) AddUpdate(id, id, std::move(update));
                     });
}

CReportView::~CReportView() = default;

void CReportView::OnDraw(plat::Dc&) {}

void CReportView::SetColumnWidths(int clientWidth) {
  plat::ListCtrl& list = GetListCtrl();
  if (list.GetColumnCount() < 6) return;
  const int a = std::max(50, (clientWidth - kFixedColumns) / 2);
  list.SetColumnWidth(kDescription, a * 2 + kFixedColumns < clientWidth ? clientWidth - a - kFixedColumns : a);
  list.SetColumnWidth(kWidth, 50);
  list.SetColumnWidth(kHeight, 50);
  list.SetColumnWidth(kType, 75);
  list.SetColumnWidth(kFileName, a);
  list.SetColumnWidth(kFileSize, 60);
}

void CReportView::OnInitialUpdate() {
  plat::ListView::OnInitialUpdate();
  plat::ListCtrl& list = GetListCtrl();
  if (!m_LargeImages) {
    m_LargeImages = std::make_unique<plat::ImageList>(64, 64);
    m_LargeImages->AddBitmapStrip(":/res/bitmaps/255.png", plat::RGB(255, 255, 255));
    m_SmallImages = std::make_unique<plat::ImageList>(16, 16);
    m_SmallImages->AddBitmapStrip(":/res/bitmaps/256.png", plat::RGB(255, 255, 255));
    list.SetImageList(m_LargeImages.get(), plat::LVSIL_NORMAL);
    list.SetImageList(m_SmallImages.get(), plat::LVSIL_SMALL);
  }
  list.SetEditLabels(true);
  if (list.GetColumnCount() == 0) {
    const char* headings[] = {"Description", "Width", "Height", "Type", "File Name", "File Size"};
    for (int c = 0; c < 6; ++c) list.InsertColumn(c, headings[c], plat::LVCFMT_LEFT, 50);
  }
  SetColumnWidths(GetClientRect().right);
  FillRows();
}

void CReportView::OnUpdate(plat::View*, const plat::UpdateHint&, void*) {
  if (GetListCtrl().GetColumnCount() > 0) FillRows();
}

void CReportView::OnSize(unsigned type, int cx, int cy) {
  plat::ListView::OnSize(type, cx, cy);
  SetColumnWidths(cx);
}

std::vector<int> CReportView::SelectedRows() const {
  std::vector<int> rows;
  const plat::ListCtrl& list = GetListCtrl();
  for (int i = list.GetNextItem(-1, plat::LVNI_SELECTED); i >= 0; i = list.GetNextItem(i, plat::LVNI_SELECTED))
    rows.push_back(i);
  return rows;
}

void CReportView::OnListNotify(plat::ListNotify& notify) {
  if (notify.code == plat::NM_RCLICK) {
    ShowLibraryMenu(*this, ClientToScreen(notify.point));
    return;
  }
  CThumbDoc* doc = GetDocument();
  if (!doc || m_bFilling || !doc->Valid(notify.item)) return;
  if (notify.code == plat::LVN_ENDLABELEDIT) {
    if (notify.cancelled) return;
    GetListCtrl().SetItemText(notify.item, kDescription, notify.text);
    // The undo copy is taken here too: Undo then gives the old text back
    // instead of undoing whatever change came before the edit.
    if (doc->m_Descriptions[notify.item] != notify.text) doc->SaveUndoState();
    doc->SetDescription(notify.item, notify.text);
    return;
  }
  if (notify.code == plat::LVN_ITEMCHANGED && notify.oldState != notify.newState) {
    const bool selected = (notify.newState & plat::LVIS_SELECTED) != 0;
    if (selected == (doc->m_Selected[notify.item] != 0)) return;
    doc->m_Selected[notify.item] = selected ? plat::LVIS_SELECTED : 0;
    doc->UpdateAllViews(this);
  }
}

CSplitterFrame::CSplitterFrame() { MarkUnsavedChangesInTitle(); }
CSplitterFrame::~CSplitterFrame() = default;

bool CSplitterFrame::OnCreateClient(plat::CreateContext& c) {
  const int cx = c.initialSize.cx, cy = c.initialSize.cy;
  if (!m_wndSplitter.CreateStatic(this, 2, 1)) return false;
  if (!m_wndSplitter.CreateView(0, 0, c.newView, {cx, cy * 2 / 3}, c)) return false;
  auto report = [] { return std::unique_ptr<plat::View>(new CReportView); };
  if (!m_wndSplitter.CreateView(1, 0, report, {cx, cy / 3}, c)) return false;
  m_wndSplitter.SetActivePane(0, 0);
  return true;
}
