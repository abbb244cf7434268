// The print preview window: pages painted through the view's printing
// steps at the printer's resolution, shrunk to the window.
#include "platform/framework/print_preview.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <map>

#include "platform/framework/command_ids.h"
#include "platform/framework/document.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/print_internal.h"
#include "platform/framework/view.h"
#include "platform/gdi/print.h"
#include "platform/gdi/qt_dc.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/qt_ui.h"

namespace plat {
namespace {

constexpr int kMargin = 16;   // grey around and between the pages
constexpr const char* kSection = "Settings";
constexpr const char* kPagesKey = "PreviewPages";

// The window: Escape and the close box act as the Close button.
class PreviewWindow : public QWidget {
 public:
  explicit PreviewWindow(QWidget* owner) : QWidget(owner, Qt::Window) {}
  std::function<void()> onClose;
  std::function<void()> onResize;   // the pages fit the new size

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    if (onResize) onResize();
  }
  void closeEvent(QCloseEvent* e) override {
    // Ignored so that Qt does not hide the window by itself; onClose leads to PrintPreview::Close,
    // which also ends the view's printing.
    e->ignore();
    if (onClose) onClose();
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Escape && onClose) onClose();
    else QWidget::keyPressEvent(e);
  }
};

class PreviewCanvas : public QWidget {
 public:
  std::function<void(QPainter&)> paint;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    if (paint) paint(painter);
  }
};

}  // namespace

// State behind the preview. info.curPage is the first page shown, and cache holds only images of
// cacheWidth. The canvas, scroll area, label and buttons belong to the window, so their raw
// pointers are valid only while it stands and are dropped together in DropWindow.
struct PrintPreview::Impl {
  explicit Impl(View& v) : view(v) {}
  View& view;
  PrintInfo info;
  std::unique_ptr<Dc> infoDc;   // the printer's caps, for OnBeginPrinting and OnEndPrinting
  Size page;                    // printer pixels
  bool open = false;
  int numPages = 1, zoom = 0;
  QPointer<PreviewWindow> window;
  PreviewCanvas* canvas = nullptr;
  QScrollArea* scroll = nullptr;
  QLabel* pageLabel = nullptr;
  std::map<std::string, QPushButton*> buttons;
  std::map<int, QImage> cache;  // pages painted at cacheWidth
  int cacheWidth = 0;

  // Never below minPage, which SetCurPage needs for its clamp: minPage 1 with maxPage 0 gives 1.
  // With maxPage at 0xFFFF the preview stays on minPage.
  int LastPage() const { return info.maxPage == 0xFFFF ? info.minPage : std::max(info.minPage, info.maxPage); }
  // Zoomed pages are shown singly. Otherwise the pages left set the limit: with numPages 2,
  // curPage 5 and last page 5 the result is 5 - 5 + 1 = 1.
  int Shown() const { return zoom > 0 ? 1 : std::min(numPages, LastPage() - info.curPage + 1); }
  int PageWidth() const;
  std::string PageText() const {
    const int cur = info.curPage, shown = Shown();
    return shown > 1 ? "Pages " + std::to_string(cur) + "-" + std::to_string(cur + shown - 1)
                     : "Page " + std::to_string(cur);
  }
  QImage Render(int pageNo, int width);
  void Build(PrintPreview& owner);
  void Refresh();
  void DropWindow();
  void PaintPages(QPainter& painter);
};

