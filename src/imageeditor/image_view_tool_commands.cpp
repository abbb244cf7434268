// The Tools menu and the image tool bars: tools, brushes, the foreground and
// background colours, and the View commands of the tool bars (four of which
// form an exclusive group that also picks a tool).

#include <array>
#include <map>

#include "imageeditor/brush_shapes.h"
#include "imageeditor/editor_services.h"
#include "imageeditor/image_commands.h"
#include "imageeditor/image_doc.h"
#include "imageeditor/image_view.h"
#include "imageeditor/object_dialogs.h"
#include "page/engine/color_text.h"
#include "imageeditor/tools.h"
#include "imagefilters/dialog_support.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/main_frame.h"
#include "platform/ui/common_dialogs.h"
#include "platform/gdi/dc.h"

// One set of hooks for the whole program, created at the first call and returned by reference so
// that they can be filled in. Callers test each hook before using it, as it may be unset.
ImageEditorServices& GetImageEditorServices() {
  static ImageEditorServices services;
  return services;
}

namespace {

// Links a View command to its bar, the key its state is saved under and the tool it picks. A
// nonzero tool also marks the bar as a member of the exclusive group.
struct BarCommand {
  unsigned id;
  unsigned barId;
  const char* setting;
  int tool;  // picked when the bar is turned on; 0 for bars outside the group
};

// The first four rows form the exclusive group; the last two are switches of their own.
constexpr BarCommand kBarCommands[] = {
    {ID_VIEW_AREA_TOOLS, kAreaBarId, "AreaBarFlag", TOOL_DRAG_BOX},
    {ID_VIEW_OBJECT_TOOLS, kObjectBarId, "ObjectBarFlag", TOOL_MOVE_OBJECT},
    {ID_VIEW_FILTER_TOOLS, kFilterBarId, "FilterBarFlag", 8},
    {ID_VIEW_PAINT_TOOLS, kPaintBarId, "PaintBarFlag", TOOL_FREEHAND},
    {ID_VIEW_CONTEXT_BAR, kContextBarId, "ContextBarFlag", 0},
    {ID_VIEW_BRUSH_SHAPES, kShapeBarId, "ShapeBarFlag", 0},
};

// Returns null for an id outside the table, which the callers test before using the row.
const BarCommand* FindBar(unsigned id) {
  for (const BarCommand& b : kBarCommands)
    if (b.id == id) return &b;
  return nullptr;
}

// Returns 0 for an unknown command; no row of the tool table has that number, so it can mean "no
// tool".
int ToolOfCommand(unsigned id) {
  for (const ToolCommand& c : kToolCommands)
    if (c.id == id) return c.tool;
  return 0;
}

// The flag of a bar: the frame's, or one kept here when there is no frame.
int& BarFlag(unsigned barId) {
  // The hook may be unset or may return null for a bar; both cases fall through to the local
  // flags.
  if (const auto& get = GetImageEditorServices().barFlag)
    if (int* flag = get(barId)) return *flag;
  static std::map<unsigned, int> own;
  // A bar starts as on the first time it is asked for, and later calls find the same entry. Map
  // entries do not move when others are added, so a returned reference stays good.
  return own.try_emplace(barId, 1).first->second;
}

}  // namespace

// Null when the view's parent is not a ChildFrame; callers must check before touching bars.
plat::MainFrame* CImageView::OwningMainFrame() const {
  auto* child = dynamic_cast<plat::ChildFrame*>(GetParentFrame());
  return child ? child->GetMDIFrame() : nullptr;
}

namespace {

void WriteBarSetting(const char* key, int value) {
  if (const auto& write = GetImageEditorServices().writeSetting) write(key, value);
}

}  // namespace

