// Views show a document inside a frame; ScrollView adds a scrollable
// logical area.
#pragma once

#include <memory>
#include <string>

#include "platform/framework/update_hint.h"
#include "platform/framework/window.h"

namespace plat {

class Document;
class Dc;
class PrintJob;
class PrintPreview;

// The state of one print run (or preview), shared by the printing steps of a view.
struct PrintInfo {
  int minPage = 1;
  int maxPage = 0xFFFF;     // set by OnPreparePrinting or OnBeginPrinting when known
  int curPage = 1;          // the page OnPrepareDC and OnPrint paint
  int fromPage = 0;         // the pages chosen in the print dialog (0: from the
  int toPage = 0;           // first page / to the last page)
  Rect rectDraw;            // the printable area of the page, printer pixels
  bool continuePrinting = true;   // OnPrepareDC may clear it to stop early
  bool preview = false;     // painting for print preview (no print dialog)
  bool direct = false;      // printing without the print dialog when a printer is installed
  int numPreviewPages = 1;  // pages the preview shows at first when the settings say nothing
  std::string outputPath;   // a PDF file the pages go to (set beforehand: no print dialog)
  int dpi = 300;            // the printer's resolution
};

class View : public Window {
 public:
  View();
  ~View() override;

  Document* GetDocument() const { return document_; }
  void SetDocument(Document* doc) { document_ = doc; }  // the framework does this (Document::AddView)

  // Called once when the view is first shown; default calls OnUpdate(null, {}, null).
  virtual void OnInitialUpdate();
  // Default invalidates the whole view.
  virtual void OnUpdate(View* sender, const UpdateHint& hint, void* hintObject);
  // The frame's active view changed (activate: this view became active).
  virtual void OnActivateView(bool activate, View* activateView, View* deactiveView);
  // Before OnDraw: ScrollView moves the viewport origin by the scroll
  // position (not while printing). `info` is given while printing.
  virtual void OnPrepareDC(Dc& dc, PrintInfo* info = nullptr);

  // Printing, in the framework's steps. OnPreparePrinting's default is
  // DoPreparePrinting: the print dialog (printer, page range, copies, print
  // to a PDF file), none for preview or a direct print. OnBeginPrinting gets
  // a measuring context with the printer's caps; OnPrint paints one page
  // (default: OnDraw); the page is painted in bands at the printer's
  // resolution, so OnPrepareDC and OnPrint run once per band with its clip.
  // OnEndPrinting closes the run. Print preview runs the same steps.
  virtual bool OnPreparePrinting(PrintInfo& info);
  bool DoPreparePrinting(PrintInfo& info);
  virtual void OnBeginPrinting(Dc& dc, PrintInfo& info);
  virtual void OnPrint(Dc& dc, PrintInfo& info);
  virtual void OnEndPrinting(Dc& dc, PrintInfo& info);
  // Command handlers to map in the view's command map: ID_FILE_PRINT,
  // ID_FILE_PRINT_DIRECT (the installed printer without asking, else the
  // dialog) and ID_FILE_PRINT_PREVIEW (the preview window).
  void OnFilePrint();
  void OnFilePrintDirect();
  void OnFilePrintPreview();
  // The preview window this view opened last (null: none); tests drive it.
  PrintPreview* GetPrintPreview() const { return preview_.get(); }
  // The print loop on a given job: OnBeginPrinting, the chosen pages,
  // OnEndPrinting.
  bool PrintTo(PrintJob& job, PrintInfo& info);
  void OnPaint(Dc& dc, const Rect& clip) override;
  // Makes this view its frame's active view.
  int OnMouseActivate() override;

  // The view first, then its document.
  bool OnCmdMsg(unsigned id, CmdPhase phase, CmdUI* ui) override;
  bool OnNotifyMsg(unsigned ctrlId, int code) override;
  FrameWnd* GetParentFrame() const override;
  void SetParentFrame(FrameWnd* frame) { frame_ = frame; }  // framework use

 private:
  void PrintWithInfo(PrintInfo& info);
  Document* document_ = nullptr;
  FrameWnd* frame_ = nullptr;
  std::unique_ptr<PrintPreview> preview_;
};

class ScrollView : public View {
 public:
  // Sets the logical size with the page (click in the bar) and line (arrow)
  // steps; a zero page is a tenth of the total, a zero line a tenth of the page.
  void SetScrollSizes(Size total, Size page = {}, Size line = {});
  Size GetTotalSize() const { return total_; }
  Size GetPageSize() const { return page_; }
  Size GetLineSize() const { return line_; }
  Point GetScrollPosition() const { return pos_; }
  // Clamped to 0..(total - client size).
  void ScrollToPosition(Point pos);
  // Logical position of the visible area's corner in device terms
  // (device = logical - scroll position).
  Point DeviceToLogical(Point p) const { return {p.x + pos_.x, p.y + pos_.y}; }
  Point LogicalToDevice(Point p) const { return {p.x - pos_.x, p.y - pos_.y}; }

  void OnPrepareDC(Dc& dc, PrintInfo* info = nullptr) override;
  void OnSize(unsigned type, int cx, int cy) override;
  // Scrolls by `delta` (clamped); false when nothing moves. The scroll bars,
  // the wheel and ScrollToPosition come through here.
  virtual bool OnScrollBy(Size delta, bool doScroll = true);
  // Sets the bars from the sizes and the position (override to scale them).
  virtual void UpdateScrollBars();
  // The client size with no scroll bar shown, and the room the bars take
  // (cx: the vertical bar's width, cy: the horizontal bar's height; none
  // without a host).
  Size GetFullClientSize() const;
  Size GetScrollBarExtents() const;
  // Which bars show, and the client size they leave.
  struct Bars {
    bool horizontal = false, vertical = false;
    bool operator==(const Bars&) const = default;
  };
  Bars GetShownBars() const { return shown_; }
  Size ClientSizeBeside(Bars bars) const;
  // Bars shown even while nothing scrolls: a view laid out beside a bar keeps
  // it, so that its width stays the one it was laid out at.
  void KeepScrollBarsShown(Bars bars) { kept_ = bars; }
  Bars KeptBars() const { return kept_; }
  // Framework use: the user moved the bars to these positions.
  void OnBarsMoved(int x, int y);
  bool OnMouseWheel(unsigned flags, int delta, Point point) override;
  // Called after the position changed through the bars, the wheel or ScrollToPosition.
  virtual void OnScrolled(Point oldPos);
  // Whether a scroll may move the pixels shown and paint only what they
  // uncover: true for a view that draws all of it at its scrolled place
  // (default: the whole view is painted again).
  virtual bool ScrollsPixels() const { return false; }

 protected:
  // One bar: range 0..max, page and line steps, position, shown or not (no
  // effect without a host).
  void SetScrollBar(bool horizontal, int max, int page, int line, int pos, bool show);
  // The bars a total needs beside the bars in `kept`: a bar that shows
  // narrows the room for the other.
  Bars BarsFor(Size total, Bars kept) const;
  int GetBarPosition(bool horizontal) const;
  void SetScrollPositionRaw(Point pos) { pos_ = pos; }

 private:
  void Clamp();
  Size total_, page_, line_;
  Point pos_;
  Bars shown_, kept_;
};

}  // namespace plat