// Whole pages fit the window at zoom 0; zoom 2 is the real size on the
// screen; zoom 1 lies halfway.
int PrintPreview::Impl::PageWidth() const {
  // The viewport's size as if there were no scroll bars, so switching them on or off does not
  // change the fit.
  const QSize area = scroll ? scroll->maximumViewportSize() : QSize(800, 600);
  // Uses numPages, not Shown(), so a last page standing alone keeps the width of the pairs before
  // it and the cache stays valid.
  const int shown = std::max(1, zoom > 0 ? 1 : numPages);
  // In an 800 by 600 area two pages get (800 - 48) / 2 = 376 pixels each by width. A page of 2480
  // by 3508 gets 568 * 2480 / 3508 = 401 by height, so 376 is the fit.
  const int byWidth = (area.width() - kMargin * (shown + 1)) / shown;
  const int byHeight = (area.height() - 2 * kMargin) * page.cx / std::max(1, page.cy);
  const int fit = std::max(16, std::min(byWidth, byHeight));
  const int screenDpi = window ? window->logicalDpiX() : 96;
  // A page 2480 pixels wide at 300 dpi is 2480 * 96 / 300 = 793 pixels on a 96 dpi screen.
  const int real = std::max(16, page.cx * screenDpi / std::max(1, info.dpi));
  return zoom == 0 ? fit : zoom == 1 ? (fit + real) / 2 : real;
}

// Paints one page through the same PrintViewPage as printing, with an image as the target. If the
// job does not start, the result is a blank white page.
QImage PrintPreview::Impl::Render(int pageNo, int width) {
  // The product is taken in 64 bits, as printer pixels times width can grow large.
  const int height = std::max(1, static_cast<int>(int64_t{width} * page.cy / std::max(1, page.cx)));
  QImage image(std::max(1, width), height, QImage::Format_RGB32);
  image.fill(Qt::white);
  auto job = MakePageImageJob(&ProgramPrinter(), &image);
  if (job->StartDoc("preview")) {
    // PrintViewPage takes the page number from info.curPage, which is also the preview's own
    // position, so it is put back afterwards.
    const int saved = info.curPage;
    info.curPage = pageNo;
    PrintViewPage(view, *job, info);
    info.curPage = saved;
    job->EndDoc();
  }
  return image;
}

void PrintPreview::Impl::PaintPages(QPainter& painter) {
  const int width = PageWidth();
  // Images of another width are useless after a zoom or resize. Otherwise they are kept, so
  // stepping back to a page does not run the view's printing code again.
  if (width != cacheWidth) {
    cache.clear();
    cacheWidth = width;
  }
  for (int i = 0; i < Shown(); ++i) {
    const int pageNo = info.curPage + i;
    auto it = cache.find(pageNo);
    if (it == cache.end()) it = cache.emplace(pageNo, Render(pageNo, width)).first;
    // With pages 376 wide the second starts at 16 + 392 = 408. Refresh sizes the canvas by the
    // same sum, so both must change together.
    const QPoint at(kMargin + i * (width + kMargin), kMargin);
    painter.fillRect(QRect(at + QPoint(3, 3), it->second.size()), Qt::black);   // shadow
    painter.drawImage(at, it->second);
  }
}

