// Text objects in the view: a new one placed by the text tool, and Text >
// Font; both run the Font Selection dialog and remember its choices in the
// TextObj* settings for the next text object.

#include <algorithm>
#include <cstring>
#include <memory>

#include "imageeditor/editor_services.h"
#include "imageeditor/font_dialog.h"
#include "imageeditor/image_commands.h"
#include "imageeditor/image_doc.h"
#include "imageeditor/image_view.h"
#include "imageeditor/text_render.h"
#include "imageeditor/tools.h"
#include "platform/framework/window.h"

namespace {

// Both hooks are optional. Without a reader the caller's fallback comes back, so the defaults in
// AddTextObjectAt take effect.
int Setting(const char* key, int fallback) {
  const auto& read = GetImageEditorServices().readSetting;
  return read ? read(key, fallback) : fallback;
}

void WriteSetting(const char* key, int value) {
  if (const auto& write = GetImageEditorServices().writeSetting) write(key, value);
}

plat::ColorRef RgbOf(const TextColorSet& c) { return plat::RGB(c.red, c.green, c.blue); }

// Copies the object's values into the dialog, but the font is only pointed to: whatever the dialog
// writes through m_pLogFont lands in t at once unless the caller redirects the pointer. t must
// outlive the dialog's use of it.
void FillDialog(CFontSelectionDlg& dlg, CTextLayer& t, CImageView* view) {
  dlg.m_pLogFont = &t.m_LogFont;
  dlg.m_View = view;
  // Radians to whole degrees; the cast drops the fraction, so 0.5 radians (28.6479 degrees) shows
  // as 28.
  dlg.m_Degrees = static_cast<int>(t.m_angle * 57.29582790879778);
  dlg.m_ForeRgb = RgbOf(t.m_ForeColor);
  dlg.m_MiddleRgb = RgbOf(t.m_MiddleColor);
  dlg.m_BackRgb = RgbOf(t.m_BackColor);
  dlg.m_CenterText = t.m_Center;
  dlg.m_ShadowWidth = t.m_ShadowX;
  dlg.m_ShadowHeight = t.m_ShadowY;
  dlg.m_StyleNumber = t.m_Style;
  // The face name is a fixed-size array that may be filled to its end without a terminator, so the
  // length is bounded by the array size.
  dlg.m_FaceName.assign(t.m_LogFont.faceName.data(), strnlen(t.m_LogFont.faceName.data(), t.m_LogFont.faceName.size()));
  // Bit 0x80 of the background alpha marks transparency; the lower seven bits are not part of the
  // test.
  dlg.m_TransparentBack = (t.m_BackColor.alpha & 0x80) ? 1 : 0;
  dlg.m_ScalableOnly = Setting("TextObjTTOnly", 1);
  dlg.m_Weight = t.m_LogFont.weight;
  // The dialog gets its own copies of the patterns, so a cancelled dialog leaves the object's
  // patterns alone. A missing pattern stays null.
  auto clone = [](const std::unique_ptr<CLayer>& p) { return std::unique_ptr<CLayer>(p ? p->Clone() : nullptr); };
  dlg.m_FacePatternObj = clone(t.m_FacePattern);
  dlg.m_MiddlePatternObj = clone(t.m_MiddlePattern);
  dlg.m_BackPatternObj = clone(t.m_BackPattern);
  dlg.m_FacePatternOn = (t.m_flags & OBJ_TEXT_FACE_PATTERN) ? 1 : 0;
  dlg.m_MiddlePatternOn = (t.m_flags & OBJ_TEXT_MIDDLE_PATTERN) ? 1 : 0;
  dlg.m_BackPatternOn = (t.m_flags & OBJ_TEXT_BACK_PATTERN) ? 1 : 0;
}

// The dialog's choices into the object (the font came back through m_pLogFont).
void ApplyDialog(CFontSelectionDlg& dlg, CTextLayer& t) {
  // Each row ties a dialog pattern and its switch to the object's member and flag. The members are
  // references, so the loop below changes the dialog and the object themselves.
  const struct {
    std::unique_ptr<CLayer>& from;
    int on;
    std::unique_ptr<CLayer>& to;
    int flag;
  } patterns[] = {{dlg.m_FacePatternObj, dlg.m_FacePatternOn, t.m_FacePattern, OBJ_TEXT_FACE_PATTERN},
                  {dlg.m_MiddlePatternObj, dlg.m_MiddlePatternOn, t.m_MiddlePattern, OBJ_TEXT_MIDDLE_PATTERN},
                  {dlg.m_BackPatternObj, dlg.m_BackPatternOn, t.m_BackPattern, OBJ_TEXT_BACK_PATTERN}};
  for (const auto& p : patterns) {
    // Ownership passes to the object, whose former pattern is destroyed, and the dialog's pointer
    // is left null; apply a dialog only once. The pattern moves even when its switch is off, as
    // only the flag records the switch.
    p.to = std::move(p.from);
    if (p.on)
      t.m_flags |= p.flag;
    else
      t.m_flags &= ~p.flag;
  }
  // The dialog's colours carry no alpha, so each call says which alpha the object gets.
  auto set = [](plat::ColorRef c, int alpha) {
    return TextColorSet{plat::GetRValue(c), plat::GetGValue(c), plat::GetBValue(c), alpha};
  };
  t.m_ForeColor = set(dlg.m_ForeRgb, t.m_ForeColor.alpha);
  t.m_MiddleColor = set(dlg.m_MiddleRgb, t.m_MiddleColor.alpha);
  // Only bit 0x80 follows the dialog: an alpha of 0x25 becomes 0xA5 when transparent and 0x25
  // again when opaque.
  t.m_BackColor = set(dlg.m_BackRgb, dlg.m_TransparentBack ? (t.m_BackColor.alpha | 0x80) : (t.m_BackColor.alpha & 0x7F));
  // Transparency is held twice, in this flag and in the alpha bit set above; the two must change
  // together.
  if (dlg.m_TransparentBack)
    t.m_flags |= OBJ_TEXT_TRANSPARENT;
  else
    t.m_flags &= ~OBJ_TEXT_TRANSPARENT;
  t.m_Center = dlg.m_CenterText;
  t.m_ShadowX = dlg.m_ShadowWidth;
  t.m_ShadowY = dlg.m_ShadowHeight;
  t.m_Style = dlg.m_StyleNumber;
  // Set before the escapement, which is derived from it: 30 degrees gives about 0.5236 radians and
  // then an escapement of about -300.
  t.m_angle = dlg.m_Degrees * 0.01745327777777778;
  // Tenths of a degree, so that a positive angle turns the text clockwise on screen.
  t.m_LogFont.escapement = static_cast<int32_t>(t.m_angle * -572.9582790879778);
}

// Call after ApplyDialog: colours, shadow, style and height are read from the object, while
// rotation, weight and the scalable-only switch come from the dialog. The numeric keys are those
// that AddTextObjectAt and FillDialog read back.
void WriteSettings(const CFontSelectionDlg& dlg, const CTextLayer& t) {
  const struct {
    const char* key;
    int value;
  } values[] = {
      {"TextObjFcr", t.m_ForeColor.red},    {"TextObjFcg", t.m_ForeColor.green},   {"TextObjFcb", t.m_ForeColor.blue},
      {"TextObjMcr", t.m_MiddleColor.red},  {"TextObjMcg", t.m_MiddleColor.green}, {"TextObjMcb", t.m_MiddleColor.blue},
      {"TextObjBcr", t.m_BackColor.red},    {"TextObjBcg", t.m_BackColor.green},   {"TextObjBcb", t.m_BackColor.blue},
      {"TextObjCenter", t.m_Center},        {"TextObjShadowW", t.m_ShadowX},       {"TextObjShadowH", t.m_ShadowY},
      {"TextObjStyle", t.m_Style},          {"TextObjBcAlpha", t.m_BackColor.alpha & 0x80},
      {"TextObjRotate", dlg.m_Degrees},     {"TextObjLfHeight", t.m_LogFont.height},
      {"TextObjTTOnly", dlg.m_ScalableOnly}, {"TextObjWeight", dlg.m_Weight},
  };
  for (const auto& v : values) WriteSetting(v.key, v.value);
  // The face name is text and goes through a hook of its own, which may be unset even when the
  // numeric one is present.
  if (const auto& write = GetImageEditorServices().writeText) write("TextObjLfName", dlg.m_FaceName);
}

// Keeps a box of the given size inside the image, moving it up and left.
void KeepInside(CLayer& o, int w, int h, const CImageDoc& doc) {
  // A moved box ends one pixel short of the edge: a box 30 wide at x 80 in an image 100 wide goes
  // to 69 and ends at 99.
  if (o.m_x + w > doc.m_imageWidth) o.m_x = doc.m_imageWidth - w - 1;
  if (o.m_y + h > doc.m_imageHeight) o.m_y = doc.m_imageHeight - h - 1;
  // A box as wide or high as the image would get -1 from the step above, so the position is raised
  // to 0.
  o.m_x = std::max(o.m_x, 0), o.m_y = std::max(o.m_y, 0);
}

}  // namespace