// Connects commands to handlers that take the id, so one handler serves a whole table. Single
// commands are mapped as ranges of one, which lets the ids in a table be scattered.
void CImageView::MapToolCommands() {
  for (const ToolCommand& c : kToolCommands) {
    MapCommandRange(c.id, c.id, &CImageView::OnToolCommand);
    MapUpdateRange(c.id, c.id, &CImageView::OnUpdateToolCommand);
  }
  MapCommandRange(ID_BRUSH_FIRST, ID_BRUSH_LAST, &CImageView::OnBrushCommand);
  MapUpdateRange(ID_BRUSH_FIRST, ID_BRUSH_LAST, &CImageView::OnUpdateBrushCommand);
  // OnColorCommand takes an id other than ID_FG_COLOR as the background colour, so the range
  // should hold just these two commands.
  MapCommandRange(ID_FG_COLOR, ID_BG_COLOR, &CImageView::OnColorCommand);
  for (unsigned id : {ID_OUTLINE_AREA_COLORS, ID_OUTLINE_SECOND_AREA_COLOR, ID_OUTLINE_CURRENT_COLOR,
                      ID_OUTLINE_OTHER_COLOR, ID_OUTLINE_CURRENT, ID_OUTLINE_ALL})
    MapCommandRange(id, id, &CImageView::OnOutlineCommand);
  // Only the two on/off commands show a check mark; the colour commands open dialogs and have no
  // state to show.
  MapUpdateRange(ID_OUTLINE_CURRENT, ID_OUTLINE_ALL, &CImageView::OnUpdateOutlineCommand);
  for (const BarCommand& b : kBarCommands) {
    MapCommandRange(b.id, b.id, &CImageView::OnBarCommand);
    MapUpdateRange(b.id, b.id, &CImageView::OnUpdateBarCommand);
  }
}

void CImageView::OnToolCommand(unsigned id) {
  if (const int tool = ToolOfCommand(id)) SelectTool(tool);
}

void CImageView::OnUpdateToolCommand(plat::CmdUI& ui) {
  const int tool = ToolOfCommand(ui.m_nID);
  // The item for tool 12 stands for 12 to 14, so it stays checked while the tool number is 13.
  const bool checked = tool == 12 ? (m_toolNumber >= 12 && m_toolNumber <= 14) : m_toolNumber == tool;
  ui.SetCheck(checked ? 1 : 0);
  CLayer* current = GetCurrentObject();
  // Tools that work on objects are enabled only when there is something to work on: a selection, a
  // current object, or for text editing a selection whose current object is text. Other tools are
  // left as they are.
  if ((tool >= 17 && tool <= 22) || tool == TOOL_FLOOD_TRIM)
    ui.Enable(!m_selection.IsEmpty());
  else if (tool == TOOL_SIZE || tool == TOOL_ROTATE)
    ui.Enable(current != nullptr);
  else if (tool == TOOL_EDIT_TEXT)
    ui.Enable(!m_selection.IsEmpty() && current && current->IsTextObject());
}

void CImageView::OnBrushCommand(unsigned id) { SelectBrush(BrushOfCommand(id)); }

void CImageView::OnUpdateBrushCommand(plat::CmdUI& ui) {
  ui.SetCheck(m_brushNumber == BrushOfCommand(ui.m_nID) ? 1 : 0);
}

// The swatches and bars are refreshed only after an accepted choice.
void CImageView::OnColorCommand(unsigned id) {
  if (ChooseViewColor(id == ID_FG_COLOR ? m_color1 : m_color3)) OnColorsChanged();
}

// The slot is written only after the dialog is accepted; false tells the caller that nothing
// changed and no repaint is needed.
bool CImageView::ChooseViewColor(RgbColor& slot) {
  plat::ColorRef color = plat::RGB(slot.red, slot.green, slot.blue);
  if (!ChooseColorKeepingCustom(color)) return false;
  slot = {plat::GetRValue(color), plat::GetGValue(color), plat::GetBValue(color)};
  return true;
}

