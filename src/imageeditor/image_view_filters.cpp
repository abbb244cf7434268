// The Area > Filters and Object > Filters commands of the image view: each
// runs its dialog, takes its undo and runs the filter with progress.
#include <functional>

#include "imageeditor/filter_command_ids.h"
#include "imageeditor/image_doc.h"
#include "imageeditor/image_view.h"
#include "imageeditor/row_util.h"
#include "imagefilters/adjust_color_dialog.h"
#include "imagefilters/area_filters.h"
#include "imagefilters/filter_dialogs.h"
#include "imagefilters/object_filters.h"
#include "platform/framework/window.h"

namespace {

using filters::Rgb;

filters::FilterEnv EnvOf(CImageView& view) {
  filters::FilterEnv env;
  const AreaSelection& area = view.Area();
  env.colorMask = area.m_colorMaskOn ? area.m_colorMask.Bytes().data() : nullptr;
  env.progress = GetFilterServices().progress;
  return env;
}

// The area the filters work on: the selection's bounds, or the whole image
// while nothing is selected explicitly.
filters::AreaPixels AreaOf(CImageView& view) {
  CImageDoc* doc = view.GetImageDocument();
  const AreaSelection& a = view.Area();
  filters::AreaPixels area;
  area.image = doc->m_image;
  area.width = doc->m_imageWidth;
  area.height = doc->m_imageHeight;
  area.mask = a.Mask();
  if (a.m_wholeImage || a.m_areaRight < 0) {
    area.left = area.top = 0;
    area.right = area.width - 1;
    area.bottom = area.height - 1;
  } else {
    area.left = a.m_areaLeft, area.top = a.m_areaTop, area.right = a.m_areaRight, area.bottom = a.m_areaBottom;
  }
  area.backupRow = [&view](int y) { view.BackupRowForUndo(y); };
  area.savedRow = [&view](int y) -> const uint8_t* {
    const auto& rows = view.Undo().m_undoRows;
    if (y < 0 || y >= static_cast<int>(rows.size()) || rows[static_cast<size_t>(y)].empty()) return nullptr;
    return rows[static_cast<size_t>(y)].data();
  };
  return area;
}

filters::PreviewSource PreviewOf(CImageView& view) {
  CImageDoc* doc = view.GetImageDocument();
  const AreaSelection& a = view.Area();
  filters::PreviewSource s;
  s.image = doc->m_image;
  s.imageWidth = doc->m_imageWidth;
  s.imageHeight = doc->m_imageHeight;
  s.mask = a.Mask();
  s.wholeImage = a.m_wholeImage || a.m_areaRight < 0;
  s.areaLeft = a.m_areaLeft, s.areaTop = a.m_areaTop, s.areaRight = a.m_areaRight, s.areaBottom = a.m_areaBottom;
  s.colorMask = a.m_colorMaskOn ? a.m_colorMask.Bytes().data() : nullptr;
  if (CLayer* object = view.GetCurrentObject()) {
    s.objectRows = object->m_rows, s.objectAlpha = object->m_alpha;
    s.objectX = object->m_x, s.objectY = object->m_y;
    s.objectWidth = object->m_width, s.objectHeight = object->m_height;
  }
  return s;
}

// Runs a filter dialog on the view; the preview picture is freed whatever
// the answer. True on OK.
bool RunFilterDialog(CImageView& view, CFilterPreviewDlg& dialog, bool forObject) {
  dialog.m_View = PreviewOf(view);
  dialog.m_ForObject = forObject ? 1 : 0;
  const bool ok = dialog.DoModal() == plat::IDOK;
  dialog.FreePreview();
  return ok;
}

// A filter as its dialog chose it, for the area or for the rows of an object.
struct ChosenFilter {
  std::function<void(const filters::FilterEnv&, const filters::AreaPixels&)> area;
  std::function<void(const filters::FilterEnv&, const filters::ObjectPixels&)> rows;
  bool transparency = false;
};

// Shows the command's dialog (if any) and returns the filter chosen; false
// when the dialog was cancelled.
bool ChooseFilter(CImageView& view, unsigned id, bool forObject, ChosenFilter& chosen) {
  using namespace filters;
  const Rgb foreground{view.m_color1.red, view.m_color1.green, view.m_color1.blue};
  const unsigned base = forObject ? ID_OBJECT_ADJUST_COLOR : ID_AREA_ADJUST_COLOR;
  switch (id - base) {
    case 0: {  // Adjust Color
      CAdjustColorDlg dlg;
      dlg.m_Mode = dlg.m_Direction = dlg.m_Model = 0;
      if (!RunFilterDialog(view, dlg, forObject)) return false;
      const AdjustModel model = AdjustModelOf(dlg.m_Model);
      const Sweep sweep = AdjustSweep(dlg.m_Mode, dlg.m_Direction);
      const ChannelValues start{dlg.m_LeftValues[0], dlg.m_LeftValues[1], dlg.m_LeftValues[2]};
      const ChannelValues end{dlg.m_RightValues[0], dlg.m_RightValues[1], dlg.m_RightValues[2]};
      chosen.area = [=](auto& e, auto& a) { AdjustAreaColor(e, a, model, sweep, start, end); };
      chosen.rows = [=](auto& e, auto& o) { AdjustColorRows(e, o, model, sweep, start, end); };
      return true;
    }
    case 1: {  // Fill
      CFillDlg dlg;
      dlg.m_LeftPercent = dlg.m_RightPercent = dlg.m_LeftScroll = dlg.m_RightScroll = 100;
      if (!RunFilterDialog(view, dlg, forObject)) return false;
      const Sweep sweep = FillSweep(dlg.m_Mode, dlg.m_Direction);
      const int p1 = dlg.m_LeftPercent, p2 = dlg.m_RightPercent;
      const Rgb c1 = RgbOfColorRef(dlg.m_LeftColor), c2 = RgbOfColorRef(dlg.m_RightColor);
      chosen.area = [=](auto& e, auto& a) { FillArea(e, a, sweep, p1, p2, c1, c2); };
      chosen.rows = [=](auto& e, auto& o) { FillRows(e, o, sweep, p1, p2, c1, c2); };
      return true;
    }
    case 2:  // Tint
      chosen.area = [=](auto& e, auto& a) { TintArea(e, a, foreground); };
      chosen.rows = [=](auto& e, auto& o) { TintRows(e, o, foreground); };
      return true;
    case 3:  // Gray-scale
      chosen.area = [](auto& e, auto& a) { GrayscaleArea(e, a); };
      chosen.rows = [](auto& e, auto& o) { GrayscaleRows(e, o); };
      return true;
    case 4:
      chosen.area = [](auto& e, auto& a) { FlipAreaHorizontally(e, a); };
      return true;
    case 5:
      chosen.area = [](auto& e, auto& a) { FlipAreaVertically(e, a); };
      return true;
    case 6: {  // Posterize
      CPosterizeDlg dlg;
      if (!RunFilterDialog(view, dlg, forObject)) return false;
      const int levels = PosterizeLevelsOfIndex(dlg.m_Levels);
      chosen.area = [=](auto& e, auto& a) { PosterizeArea(e, a, levels); };
      chosen.rows = [=](auto& e, auto& o) { PosterizeRows(e, o, levels); };
      return true;
    }
    case 7: {  // Sharpen
      CSharpenDlg dlg;
      if (!RunFilterDialog(view, dlg, forObject)) return false;
      const int amount = dlg.m_Amount;
      chosen.area = [=](auto& e, auto& a) { SharpenArea(e, a, amount); };
      chosen.rows = [=](auto& e, auto& o) { SharpenRows(e, o, amount); };
      return true;
    }
    case 8: {  // Blur
      CBlurDlg dlg;
      if (!RunFilterDialog(view, dlg, forObject)) return false;
      const int amount = dlg.m_Amount;
      chosen.area = [=](auto& e, auto& a) { BlurArea(e, a, amount); };
      chosen.rows = [=](auto& e, auto& o) { BlurRows(e, o, amount); };
      return true;
    }
    case 9: {  // Adjust Transparency (objects only)
      CAdjustTransparencyDlg dlg;
      if (!RunFilterDialog(view, dlg, true)) return false;
      const Sweep sweep = TransparencySweep(dlg.m_Mode, dlg.m_Direction);
      const int p1 = dlg.m_LeftPercent, p2 = dlg.m_RightPercent;
      chosen.rows = [=](auto& e, auto& o) { AdjustTransparencyRows(e, o, sweep, p1, p2); };
      chosen.transparency = true;
      return true;
    }
    default:
      return false;
  }
}

// Gives an object without alpha rows opaque ones (shared with the original
// rows where the colour rows are shared), so its transparency can change.
void GiveOpaqueAlpha(CLayer& object) {
  if (!object.m_alpha) {
    object.m_alpha = NewClearedRows(object.m_width, object.m_height, 1);
    if (object.m_rows == object.m_origRows && !object.m_origAlpha) object.m_origAlpha = object.m_alpha;
  }
  if (object.m_origRows != object.m_rows && object.m_origRows && !object.m_origAlpha)
    object.m_origAlpha = NewClearedRows(object.m_origWidth, object.m_origHeight, 1);
}

// The object operation: the working rows, then the original rows when they
// are separate, then a redraw.
void FilterObject(CImageView& view, CLayer& object, const ChosenFilter& chosen) {
  if (!object.m_rows) return;
  if (chosen.transparency) GiveOpaqueAlpha(object);
  const filters::FilterEnv env = EnvOf(view);
  chosen.rows(env, {object.m_rows, object.m_alpha, object.m_width, object.m_height});
  if (object.m_origRows && object.m_origRows != object.m_rows)
    chosen.rows(env, {object.m_origRows, object.m_origAlpha, object.m_origWidth, object.m_origHeight});
  view.InvalidateImageRect(nullptr, true);
}

// Mirrors an object's working rows; text objects show no progress.
void FlipObject(CLayer& object, bool horizontally) {
  if (!object.m_rows) return;
  const filters::ProgressFn& progress = GetFilterServices().progress;
  const bool meter = progress && !object.IsTextObject();
  if (meter) {
    const std::string text = horizontally ? "Flipping object horizontally" : "Flipping object vertically";
    progress(-1, &text);
  }
  horizontally ? object.FlipHorizontal() : object.FlipVertical();
  if (meter) progress(-2, nullptr);
}

}  // namespace

