// Print preview: a window showing a view's pages as they will print, one or
// two at a time, with Print..., Next Page, Prev Page, One/Two Page, Zoom In,
// Zoom Out and Close. The pages go through the view's printing steps
// (OnPreparePrinting, OnBeginPrinting, OnPrepareDC + OnPrint per page,
// OnEndPrinting on close), painted in bands at the printer's resolution
// and shrunk to the window.
//
// The number of pages shown is kept in the user settings, section
// "Settings", key "PreviewPages" (1 or 2).
#pragma once

#include <memory>

#include "platform/gdi/dc.h"

namespace plat {

class View;
struct PrintInfo;

class PrintPreview {
 public:
  explicit PrintPreview(View& view);
  // Takes the window away without calling the view (it may be going).
  ~PrintPreview();
  PrintPreview(const PrintPreview&) = delete;
  PrintPreview& operator=(const PrintPreview&) = delete;

  // Prepares the view's printing and shows the window (application-modal,
  // without a loop of its own); false when the view declined to print.
  bool Open();
  bool IsOpen() const;
  const PrintInfo& GetInfo() const;

  int GetCurPage() const;           // the first page shown
  int GetLastPage() const;          // the view's last page
  int GetNumPages() const;          // pages shown side by side: 1 or 2
  void SetNumPages(int pages);      // One Page / Two Page; kept in the settings
  void SetCurPage(int page);        // clamped to the pages there are
  bool CanNextPage() const;
  bool CanPrevPage() const;
  void NextPage();
  void PrevPage();
  // 0: whole pages in the window; 1: between; 2: the page at its real size
  // on the screen (one page shown). Zoom In steps up, Zoom Out down.
  int GetZoom() const;
  void ZoomIn();
  void ZoomOut();
  // The text of the page pane: "Page 3" or "Pages 3-4".
  std::string GetPageText() const;

  // Page `page` as the preview paints it, `width` pixels wide and as high
  // as the paper's shape makes it.
  Bitmap RenderPage(int page, int width);

  // Print...: closes the preview and prints the view (ID_FILE_PRINT).
  void Print();
  // Close: ends the view's printing (OnEndPrinting) and removes the window.
  void Close();

  struct Impl;
  Impl* impl() const { return impl_.get(); }   // platform code and tests

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