// Handles three kinds of command: both area colours as text, one colour by dialog, and the two
// on/off switches. A cancelled dialog returns before the repaint at the end.
void CImageView::OnOutlineCommand(unsigned id) {
  if (id == ID_OUTLINE_AREA_COLORS) {
    CColorsOfAreaOutlineDlg dlg;
    // Pairs of pointers let the same loop shape serve both directions: colours to text here, and
    // text back to the members after OK.
    for (auto [text, c] : {std::pair{&dlg.m_FirstColorText, &m_antsColor1}, {&dlg.m_SecondColorText, &m_antsColor2}})
      FormatColorText(*text, c->red, c->green, c->blue);
    if (dlg.DoModal() != plat::IDOK) return;
    // A text that is no colour keeps the colour it had.
    for (auto [text, c] : {std::pair{&dlg.m_FirstColorText, &m_antsColor1}, {&dlg.m_SecondColorText, &m_antsColor2}})
      if (!text->empty() && IsColorText(*text)) ParseColorText(*text, c->red, c->green, c->blue);
  } else if (id == ID_OUTLINE_SECOND_AREA_COLOR || id == ID_OUTLINE_CURRENT_COLOR || id == ID_OUTLINE_OTHER_COLOR) {
    RgbColor& slot = id == ID_OUTLINE_SECOND_AREA_COLOR ? m_antsColor2
                     : id == ID_OUTLINE_CURRENT_COLOR   ? m_currentOutlineColor
                                                        : m_otherOutlineColor;
    if (!ChooseViewColor(slot)) return;
  } else if (id == ID_OUTLINE_CURRENT || id == ID_OUTLINE_ALL) {
    // A reference to the chosen member, so one line flips either switch.
    int& on = id == ID_OUTLINE_CURRENT ? m_outlineCurrent : m_outlineAll;
    on = on ? 0 : 1;
  }
  Invalidate();
}

void CImageView::OnUpdateOutlineCommand(plat::CmdUI& ui) {
  ui.SetCheck((ui.m_nID == ID_OUTLINE_CURRENT ? m_outlineCurrent : m_outlineAll) ? 1 : 0);
}

// A bar outside the group simply flips. A group bar that is on goes off and leaves the tool alone;
// one that is off comes on, turns the other three off and picks its tool.
void CImageView::OnBarCommand(unsigned id) {
  const BarCommand* bar = FindBar(id);
  if (!bar) return;
  int& flag = BarFlag(bar->barId);
  if (bar->tool == 0) {
    flag = flag ? 0 : 1;
    WriteBarSetting(bar->setting, flag);
  } else if (flag) {
    flag = 0;
    WriteBarSetting(bar->setting, 0);
  } else {
    // Every group flag is saved, not just the new one: turning on the area bar writes 1 for
    // AreaBarFlag and 0 for the object, filter and paint flags.
    for (const BarCommand& b : kBarCommands)
      if (b.tool) {
        BarFlag(b.barId) = b.id == id ? 1 : 0;
        WriteBarSetting(b.setting, BarFlag(b.barId));
      }
    // The flags must be set first, because SelectTool calls OnToolChanged, which shows and hides
    // bars by them.
    SelectTool(bar->tool);
  }
  OnToolChanged();
}

void CImageView::OnUpdateBarCommand(plat::CmdUI& ui) {
  const BarCommand* bar = FindBar(ui.m_nID);
  if (!bar) return;
  // A reference, so clearing it below changes the stored state and not just the check mark.
  int& flag = BarFlag(bar->barId);
  // A bar closed by its own close box reads as off.
  plat::MainFrame* main = OwningMainFrame();
  plat::ToolBar* tb = main ? main->GetToolBar(bar->barId) : nullptr;
  // The brush shape bar is also hidden by OnToolChanged when the tool has no brush. That is not a
  // closing by the user, so its flag is kept and the bar can return with the next brush tool.
  if (tb && !tb->IsVisible() && (bar->barId != kShapeBarId || m_toolUsesBrush)) flag = 0;
  ui.SetCheck(flag ? 1 : 0);
}

// Only ever turns a bar on. The flag is tested first because OnBarCommand would turn off a bar
// that is already on.
void CImageView::ShowToolBarGroup(unsigned barCommand) {
  const BarCommand* bar = FindBar(barCommand);
  if (bar && !BarFlag(bar->barId)) OnBarCommand(barCommand);
}