void CImageView::MapFilterCommands() {
  MapCommandRange(ID_AREA_ADJUST_COLOR, ID_AREA_BLUR, &CImageView::OnAreaFilter);
  MapCommandRange(ID_AREA_STAMP_INTO_SELECTION, ID_AREA_STAMP_INTO_SELECTION, &CImageView::OnAreaFilter);
  MapUpdate(ID_AREA_STAMP_INTO_SELECTION, &CImageView::OnUpdateStampIntoSelection);
  MapCommandRange(ID_OBJECT_ADJUST_COLOR, ID_OBJECT_ADJUST_TRANSPARENCY, &CImageView::OnObjectFilter);
  MapUpdateRange(ID_OBJECT_ADJUST_COLOR, ID_OBJECT_ADJUST_TRANSPARENCY, &CImageView::OnUpdateObjectFilter);
  MapUpdate(ID_OBJECT_FLIP_HORIZONTAL, &CImageView::OnUpdateObjectFlip);
  MapUpdate(ID_OBJECT_FLIP_VERTICAL, &CImageView::OnUpdateObjectFlip);
}

void CImageView::OnAreaFilter(unsigned id) {
  CImageDoc* doc = GetImageDocument();
  if (!doc || !doc->m_image) return;
  SyncAreaImage();
  if (id == ID_AREA_STAMP_INTO_SELECTION) {
    CLayer* object = GetCurrentObject();
    BeginImageUndo();
    if (object)
      filters::TileObjectIntoSelection(EnvOf(*this), AreaOf(*this),
                                       {object->m_rows, object->m_alpha, object->m_width, object->m_height});
    InvalidateImageRect(nullptr, true);
    return;
  }
  ChosenFilter chosen;
  if (!ChooseFilter(*this, id, false, chosen)) return;
  plat::WaitCursor wait;
  BeginImageUndo();
  chosen.area(EnvOf(*this), AreaOf(*this));
  InvalidateImageRect(nullptr, true);
}

