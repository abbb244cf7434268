// Printing: each page is painted in horizontal bands at the printer's
// resolution through an ordinary Dc, and the bands are handed to the printer.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/gdi/dc.h"

namespace plat {

struct PrintJobData;  // platform-internal

class PrintJob {
 public:
  // A job that writes a PDF file at the given resolution (dots per inch).
  static std::unique_ptr<PrintJob> ToPdf(const std::string& path, int dpi = 300);
  ~PrintJob();

  // The printable area in device pixels and the resolution.
  Size PageSize() const;
  int Dpi() const;
  int BandHeight() const;
  void SetBandHeight(int pixels);  // default 512

  // A context with the printer's caps (IsPrinting, HORZRES, VERTRES,
  // LOGPIXELSY) for laying out before the pages are painted; draws nothing.
  std::unique_ptr<Dc> MakeInfoDc() const;

  bool StartDoc(const std::string& title);
  // Paints one page. `paint` runs once per band with a fresh context whose
  // clip box is the band; it draws the whole page in page pixels and the
  // context keeps what falls inside the band.
  bool PrintPage(const std::function<void(Dc&)>& paint);
  bool EndDoc();
  void AbortDoc();
  int PagesPrinted() const;

  explicit PrintJob(std::unique_ptr<PrintJobData> d);

 private:
  std::unique_ptr<PrintJobData> d_;
};

}  // namespace plat
