/*
 * Runs print jobs by painting each page in horizontal strips and copying every strip to an open
 * QPainter. StartDoc opens that painter on the printer or on a preview picture, PrintPage may then
 * be called repeatedly, and EndDoc or AbortDoc closes it. The painter pointer doubles as the
 * "document open" flag, so PrintPage and EndDoc fail without it. Layout and band contexts answer
 * capability queries through one shared function, so both see the same page.
 */
#include "platform/gdi/print.h"

#include <algorithm>

#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include "platform/gdi/image_dc.h"
#include "platform/gdi/qt_dc.h"

namespace plat {

// `printer` is the one the code uses throughout; `owned` is filled only for PDF jobs, and
// otherwise the caller keeps the printer alive. `painter` is declared after `owned`, so it is
// destroyed before the printer it paints on.
struct PrintJobData {
  std::unique_ptr<QPrinter> owned;
  QPrinter* printer = nullptr;
  QImage* pageImage = nullptr;   // preview: pages go here, scaled, not to the printer
  std::unique_ptr<QPainter> painter;
  int bandHeight = 512;
  int pages = 0;
};

namespace {

// Caps every printer context reports, for layout and for painting.
int PrinterCaps(int index, Size page, int dpi, const QPrinter& printer) {
  switch (index) {
    case BITSPIXEL: return 24;
    case PLANES: return 1;
    case LOGPIXELSX:
    case LOGPIXELSY: return dpi;
    case HORZRES: return page.cx;
    case VERTRES: return page.cy;
    // Whole millimetres, rounded down, at 25.4 mm to the inch: 2480 pixels at 300 dpi give 629920
    // / 3000 = 209.
    case HORZSIZE: return page.cx * 254 / (dpi * 10);
    case VERTSIZE: return page.cy * 254 / (dpi * 10);
    // The physical values describe the whole sheet and the offset of the printable area on it,
    // while HORZRES and VERTRES cover the printable area alone.
    case PHYSICALWIDTH: return printer.paperRect(QPrinter::DevicePixel).toRect().width();
    case PHYSICALHEIGHT: return printer.paperRect(QPrinter::DevicePixel).toRect().height();
    case PHYSICALOFFSETX: return printer.pageRect(QPrinter::DevicePixel).toRect().left();
    case PHYSICALOFFSETY: return printer.pageRect(QPrinter::DevicePixel).toRect().top();
    case NUMCOLORS: return -1;
    case RASTERCAPS: return RC_STRETCHBLT | RC_STRETCHDIB;
    default: return 0;
  }
}

class PrinterInfoDc : public Dc {
 public:
  PrinterInfoDc(Size page, int dpi, const QPrinter* printer) : page_(page), dpi_(dpi), printer_(printer) {}
  Size GetSurfaceSize() const override { return page_; }
  bool IsPrinting() const override { return true; }
  int GetDeviceCaps(int index) const override { return PrinterCaps(index, page_, dpi_, *printer_); }

 private:
  Size page_;
  int dpi_;
  const QPrinter* printer_;
};

class PrinterBandDc : public ImageDc {
 public:
  PrinterBandDc(QImage* band, int top, Size page, int dpi, const QPrinter* printer)
      : ImageDc(band), page_(page), dpi_(dpi), printer_(printer) {
    // The band image holds only its own rows, so page row `top` must land on image row 0. The clip
    // stays in page pixels: the second band of 512 rows is clipped to rows 512 up to 1024.
    SetBand({0, top}, page);
    state_.clipped = true;
    state_.clip = {0, top, page.cx, top + band->height()};
  }
  bool IsPrinting() const override { return true; }
  int GetDeviceCaps(int index) const override { return PrinterCaps(index, page_, dpi_, *printer_); }