namespace {

// The bar of the tool group a tool belongs to.
unsigned GroupBarOfTool(int tool) {
  if (tool == TOOL_DRAG_BOX || (tool >= 32 && tool <= 34)) return kAreaBarId;
  if (tool == TOOL_MOVE_OBJECT || tool == 21 || tool == 22 || (tool >= 35 && tool <= 37) || tool == TOOL_FLOOD_TRIM)
    return kObjectBarId;
  if (tool == 4 || (tool >= 8 && tool <= 12) || (tool >= 15 && tool <= 20)) return kFilterBarId;
  // Whatever the tests above do not claim belongs to the paint bar, such as tool 24.
  return kPaintBarId;
}

}  // namespace

// Makes the group bars match the current tool. Unlike OnBarCommand it neither saves the flags nor
// picks a tool, and it leaves the context and brush shape flags alone.
void CImageView::ShowBarsForActivation() {
  const unsigned group = GroupBarOfTool(m_toolNumber);
  for (const BarCommand& b : kBarCommands)
    if (b.tool) BarFlag(b.barId) = b.barId == group ? 1 : 0;
  OnToolChanged();
  if (plat::MainFrame* main = OwningMainFrame()) {
    // Bars for page editing are hidden while the image view takes over; those already hidden are
    // skipped.
    for (unsigned id : kPageEditingBarIds)
      if (plat::ToolBar* tb = main->GetToolBar(id); tb && tb->IsVisible()) main->ShowControlBar(tb, false, false);
  }
  PaintColorSwatches();
}

// Carries closed bars over into the flags. It only clears: a visible bar does not get its flag
// set, and the context bar is not looked at.
void CImageView::ForgetClosedBars() {
  plat::MainFrame* main = OwningMainFrame();
  if (!main) return;
  for (unsigned id : {kAreaBarId, kObjectBarId, kShapeBarId, kPaintBarId, kFilterBarId})
    if (plat::ToolBar* tb = main->GetToolBar(id); tb && !tb->IsVisible()) BarFlag(id) = 0;
}

void CImageView::PaintColorSwatches() {
  plat::MainFrame* main = OwningMainFrame();
  plat::ToolBar* bar = main ? main->GetToolBar(kPaintBarId) : nullptr;
  if (!bar) return;
  // The foreground button shows m_color1 and the background button m_color3, the same pairing as
  // in OnColorCommand.
  for (auto [image, color] : {std::pair{kForegroundSwatchImage, m_color1}, {kBackgroundSwatchImage, m_color3}}) {
    plat::Bitmap swatch = bar->GetButtonImage(image);
    // A button without an image is passed over, so the other swatch is still painted.
    if (swatch.IsNull()) continue;
    std::unique_ptr<plat::Dc> dc = plat::MakeMemoryDc();
    dc->SelectBitmap(swatch);
    const plat::Size size = swatch.GetSize();
    dc->FillSolidRect({0, 0, size.cx, size.cy}, plat::RGB(color.red, color.green, color.blue));
    bar->SetButtonImage(image, swatch);
  }
  main->Invalidate();
}

// Brings the visible bars into line with the flags. Call it after changing a flag or
// m_toolUsesBrush; it does not change either.
void CImageView::OnToolChanged() {
  plat::MainFrame* main = OwningMainFrame();
  if (!main) return;
  for (const BarCommand& b : kBarCommands) {
    plat::ToolBar* tb = main->GetToolBar(b.barId);
    if (!tb) continue;
    bool show = BarFlag(b.barId) != 0;
    // The brush shape bar needs both its flag and a tool that uses the brush, so it can be hidden
    // while its flag is still on.
    if (b.barId == kShapeBarId) show = show && m_toolUsesBrush;
    // Bars already in the wanted state are left alone, which makes repeated calls cheap.
    if (tb->IsVisible() != show) main->ShowControlBar(tb, show, false);
  }
}