void PrintPreview::Impl::Build(PrintPreview& owner) {
  window = new PreviewWindow(DialogOwner());
  // DropWindow alone deletes the window.
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  window->setWindowModality(Qt::ApplicationModal);
  window->setWindowTitle("Print Preview");
  // These callbacks refer to the preview and to this Impl, so DropWindow clears them before either
  // can go.
  window->onClose = [&owner] { owner.Close(); };
  window->onResize = [this] { Refresh(); };
  auto* column = new QVBoxLayout(window);
  auto* bar = new QHBoxLayout;
  column->addLayout(bar);
  // The name is also the key under which Refresh finds the button. A key without a button would
  // give Refresh a null pointer.
  auto add = [&](const char* name, const char* text, std::function<void()> fn) {
    auto* b = new QPushButton(text, window);
    b->setObjectName(name);
    QObject::connect(b, &QPushButton::clicked, window, [fn] { fn(); });
    bar->addWidget(b);
    buttons[name] = b;
  };
  add("print", "&Print...", [&owner] { owner.Print(); });
  add("next", "&Next Page", [&owner] { owner.NextPage(); });
  add("prev", "Pre&v Page", [&owner] { owner.PrevPage(); });
  add("numpage", "&Two Page", [&owner] { owner.SetNumPages(owner.GetNumPages() == 1 ? 2 : 1); });
  add("zoomin", "Zoom &In", [&owner] { owner.ZoomIn(); });
  add("zoomout", "Zoom &Out", [&owner] { owner.ZoomOut(); });
  add("close", "&Close", [&owner] { owner.Close(); });
  pageLabel = new QLabel(window);
  pageLabel->setObjectName("page");
  // Room for the longest usual text, so the label need not grow as the page numbers do.
  pageLabel->setMinimumWidth(pageLabel->fontMetrics().horizontalAdvance("Pages 00000-00000"));
  bar->addWidget(pageLabel);
  bar->addStretch();
  scroll = new QScrollArea(window);
  canvas = new PreviewCanvas;
  canvas->paint = [this](QPainter& p) { PaintPages(p); };
  // The scroll area takes ownership of the canvas. It is not told to resize its widget, so the
  // canvas size is left to Refresh.
  scroll->setWidget(canvas);
  scroll->setAlignment(Qt::AlignCenter);
  column->addWidget(scroll, 1);
  window->resize(900, 700);
}

// Brings the window into line with the page, zoom and page count; the setters and each resize end
// here. Without a window it does nothing, and the changed state simply stays.
void PrintPreview::Impl::Refresh() {
  if (!window || !canvas) return;
  const int width = PageWidth();
  const int height = static_cast<int>(int64_t{width} * page.cy / std::max(1, page.cx));
  const int shown = Shown();
  // Whole pages need no scroll bars; zoomed ones scroll.
  const Qt::ScrollBarPolicy bars = zoom == 0 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
  scroll->setHorizontalScrollBarPolicy(bars);
  scroll->setVerticalScrollBarPolicy(bars);
  canvas->resize(kMargin + shown * (width + kMargin), height + 2 * kMargin);
  // The same test as CanNextPage: with pages 3 and 4 shown and 4 the last, 3 + 2 - 1 < 4 fails and
  // the button is off.
  buttons["next"]->setEnabled(info.curPage + shown - 1 < LastPage());
  buttons["prev"]->setEnabled(info.curPage > info.minPage);
  buttons["numpage"]->setText(numPages == 1 ? "&Two Page" : "&One Page");
  // With one page only there is nothing to pair, but if two are already set the button stays on so
  // the user can go back to one.
  buttons["numpage"]->setEnabled(zoom == 0 && (LastPage() > info.minPage || numPages > 1));
  buttons["zoomin"]->setEnabled(zoom < 2);
  buttons["zoomout"]->setEnabled(zoom > 0);
  pageLabel->setText(QString::fromStdString(PageText()));
  canvas->update();
}

// Does nothing when the window is already gone, so the destructor may call it after Close.
void PrintPreview::Impl::DropWindow() {
  if (!window) return;
  // Cleared first: the window lives on until deleteLater takes effect, and events reaching it
  // meanwhile must not call into a closed or destroyed preview.
  window->onClose = nullptr;
  window->onResize = nullptr;
  window->hide();
  // A button of the window may be running this.
  window->deleteLater();
  window = nullptr;
  canvas = nullptr;
  scroll = nullptr;
  pageLabel = nullptr;
  buttons.clear();
  cache.clear();
}

PrintPreview::PrintPreview(View& view) : impl_(std::make_unique<Impl>(view)) {}

PrintPreview::~PrintPreview() { impl_->DropWindow(); }