 private:
  Size page_;
  int dpi_;
  const QPrinter* printer_;
};

}  // namespace

PrintJob::PrintJob(std::unique_ptr<PrintJobData> d) : d_(std::move(d)) {}
PrintJob::~PrintJob() {
  // A painter still open here means the document was never ended, so the job is aborted rather
  // than completed.
  if (d_->painter) AbortDoc();
}

std::unique_ptr<PrintJob> PrintJob::ToPdf(const std::string& path, int dpi) {
  auto d = std::make_unique<PrintJobData>();
  d->owned = std::make_unique<QPrinter>(QPrinter::HighResolution);
  d->owned->setOutputFormat(QPrinter::PdfFormat);
  d->owned->setOutputFileName(QString::fromStdString(path));
  d->owned->setResolution(dpi);
  d->printer = d->owned.get();
  return std::make_unique<PrintJob>(std::move(d));
}

std::unique_ptr<PrintJob> MakePrintJob(QPrinter* printer) {
  auto d = std::make_unique<PrintJobData>();
  d->printer = printer;
  return std::make_unique<PrintJob>(std::move(d));
}

std::unique_ptr<PrintJob> MakePageImageJob(QPrinter* printer, QImage* page) {
  auto d = std::make_unique<PrintJobData>();
  d->printer = printer;
  d->pageImage = page;
  return std::make_unique<PrintJob>(std::move(d));
}

Size PrintJob::PageSize() const {
  QRect r = d_->printer->pageRect(QPrinter::DevicePixel).toRect();
  return {r.width(), r.height()};
}
int PrintJob::Dpi() const { return d_->printer->resolution(); }
int PrintJob::BandHeight() const { return d_->bandHeight; }
// At least 1, because PrintPage advances by this height and a step of zero would never reach the
// page's end.
void PrintJob::SetBandHeight(int pixels) { d_->bandHeight = std::max(1, pixels); }
int PrintJob::PagesPrinted() const { return d_->pages; }

std::unique_ptr<Dc> PrintJob::MakeInfoDc() const {
  return std::make_unique<PrinterInfoDc>(PageSize(), Dpi(), d_->printer);
}

bool PrintJob::StartDoc(const std::string& title) {
  d_->painter = std::make_unique<QPainter>();
  if (d_->pageImage) {
    if (d_->pageImage->isNull() || !d_->painter->begin(d_->pageImage)) {
      d_->painter.reset();
      return false;
    }
    // The page, painted at the printer's resolution, shrinks to the picture.
    const Size page = PageSize();
    d_->painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // From here on the painter takes page pixels: a page 2400 wide on a picture 600 wide is scaled
    // by 0.25. The lower bound of 1 avoids dividing by zero for an empty page.
    d_->painter->scale(double(d_->pageImage->width()) / std::max(1, page.cx),
                       double(d_->pageImage->height()) / std::max(1, page.cy));
    d_->pages = 0;
    return true;
  }
  d_->printer->setDocName(QString::fromStdString(title));
  if (!d_->painter->begin(d_->printer)) {
    d_->painter.reset();
    return false;
  }
  d_->pages = 0;
  return true;
}

bool PrintJob::PrintPage(const std::function<void(Dc&)>& paint) {
  if (!d_->painter) return false;
  Size page = PageSize();
  // Beginning the painter already supplies the first sheet, so a new one is requested only from
  // the second page on.
  if (d_->pageImage) d_->painter->fillRect(QRect(0, 0, page.cx, page.cy), Qt::white);   // one page at a time
  else if (d_->pages > 0 && !d_->printer->newPage()) return false;
  for (int top = 0; top < page.cy; top += d_->bandHeight) {
    // The last band is cut to what remains: a page 1200 high in bands of 512 gives heights of 512,
    // 512 and 176.
    QImage band(page.cx, std::min(d_->bandHeight, page.cy - top), QImage::Format_RGB32);
    band.fill(Qt::white);
    {
      // The inner scope destroys the context, and any text painter it kept open on the band,
      // before the band is drawn to the page.
      PrinterBandDc dc(&band, top, page, Dpi(), d_->printer);
      paint(dc);
    }
    d_->painter->drawImage(QPoint(0, top), band);
  }
  ++d_->pages;
  return true;
}

bool PrintJob::EndDoc() {
  if (!d_->painter) return false;
  bool ok = d_->painter->end();
  d_->painter.reset();
  return ok;
}

void PrintJob::AbortDoc() {
  if (!d_->painter) return;
  // Aborting comes before ending the painter, since ending first would complete the document. A
  // preview never began painting on the printer, so there is nothing to abort there.
  if (!d_->pageImage) d_->printer->abort();
  d_->painter->end();
  d_->painter.reset();
}

}  // namespace plat
