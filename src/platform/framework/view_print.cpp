// The printing steps of a view: where to print, then the page loop.
#include <algorithm>

#include "platform/framework/document.h"
#include "platform/framework/view.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/print.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/message_box.h"
#include "platform/framework/win_app.h"

namespace plat {

bool View::OnPreparePrinting(PrintInfo& info) { return DoPreparePrinting(info); }

// No printer model here: pages go to a PDF file the user names.
bool View::DoPreparePrinting(PrintInfo& info) {
  if (!info.outputPath.empty()) return true;
  std::string name = GetDocument() ? GetDocument()->GetTitle() : std::string();
  if (auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  FileDialog dlg(false, "pdf", name.empty() ? std::string("output.pdf") : name + ".pdf",
                 OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "PDF Files (*.pdf)|*.pdf||");
  dlg.m_title = "Print";
  if (dlg.DoModal() != IDOK || dlg.GetPathName().empty()) return false;
  info.outputPath = dlg.GetPathName();
  return true;
}

void View::OnBeginPrinting(Dc&, PrintInfo&) {}
void View::OnEndPrinting(Dc&, PrintInfo&) {}

void View::OnPrint(Dc& dc, PrintInfo&) { OnDraw(dc); }

bool View::PrintTo(PrintJob& job, PrintInfo& info) {
  Size page = job.PageSize();
  info.rectDraw = {0, 0, page.cx, page.cy};
  info.dpi = job.Dpi();
  auto infoDc = job.MakeInfoDc();
  OnBeginPrinting(*infoDc, info);
  std::string title = GetDocument() ? GetDocument()->GetTitle() : std::string("Untitled");
  bool ok = job.StartDoc(title);
  for (info.curPage = info.minPage; ok && info.curPage <= info.maxPage; ++info.curPage) {
    info.continuePrinting = true;
    ok = job.PrintPage([&](Dc& dc) {
      OnPrepareDC(dc, &info);
      if (info.continuePrinting) OnPrint(dc, info);
    });
    if (!info.continuePrinting) break;
    // Without a known page count, one page is printed.
    if (info.maxPage == 0xFFFF) break;
  }
  ok = ok && job.EndDoc();
  if (!ok) job.AbortDoc();
  OnEndPrinting(*infoDc, info);
  return ok;
}

void View::OnFilePrint() {
  PrintInfo info;
  if (!OnPreparePrinting(info)) return;
  auto job = PrintJob::ToPdf(info.outputPath, info.dpi);
  if (!job || !PrintTo(*job, info)) {
    std::string caption = GetApp() ? GetApp()->GetAppName() : std::string();
    MessageBox("Could not print to " + info.outputPath + ".", caption, MB_OK | MB_ICONEXCLAMATION);
  }
}

}  // namespace plat