// The layer stays private to this function until the dialog is accepted and the box fits; an early
// return destroys it and leaves the document untouched.
void CImageView::AddTextObjectAt(int x, int y) {
  CImageDoc* doc = GetImageDocument();
  if (!doc) return;
  auto text = std::make_unique<CTextLayer>();
  // A stored number may be out of range, so height and shadow are limited here before anything is
  // measured or drawn.
  text->m_LogFont.height = std::clamp(Setting("TextObjLfHeight", 48), 1, kMaxTextHeight);
  text->m_LogFont.weight = Setting("TextObjWeight", 0);
  text->m_angle = Setting("TextObjRotate", 0) * 0.01745327777777778;
  text->m_ForeColor = {Setting("TextObjFcr", 255), Setting("TextObjFcg", 0), Setting("TextObjFcb", 0), 0};
  text->m_MiddleColor = {Setting("TextObjMcr", 0), Setting("TextObjMcg", 255), Setting("TextObjMcb", 0), 0};
  text->m_BackColor = {Setting("TextObjBcr", 0), Setting("TextObjBcg", 0), Setting("TextObjBcb", 255),
                       Setting("TextObjBcAlpha", 0) & 0x80};
  text->m_Center = Setting("TextObjCenter", 0);
  text->m_ShadowX = std::clamp(Setting("TextObjShadowW", 4), -kMaxTextShadow, kMaxTextShadow);
  text->m_ShadowY = std::clamp(Setting("TextObjShadowH", 4), -kMaxTextShadow, kMaxTextShadow);
  text->m_Style = Setting("TextObjStyle", 0);
  CFontSelectionDlg dlg;
  FillDialog(dlg, *text, this);
  const auto& readText = GetImageEditorServices().readText;
  // Replaces the face name FillDialog took from the new layer's font with the remembered one, or
  // with an empty name when there is no hook.
  dlg.m_FaceName = readText ? readText("TextObjLfName") : std::string();
  if (dlg.DoModal() != plat::IDOK) return;
  ApplyDialog(dlg, *text);
  // Saved before the size check, so the choices are remembered even when the box proves too large
  // and no object is added.
  WriteSettings(dlg, *text);
  // The box of the empty text must fit the image.
  const TextBox box = MeasureTextBox(*text, "", text->m_Style);
  if (box.width > doc->m_imageWidth || box.height > doc->m_imageHeight) return;
  text->m_x = x, text->m_y = y;
  KeepInside(*text, box.width, box.height, *doc);
  text->m_description = "Text Object";
  // The unique_ptr gives up the layer here; the raw pointer is kept because selecting and
  // rendering below still need it.
  CTextLayer* added = text.release();
  doc->AddLayer(added);
  SetCurrentObject(nullptr);
  SetCurrentObject(added);
  RenderTextObject(this, added, 1);
  SelectTool(TOOL_EDIT_TEXT);
  InvalidateImageRect(nullptr, true);
}

