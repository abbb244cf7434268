/*
 * Supplies the filter dialogs with their data transfer, scroll steps, preview painting and the
 * translation of radio choices into filter settings. A preview request passes through two steps:
 * UpdatePreview sets m_PreviewDirty and invalidates the control, and the paint that follows
 * reaches OnDrawItem, which calls the derived RenderPreview and copies the rows to the screen. The
 * picture buffer is created by the first paint and kept until FreePreview.
 */
#include "imagefilters/dialog_support.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "imagefiles/bitmap_info.h"

void DdxIntText(plat::DataExchange& dx, int id, int& value) {
  plat::Dialog& d = dx.dialog();
  if (!dx.m_bSaveAndValidate) {
    d.SetDlgItemText(id, std::to_string(value));
    return;
  }
  const std::string text = d.GetDlgItemText(id);
  errno = 0;
  const long v = std::strtol(text.c_str(), nullptr, 10);
  // Keeps the conversion to int in range where long is wider: 3000000000 becomes 2147483647.
  value = static_cast<int>(std::clamp<long>(v, INT_MIN, INT_MAX));
}

void CollapseDialog(bool collapse, plat::Dialog& dialog, int markerId, plat::Size collapsed, plat::Size expanded) {
  const plat::Rect marker = dialog.GetDlgItemRect(markerId);
  for (int id : dialog.ControlIds()) {
    const plat::Rect r = dialog.GetDlgItemRect(id);
    // The marker passes this test itself. Disabling matters because a control beyond the collapsed
    // edge could otherwise still take the keyboard focus.
    if (r.right >= marker.right || r.bottom >= marker.bottom) dialog.EnableWindow(id, !collapse);
  }
  if (collapse) {
    dialog.SetDialogSize(collapsed);
    dialog.ShowWindow(markerId, false);
  } else {
    dialog.SetDialogSize(expanded);
  }
}

FilterServices& GetFilterServices() {
  // Built on the first call and shared from then on. Its functions are empty until the program
  // sets them, and calling an empty std::function throws, so test before calling.
  static FilterServices services;
  return services;
}

int PercentScrollStep(int position, int code, int thumb) {
  switch (code) {
    case plat::SB_LINELEFT:
      position -= 1;
      break;
    case plat::SB_LINERIGHT:
      position += 1;
      break;
    case plat::SB_PAGELEFT:
      position -= 10;
      break;
    case plat::SB_PAGERIGHT:
      position += 10;
      break;
    case plat::SB_THUMBPOSITION:
    case plat::SB_THUMBTRACK:
      position = thumb;
      break;
    case plat::SB_TOP:
      position = 0;
      break;
    case plat::SB_BOTTOM:
      position = 100;
      break;
    default:
      break;
  }
  // One clamp covers the steps and the thumb: a page right from 95 reaches 105 and returns 100.
  return std::clamp(position, 0, 100);
}

CFilterPreviewDlg::CFilterPreviewDlg(int templateId, int previewId) : plat::Dialog(templateId), previewId_(previewId) {}

CFilterPreviewDlg::~CFilterPreviewDlg() { FreePreview(); }

void CFilterPreviewDlg::FreePreview() {
  // Freeing needs the sizes the buffer was allocated with, so they are reset afterwards.
  FreeRowBuffer(m_Preview, m_PreviewWidth, m_PreviewHeight);
  m_Preview = nullptr;
  m_PreviewWidth = m_PreviewHeight = 0;
}

void CFilterPreviewDlg::UpdatePreview() {
  // Several requests before the next paint cost one rendering.
  m_PreviewDirty = 1;
  Invalidate(previewId_);
}

void CFilterPreviewDlg::PaintRows(plat::Dc& dc, const plat::Rect& rc, RowBuffer rows, int width, bool oneRow) {
  if (!rows || width <= 0) return;
  BitmapInfo info;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biSizeImage = static_cast<uint32_t>(width) * 3;
  // The rows are separate allocations reached through pointers, so each is drawn as a bitmap one
  // line high. Unless oneRow is set, `rows` must hold at least rc.Height() rows.
  for (int y = 0; y < rc.Height(); ++y)
    DrawRgbRow(dc, rc.left, rc.top + y, width, 1, 0, 0, 0, 1, rows[oneRow ? 0 : y], &info, DIB_RGB_COLORS);
}

void CFilterPreviewDlg::OnDrawItem(int id, plat::DrawItemStruct& item) {
  if (id != previewId_ || !item.dc) return;
  const plat::Rect& rc = item.rcItem;
  if (!m_Preview) {
    m_PreviewWidth = rc.right, m_PreviewHeight = rc.bottom;
    m_Preview = AllocRowBuffer(m_PreviewWidth, m_PreviewHeight, 3);
    if (!m_Preview) {
      // The dirty flag stays set, so the next paint tries the allocation and the rendering again.
      m_PreviewWidth = m_PreviewHeight = 0;
      return;
    }
    ClearRowBuffer(m_Preview, m_PreviewWidth, m_PreviewHeight, 3);
  }
  if (m_PreviewDirty) {
    RenderPreview();
    m_PreviewDirty = 0;
  }
  // The buffer keeps its first size, so a larger rectangle later is cut to it: 240 columns with a
  // buffer of 200 paint 200.
  const plat::Rect shown{rc.left, rc.top, rc.left + std::min(rc.Width(), m_PreviewWidth),
                         rc.top + std::min(rc.Height(), m_PreviewHeight)};
  PaintRows(*item.dc, shown, m_Preview, shown.Width(), false);
}

void DdxScrollPos(plat::DataExchange& dx, int id, int& position) {
  if (dx.m_bSaveAndValidate)
    position = dx.dialog().GetPos(id);
  else
    dx.dialog().SetPos(id, position);
}

filters::Sweep FillSweep(int mode, int direction) {
  if (mode == 0) return filters::Sweep::Evenly;
  switch (direction) {
    case 0:
      return filters::Sweep::Horizontal;
    case 1:
      return filters::Sweep::Vertical;
    case 2:
      return filters::Sweep::Circular;
    default:
      return filters::Sweep::Evenly;
  }
}

// Differs from FillSweep for a gradient with no direction chosen: (1, -1) is circular here but
// even there. Merging the two would change one of them.
filters::Sweep TransparencySweep(int mode, int direction) {
  if (mode == 0) return filters::Sweep::Evenly;
  return direction == 0 ? filters::Sweep::Horizontal
                        : (direction == 1 ? filters::Sweep::Vertical : filters::Sweep::Circular);
}

filters::Sweep AdjustSweep(int gradient, int direction) { return TransparencySweep(gradient, direction); }

filters::AdjustModel AdjustModelOf(int model) {
  return model == 0 ? filters::AdjustModel::Rgb : (model == 1 ? filters::AdjustModel::Hsl : filters::AdjustModel::Hsc);
}

const char* StartLabel(int direction) { return direction == 1 ? "Top" : (direction == 2 ? "Inside" : "Left"); }
const char* EndLabel(int direction) { return direction == 1 ? "Bottom" : (direction == 2 ? "Outside" : "Right"); }
