#pragma once
// The print dialog and the print setup dialog. They work on the program's
// printer, which keeps the user's choices (printer, paper, orientation) from
// one print to the next. Under a scripted responder they are answered from
// its script; "print to a PDF file" is one of the choices.
#include <string>

namespace plat {

// Pages as the print dialog offers and returns them.
struct PrintRange {
  int minPage = 1;
  int maxPage = 0xFFFF;        // 0xFFFF: not known before printing
  int fromPage = 0;            // after OK: the chosen pages (0, 0: all)
  int toPage = 0;
  std::string outputPath;      // after OK: the PDF file, when printing to one
};

// Printer, page range, copies and "print to file". False on Cancel.
bool DoPrintDialog(PrintRange& range);
// Paper, orientation and printer for the next print. False on Cancel.
bool DoPrintSetupDialog();
// True when the program's printer can print without asking (a printer is
// installed, or a PDF file was chosen).
bool HasUsablePrinter();

// PDF output is painted at this resolution (dots per inch).
constexpr int kPdfDpi = 300;

}  // namespace plat