void CImageView::SetTextObjectFont() {
  CImageDoc* doc = GetImageDocument();
  CLayer* current = GetCurrentObject();
  if (!doc || !current || !current->IsTextObject()) return;
  auto* text = static_cast<CTextLayer*>(current);
  // The dialog edits this copy, so Cancel leaves the object's font as it was.
  LogFontRecord font = text->m_LogFont;
  CFontSelectionDlg dlg;
  FillDialog(dlg, *text, this);
  // Must follow FillDialog, which points m_pLogFont at the object's own font.
  dlg.m_pLogFont = &font;
  if (dlg.DoModal() != plat::IDOK) return;
  plat::WaitCursor wait;
  // Comes before the first change to the object, so the undo step starts from its old state.
  BeginObjectUndo();
  text->m_LogFont = font;
  ApplyDialog(dlg, *text);
  WriteSettings(dlg, *text);
  const TextBox box = MeasureTextBox(*text, text->m_Text, text->m_Style);
  if (box.width > doc->m_imageWidth || box.height > doc->m_imageHeight) return;
  KeepInside(*text, box.width, box.height, *doc);
  RenderTextObject(this, text, 1);
  doc->SetImageModified();
  InvalidateImageRect(nullptr, true);
}

// Tests the current object as SetTextObjectFont does, so the command is disabled where that method
// would return at once.
void CImageView::OnUpdateTextFont(plat::CmdUI& ui) {
  CLayer* current = GetCurrentObject();
  ui.Enable(current && current->IsTextObject());
}
