// What the filter dialogs share: integers typed as decimal text, the
// collapsing of a dialog to the part left of and above a marker control, the
// owner-drawn preview with its picture rows, and the services the rest of
// the program lends them.
#pragma once

#include <array>
#include <functional>

#include "imagefiles/row_buffer.h"
#include "imagefilters/filter_target.h"
#include "imagefilters/preview.h"
#include "platform/gdi/geometry.h"
#include "platform/ui/dialog.h"

// Decimal text both ways; on saving, text that is not a number counts as 0
// (leading blanks, a sign and the digits up to the first other character
// are read, as the C library's integer conversion does).
void DdxIntText(plat::DataExchange& dx, int id, int& value);

// Collapsing disables every control whose right edge reaches the marker's
// right edge or whose bottom reaches its bottom, hides the marker and
// resizes the dialog; expanding enables them again.
void CollapseDialog(bool collapse, plat::Dialog& dialog, int markerId, plat::Size collapsed, plat::Size expanded);

// What the filters and their dialogs need of the rest of the program.
struct FilterServices {
  // The sixteen custom colours of every colour chooser, kept in the settings.
  std::function<void(std::array<plat::ColorRef, 16>&)> loadCustomColors;
  std::function<void(const std::array<plat::ColorRef, 16>&)> saveCustomColors;
  // The status bar's progress meter.
  filters::ProgressFn progress;
};
FilterServices& GetFilterServices();

// A modal filter dialog whose owner-drawn preview shows what the filter
// will do to the selected area or the current object.
class CFilterPreviewDlg : public plat::Dialog {
 public:
  CFilterPreviewDlg(int templateId, int previewId);
  ~CFilterPreviewDlg() override;

  // What the preview shows: the view's image, area and object.
  filters::PreviewSource m_View;
  int m_ForObject = 0;
  RowBuffer m_Preview = nullptr;
  int m_PreviewWidth = 0, m_PreviewHeight = 0;
  int m_PreviewDirty = 1;

  // The commands free the picture once the dialog has closed.
  void FreePreview();
  void OnDrawItem(int id, plat::DrawItemStruct& item) override;

 protected:
  // Renders the dialog's preview into m_Preview.
  virtual void RenderPreview() = 0;
  // Marks the preview for rendering and repaints it.
  void UpdatePreview();
  // Paints every row of `rc` from the rows given (one row for a plain colour).
  static void PaintRows(plat::Dc& dc, const plat::Rect& rc, RowBuffer rows, int width, bool oneRow);

 private:
  int previewId_;
};

// Scroll-bar steps of a percentage (0..100): line 1, page 10, the thumb, the ends.
int PercentScrollStep(int position, int code, int thumb);

// Scroll-bar positions both ways.
void DdxScrollPos(plat::DataExchange& dx, int id, int& position);

// What the dialogs' choices mean to the filters. Fill: mode 0 is even; a
// gradient runs horizontally (0), vertically (1) or circularly (2), any other
// direction falling back to even. Transparency: the same, but any other
// direction is circular. Adjust Color: direction 0, 1 or anything else
// (circular); model 0 RGB, 1 HSL, anything else HSC.
filters::Sweep FillSweep(int mode, int direction);
filters::Sweep TransparencySweep(int mode, int direction);
filters::Sweep AdjustSweep(int gradient, int direction);
filters::AdjustModel AdjustModelOf(int model);
// A COLORREF (red in the low byte) as the filters' colour.
inline filters::Rgb RgbOfColorRef(plat::ColorRef c) {
  return {static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF)};
}
// The labels of the two percentage or value columns for a direction.
const char* StartLabel(int direction);
const char* EndLabel(int direction);