bool PrintPreview::Open() {
  Impl& d = *impl_;
  d.info = PrintInfo{};
  d.info.preview = true;
  // Asked before anything is built, so a view that declines leaves no window and gets no
  // OnEndPrinting.
  if (!d.view.OnPreparePrinting(d.info)) return false;
  auto caps = MakePrintJob(&ProgramPrinter());
  TakePageGeometry(*caps, d.info);
  d.page = caps->PageSize();
  // Kept until Close, because OnEndPrinting is handed the same context as OnBeginPrinting.
  d.infoDc = caps->MakeInfoDc();
  d.view.OnBeginPrinting(*d.infoDc, d.info);
  // As the framework always did: the settings' choice, else the view's.
  const int saved = UserSettings().GetInt(kSection, kPagesKey, 0);
  // A missing setting reads as 0 and gives way to the view's number; other values are forced to 1
  // or 2, so 5 becomes 2.
  d.numPages = std::clamp(saved != 0 ? saved : d.info.numPreviewPages, 1, 2);
  // Set after OnBeginPrinting, so that a minPage the view settles there counts.
  d.info.curPage = d.info.minPage;
  d.zoom = 0;
  d.open = true;
  d.Build(*this);
  d.window->show();
  d.Refresh();
  return true;
}

bool PrintPreview::IsOpen() const { return impl_->open; }
const PrintInfo& PrintPreview::GetInfo() const { return impl_->info; }
int PrintPreview::GetCurPage() const { return impl_->info.curPage; }
int PrintPreview::GetLastPage() const { return impl_->LastPage(); }
int PrintPreview::GetNumPages() const { return impl_->numPages; }
int PrintPreview::GetZoom() const { return impl_->zoom; }

std::string PrintPreview::GetPageText() const { return impl_->PageText(); }

void PrintPreview::SetNumPages(int pages) {
  impl_->numPages = std::clamp(pages, 1, 2);
  // Two pages are shown only at zoom 0, so choosing a page count leaves the zoom.
  impl_->zoom = 0;
  UserSettings().WriteInt(kSection, kPagesKey, impl_->numPages);
  // Same page, called for the clamp and the refresh.
  SetCurPage(impl_->info.curPage);
}

void PrintPreview::SetCurPage(int page) {
  Impl& d = *impl_;
  d.info.curPage = std::clamp(page, d.info.minPage, d.LastPage());
  d.Refresh();
}

bool PrintPreview::CanNextPage() const { return impl_->info.curPage + impl_->Shown() - 1 < impl_->LastPage(); }
bool PrintPreview::CanPrevPage() const { return impl_->info.curPage > impl_->info.minPage; }

void PrintPreview::NextPage() {
  // Steps by one page even when two are shown: pages 1-2 are followed by 2-3.
  if (CanNextPage()) SetCurPage(impl_->info.curPage + 1);
}

void PrintPreview::PrevPage() {
  if (CanPrevPage()) SetCurPage(impl_->info.curPage - 1);
}

void PrintPreview::ZoomIn() {
  impl_->zoom = std::min(2, impl_->zoom + 1);
  SetCurPage(impl_->info.curPage);
}

void PrintPreview::ZoomOut() {
  impl_->zoom = std::max(0, impl_->zoom - 1);
  SetCurPage(impl_->info.curPage);
}

Bitmap PrintPreview::RenderPage(int page, int width) {
  // Before Open there is no page size or print information to render with. The cache is not used
  // here, and the page number is passed on unclamped.
  if (!impl_->open) return Bitmap();
  return BitmapFromImage(impl_->Render(page, width));
}

void PrintPreview::Print() {
  View& view = impl_->view;
  // The preview's printing ends before the print command begins its own; the view is fetched first
  // so nothing of this object is needed afterwards.
  Close();
  RouteCommandFrom(&view, ID_FILE_PRINT);
}

void PrintPreview::Close() {
  Impl& d = *impl_;
  if (!d.open) return;
  // Cleared before the calls below, so a Close arriving from within them returns at once and
  // OnEndPrinting runs once per Open.
  d.open = false;
  d.DropWindow();
  d.view.OnEndPrinting(*d.infoDc, d.info);
}

}  // namespace plat
