// The printing steps of a view: the print dialog, then the page loop on
// the chosen printer (or PDF file).
#include <algorithm>

#include <QPrinter>

#include "platform/framework/document.h"
#include "platform/framework/print_internal.h"
#include "platform/framework/print_preview.h"
#include "platform/framework/view.h"
#include "platform/framework/win_app.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/print.h"
#include "platform/gdi/qt_dc.h"
#include "platform/ui/message_box.h"
#include "platform/ui/print_dialogs.h"
#include "platform/ui/qt_ui.h"

namespace plat {

bool View::OnPreparePrinting(PrintInfo& info) { return DoPreparePrinting(info); }

// Preview, a PDF file named beforehand and a direct print with a printer
// installed need no dialog; otherwise the print dialog asks.
bool View::DoPreparePrinting(PrintInfo& info) {
  if (info.preview || !info.outputPath.empty()) return true;
  if (info.direct && HasUsablePrinter()) return true;
  PrintRange range;
  range.minPage = info.minPage;
  range.maxPage = info.maxPage;
  if (!DoPrintDialog(range)) return false;
  info.fromPage = range.fromPage;
  info.toPage = range.toPage;
  info.outputPath = range.outputPath;
  return true;
}

void View::OnBeginPrinting(Dc&, PrintInfo&) {}
void View::OnEndPrinting(Dc&, PrintInfo&) {}

void View::OnPrint(Dc& dc, PrintInfo&) { OnDraw(dc); }

void TakePageGeometry(const PrintJob& job, PrintInfo& info) {
  const Size page = job.PageSize();
  info.rectDraw = {0, 0, page.cx, page.cy};
  info.dpi = job.Dpi();
}

bool PrintViewPage(View& view, PrintJob& job, PrintInfo& info) {
  info.continuePrinting = true;
  return job.PrintPage([&](Dc& dc) {
    view.OnPrepareDC(dc, &info);
    if (info.continuePrinting) view.OnPrint(dc, info);
  });
}

bool View::PrintTo(PrintJob& job, PrintInfo& info) {
  TakePageGeometry(job, info);
  auto infoDc = job.MakeInfoDc();
  OnBeginPrinting(*infoDc, info);
  std::string title = GetDocument() ? GetDocument()->GetTitle() : std::string("Untitled");
  bool ok = job.StartDoc(title);
  // The dialog's range, within the pages the view has.
  const int first = std::max(info.minPage, info.fromPage);
  const int last = info.toPage > 0 ? std::min(info.maxPage, info.toPage) : info.maxPage;
  for (info.curPage = first; ok && info.curPage <= last; ++info.curPage) {
    ok = PrintViewPage(*this, job, info);
    if (!info.continuePrinting) break;
    // Without a known page count, one page is printed.
    if (info.maxPage == 0xFFFF) break;
  }
  ok = ok && job.EndDoc();
  if (!ok) job.AbortDoc();
  OnEndPrinting(*infoDc, info);
  return ok;
}

void View::PrintWithInfo(PrintInfo& info) {
  if (!OnPreparePrinting(info)) return;
  // The program's printer, unless the view named a PDF file of its own.
  QPrinter& printer = ProgramPrinter();
  const bool ownFile = !info.outputPath.empty() &&
                       (printer.outputFormat() != QPrinter::PdfFormat ||
                        printer.outputFileName().toStdString() != info.outputPath);
  auto job = ownFile ? PrintJob::ToPdf(info.outputPath, info.dpi) : MakePrintJob(&printer);
  if (!job || !PrintTo(*job, info)) {
    std::string caption = GetApp() ? GetApp()->GetAppName() : std::string();
    std::string where = info.outputPath.empty() ? printer.printerName().toStdString() : info.outputPath;
    MessageBox("Could not print to " + where + ".", caption, MB_OK | MB_ICONEXCLAMATION);
  }
}

void View::OnFilePrint() {
  PrintInfo info;
  PrintWithInfo(info);
}

void View::OnFilePrintDirect() {
  PrintInfo info;
  info.direct = true;
  PrintWithInfo(info);
}

void View::OnFilePrintPreview() {
  if (preview_ && preview_->IsOpen()) preview_->Close();
  preview_ = std::make_unique<PrintPreview>(*this);
  if (!preview_->Open()) preview_.reset();
}

}  // namespace plat