void CImageView::OnObjectFilter(unsigned id) {
  if (m_selection.IsEmpty()) return;
  if (id == ID_OBJECT_FLIP_HORIZONTAL || id == ID_OBJECT_FLIP_VERTICAL) {
    const bool horizontally = id == ID_OBJECT_FLIP_HORIZONTAL;
    ClearUndo();
    for (CLayer* object : m_selection) {
      AddObjectToUndo(object);
      object->m_flags ^= horizontally ? OBJ_FLIPPED_H : OBJ_FLIPPED_V;
      // Text objects show their flip when they are rendered.
      if (!object->IsTextObject()) FlipObject(*object, horizontally);
    }
    InvalidateImageRect(nullptr, true);
    return;
  }
  ChosenFilter chosen;
  if (!ChooseFilter(*this, id, true, chosen)) return;
  plat::WaitCursor wait;
  ClearUndo();
  for (CLayer* object : m_selection) {
    AddObjectToUndo(object);
    FilterObject(*this, *object, chosen);
  }
}

void CImageView::OnUpdateObjectFilter(plat::CmdUI& ui) { ui.Enable(!m_selection.IsEmpty()); }

void CImageView::OnUpdateObjectFlip(plat::CmdUI& ui) {
  CLayer* current = GetCurrentObject();
  const int flag = ui.m_nID == ID_OBJECT_FLIP_HORIZONTAL ? OBJ_FLIPPED_H : OBJ_FLIPPED_V;
  ui.Enable(!m_selection.IsEmpty());
  ui.SetCheck(!m_selection.IsEmpty() && current && (current->m_flags & flag) ? 1 : 0);
}

void CImageView::OnUpdateStampIntoSelection(plat::CmdUI& ui) { ui.Enable(!m_selection.IsEmpty()); }
