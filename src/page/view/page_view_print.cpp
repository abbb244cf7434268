// Printing: the page is laid out again at the printer's page width, with
// fonts scaled by the printer's resolution, and painted page by page; the
// framework paints each page in bands at the printer's resolution.
#include <algorithm>

#include "page/view/quorin_view.h"
#include "platform/framework/command_ids.h"

void CQuorinView::OnBeginPrinting(plat::Dc& dc, plat::PrintInfo& info) {
  PageRecord& page = m_Page;
  page.m_pBgImage = nullptr, page.m_pBgRows = nullptr, page.m_nBgWidth = page.m_nBgHeight = 0;
  m_Paint.m_BgTile = {};
  page.m_nGoalX = -1;
  m_Paint.m_bPrinting = 1;
  m_nPrintPages = 1;
  int length = 0;
  const char* text = ViewText(&length);
  const int vertres = std::max(1, dc.GetDeviceCaps(plat::VERTRES));
  if (text && length > 0) {
    ReleaseLayoutObjects(page, &dc);
    plat::Rect pageRect{0, 0, dc.GetDeviceCaps(plat::HORZRES), vertres};
    LayoutUntilStable(text, length, pageRect, dc, page);
    // A page whose height is an exact multiple of the page gets an empty last page.
    m_nPageHeight = pageRect.Height();
    m_nPrintPages = m_nPageHeight / vertres + 1;
  }
  info.minPage = 1;
  info.maxPage = m_nPrintPages;
}

void CQuorinView::OnPrint(plat::Dc& dc, plat::PrintInfo& info) {
  PageRecord& page = m_Page;
  const plat::Rect drawRect = info.rectDraw;
  int length = 0;
  const char* text = ViewText(&length);
  dc.SetViewportOrg(0, 0);
  dc.SetBkMode(plat::TRANSPARENT);
  const int offset = (info.curPage - 1) * drawRect.Height();
  page.m_ptScrollOrigin[0] = 0;
  page.m_ptScrollOrigin[1] = offset;
  page.m_rcClient[0] = drawRect.left, page.m_rcClient[1] = drawRect.top;
  page.m_rcClient[2] = drawRect.right, page.m_rcClient[3] = drawRect.bottom;
  if (!text || length <= 0) return;
  plat::Rect clip{drawRect.left, drawRect.top + offset, drawRect.right, drawRect.bottom + offset};
  plat::Rect pageRect{0, 0, drawRect.Width(), drawRect.Height()};
  FormatPage(text, length, pageRect, clip, dc, page, 1);
}

void CQuorinView::OnEndPrinting(plat::Dc&, plat::PrintInfo&) {
  m_Paint.m_bPrinting = 0;
  OnUpdate(nullptr, {}, nullptr);
}

void CQuorinView::MapPrintCommands() {
  // Print asks for the printer and pages, Print Direct uses the installed
  // printer, Print Preview shows the pages in the preview window.
  MapCommand(plat::ID_FILE_PRINT, &CQuorinView::OnFilePrint);
  MapCommand(plat::ID_FILE_PRINT_DIRECT, &CQuorinView::OnFilePrintDirect);
  MapCommand(plat::ID_FILE_PRINT_PREVIEW, &CQuorinView::OnFilePrintPreview);
}
