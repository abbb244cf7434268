// Image Map > Create/Modify Hotspots: the modes that the next mouse press
// on the selected image uses (the mouse handlers clear them once the shape
// or point is placed), and Delete Shape.
#include "page/commands/view_commands.h"
#include "page/editing/image_map.h"
#include "page/engine/ascii_text.h"
#include "page/view/quorin_view.h"
#include "platform/framework/cmd_ui.h"

namespace {

struct HotspotMode {
  unsigned id;
  int PageRecord::*flag;
  bool polygonOnly;  // enabled only while the selected area is a polygon
};

constexpr HotspotMode kHotspotModes[] = {
    {33095, &PageRecord::m_bAddRectArea, false},     {33094, &PageRecord::m_bAddCircleArea, false},
    {33096, &PageRecord::m_bAddPolygonArea, false},  {33097, &PageRecord::m_bAddPolyPoint, true},
    {33098, &PageRecord::m_bDeletePolyPoint, true},
};
constexpr unsigned kDeleteShape = 33093;

// The selected area's shape begins with "poly" (so "polygon" counts too).
bool SelectedAreaIsPolygon(const PageRecord& page) {
  if (!page.m_pEditedArea || page.m_pEditedArea->empty()) return false;
  const auto entry = SelectedHotspot(page);
  return entry && StartsWithNoCase(entry->shape, "poly");
}

}  // namespace

void CQuorinView::MapHotspotCommands() {
  for (const HotspotMode& mode : kHotspotModes) {
    AddEntry(mode.id, mode.id, [this, mode](unsigned) {
      if (IsEditingLocked()) return true;
      m_Page.*mode.flag = 1;
      if (mode.flag == &PageRecord::m_bAddPolygonArea) m_Page.m_PolyX.clear(), m_Page.m_PolyY.clear();
      return true;
    });
    AddUpdate(mode.id, mode.id, [this, mode](plat::CmdUI& ui) {
      if (DisabledForPageState(*this, ui)) return;
      ui.Enable(mode.polygonOnly ? SelectedAreaIsPolygon(m_Page) : m_Page.m_pEditedArea != nullptr);
      ui.SetCheck(m_Page.*mode.flag ? 1 : 0);
    });
  }
  AddEntry(kDeleteShape, kDeleteShape, [this](unsigned) {
    DeleteSelectedHotspot();
    return true;
  });
  AddUpdate(kDeleteShape, kDeleteShape, [this](plat::CmdUI& ui) {
    if (DisabledForPageState(*this, ui)) return;
    ui.Enable(m_Page.m_pEditedArea != nullptr);
  });
}
