// The print and print setup dialogs over Qt's, on the program's printer.
#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/ui/print_dialogs.h"
#include "platform/ui/qt_ui.h"
#include "platform/ui/responder.h"

namespace plat {
namespace {

// Null until ProgramPrinter first runs, and null again once the application object has been torn
// down.
QPrinter* g_printer = nullptr;

// The changes are made on the shared printer itself, so format, file and resolution stay set after
// the print dialog call returns.
void UsePdfFile(QPrinter& printer, const std::string& path) {
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(path));
  printer.setResolution(kPdfDpi);
}

}  // namespace

QPrinter& ProgramPrinter() {
  if (!g_printer) {
    g_printer = new QPrinter(QPrinter::HighResolution);
    // Without an installed printer Qt falls back to PDF; its pages are
    // painted at a resolution that keeps files and bands reasonable.
    if (g_printer->outputFormat() == QPrinter::PdfFormat) g_printer->setResolution(kPdfDpi);
    // The routine runs when the application object is destroyed, so the printer does not outlive
    // the Qt state it depends on.
    qAddPostRoutine([] {
      delete g_printer;
      g_printer = nullptr;
    });
  }
  return *g_printer;
}

// Asking creates the printer if there is none yet. A printer set to PDF output counts as not
// usable.
bool HasUsablePrinter() { return ProgramPrinter().outputFormat() == QPrinter::NativeFormat; }

bool DoPrintDialog(PrintRange& range) {
  QPrinter& printer = ProgramPrinter();
  Asked asked;
  asked.kind = AskKind::Print;
  asked.caption = "Print";
  asked.minPage = range.minPage;
  asked.maxPage = range.maxPage;
  // Reset before any return, so a cancelled call leaves no old range or path behind. Zero for both
  // pages remains when no page range is chosen.
  range.fromPage = range.toPage = 0;
  range.outputPath.clear();
  if (Responder* r = Responder::Current()) {
    const Responder::Entry* e = r->Next(asked);
    // An answer without a path counts as a cancel, because this route prints to a file.
    if (!e || e->cancel || e->paths.empty()) return false;
    UsePdfFile(printer, e->paths.front());
    range.fromPage = e->fromPage;
    range.toPage = e->toPage;
    range.outputPath = e->paths.front();
    return true;
  }
  if (Responder::RefuseUnanswered(asked)) return false;
  QPrintDialog dialog(&printer, DialogOwner());
  dialog.setWindowTitle("Print");
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                    QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
  dialog.setMinMax(range.minPage, range.maxPage);
  dialog.setPrintRange(QAbstractPrintDialog::AllPages);
  if (ExecModal(dialog) != QDialog::Accepted) return false;
  // Choosing pages 2 to 5 gives fromPage 2 and toPage 5.
  if (printer.printRange() == QPrinter::PageRange) {
    range.fromPage = printer.fromPage();
    range.toPage = printer.toPage();
  }
  // The output format may have changed in the dialog, so it is checked again here and the PDF
  // resolution applied afterwards.
  if (printer.outputFormat() == QPrinter::PdfFormat) {
    range.outputPath = printer.outputFileName().toStdString();
    printer.setResolution(kPdfDpi);
  }
  return true;
}

bool DoPrintSetupDialog() {
  QPrinter& printer = ProgramPrinter();
  Asked asked;
  asked.kind = AskKind::PrintSetup;
  asked.caption = "Print Setup";
  if (Responder* r = Responder::Current()) {
    const Responder::Entry* e = r->Next(asked);
    if (!e || e->cancel) return false;
    // Orientation is the one setting taken from the answer, and it stays on the shared printer for
    // later printing.
    printer.setPageOrientation(e->landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    return true;
  }
  if (Responder::RefuseUnanswered(asked)) return false;
  QPageSetupDialog dialog(&printer, DialogOwner());
  dialog.setWindowTitle("Print Setup");
  return ExecModal(dialog) == QDialog::Accepted;
}

}  // namespace plat
