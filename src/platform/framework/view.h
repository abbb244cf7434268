// Views show a document inside a frame; ScrollView adds a scrollable
// logical area.
#pragma once

#include <string>

#include "platform/framework/update_hint.h"
#include "platform/framework/window.h"

namespace plat {

class Document;
class Dc;
class PrintJob;

// The state of one print run, shared by the printing steps of a view.
struct PrintInfo {
  int minPage = 1;
  int maxPage = 0xFFFF;     // set by OnBeginPrinting when known
  int curPage = 1;
  Rect rectDraw;            // the printable area of the page, printer pixels
  bool continuePrinting = true;   // OnPrepareDC may clear it to stop early
  std::string outputPath;   // where the pages go (a PDF file)
  int dpi = 300;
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

  // Printing, in the framework's steps. OnPreparePrinting's default asks
  // where to print (DoPreparePrinting: a PDF file, through the Save dialog
  // titled "Print"); OnBeginPrinting gets a measuring context with the
  // printer's caps; OnPrint paints one page (default: OnDraw); the page is
  // painted in bands, so OnPrint runs once per band with the band's clip.
  virtual bool OnPreparePrinting(PrintInfo& info);
  bool DoPreparePrinting(PrintInfo& info);
  virtual void OnBeginPrinting(Dc& dc, PrintInfo& info);
  virtual void OnPrint(Dc& dc, PrintInfo& info);
  virtual void OnEndPrinting(Dc& dc, PrintInfo& info);
  // ID_FILE_PRINT: map it in the view's command map to print.
  void OnFilePrint();
  // The print loop on a given job (OnFilePrint makes a PDF job).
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
  Document* document_ = nullptr;
  FrameWnd* frame_ = nullptr;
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
  // Framework use: the user moved the bars to these positions.
  void OnBarsMoved(int x, int y);
  bool OnMouseWheel(unsigned flags, int delta, Point point) override;
  // Called after the position changed through the bars, the wheel or ScrollToPosition.
  virtual void OnScrolled(Point oldPos);

 protected:
  // One bar: range 0..max, page and line steps, position (no effect without a host).
  void SetScrollBar(bool horizontal, int max, int page, int line, int pos);
  int GetBarPosition(bool horizontal) const;
  void SetScrollPositionRaw(Point pos) { pos_ = pos; }

 private:
  void Clamp();
  Size total_, page_, line_;
  Point pos_;
};

}  // namespace plat
