#pragma once
// The image view: zoom, the selected area and colour mask, the selected
// objects, one-level undo, and the rendering of image, objects and overlays
// through one off-screen bitmap.

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "imageeditor/layer.h"
#include "imageeditor/selection_mask.h"
#include "imageeditor/strokes.h"
#include "imageeditor/tool_overlay.h"
#include "imageeditor/undo_record.h"
#include "platform/framework/view.h"

class CImageDoc;
class CImageTool;
namespace plat {
class MainFrame;
struct ClipboardImage;
}
struct NewImageRequest;

// Hints of the image views' updates.

struct RgbColor {
  int red = 0, green = 0, blue = 0;
};

class CImageView : public plat::ScrollView {
 public:
  CImageView();
  ~CImageView() override;

  CImageDoc* GetImageDocument() const;

  // ---- Framework
  void OnInitialUpdate() override;
  // Hints from the document (kHintObjectRemoved: forget the object).
  void OnUpdate(plat::View* sender, const plat::UpdateHint& hint, void* hintObject) override;
  void OnDraw(plat::Dc& dc) override;
  void OnActivateView(bool activate, plat::View* activateView, plat::View* deactiveView) override;
  // Keeps the pointer's image position for the status bar (while active).
  void OnMouseMove(unsigned flags, plat::Point point) override;

  // ---- Zoom and coordinates
  void SetZoom(int zoom);
  plat::Point ClientToImage(plat::Point p) const;
  plat::Rect ClientRectToImage(plat::Rect r) const;
  plat::Point ImageToClient(plat::Point p) const;
  plat::Point ImagePointToClient(int x, int y) const { return ImageToClient({x, y}); }
  plat::Rect ImageRectToClient(plat::Rect r) const;
  void InvalidateImageRect(const plat::Rect* imageRect, bool notify);
  void InvalidateObject(const CLayer* object);
  // A text object's rectangle, with room for the sizing handles while the
  // Size or Rotate tool shows them.
  void InvalidateTextObject(const CLayer* object);

  // ---- Rendering: the logical rectangle (zoomed image coordinates) drawn
  // into `dc`; `trimmed` is drawn with the brush hiding its pixels.
  void RenderImage(plat::Dc& dc, int x1, int y1, int x2, int y2, bool preview, const CLayer* trimmed);
  // The rectangle of image pixels as the view composes it (24-bit rows, top
  // row first, blue green red), before it is scaled to the screen.
  std::vector<uint8_t> ComposeImageRect(plat::Rect imageRect, bool preview, const CLayer* trimmed);

  // ---- Objects of the view
  CLayer* GetCurrentObject();
  void SetCurrentObject(CLayer* object);
  void ForgetObject(CLayer* object);
  int FindObjectById(int id) const;  // index in the document's list, or -1
  int HitSelect(int x, int y);
  CLayerList& Selection() { return m_selection; }

  // ---- The area
  AreaSelection& Area() { return m_area; }
  const AreaSelection& Area() const { return m_area; }
  // Keeps the area's idea of the image in step with the document.
  void SyncAreaImage();
  void SelectWholeImage();

  // ---- Undo
  void BeginImageUndo();
  void BackupRowForUndo(int row);
  void BeginAreaUndo();
  void BeginMaskUndo();
  void BeginObjectUndo();
  void AddObjectToUndo(CLayer* object);
  void ClearUndo();
  void OnEditUndo();
  void OnUpdateEditUndo(plat::CmdUI& ui);
  UndoRecord& Undo() { return m_undo; }

  // ---- Object files and the clipboard
  void OnObjectsLoad();
  void OnObjectsSave();
  void OnUpdateObjectsSave(plat::CmdUI& ui);
  // Adds the objects of an object file; false (with a message) when the
  // file is an object file that is not valid.
  bool LoadObjectFile(const std::string& path);
  void CopyToClipboard();
  // A pasted bitmap becomes an object named in the Describe Object dialog;
  // null when cancelled.
  CLayer* PasteDibAsObject(const plat::ClipboardImage& image);
  void PasteFromClipboard();
  void OnUpdatePaste(plat::CmdUI& ui);
  void OnEditCut();
  void OnUpdateEditCut(plat::CmdUI& ui);
  void DeleteSelectedObjects();
  // Transparent GIFs: of the current object (transparent where its alpha
  // has bit 7) and of the image (transparent outside the area).
  void OnSaveObjectGif();
  void OnUpdateSaveObjectGif(plat::CmdUI& ui);
  void OnSaveAreaGif();
  void OnUpdateSaveAreaGif(plat::CmdUI& ui);
  // The area's bounding rectangle as a packed 24-bit DIB.
  std::vector<uint8_t> CopyAreaAsDib() const;

  // ---- Filters of the area and of the selected objects (image_view_filters.cpp)
  void MapFilterCommands();
  void OnAreaFilter(unsigned id);
  void OnObjectFilter(unsigned id);
  void OnUpdateObjectFilter(plat::CmdUI& ui);
  void OnUpdateObjectFlip(plat::CmdUI& ui);
  void OnUpdateStampIntoSelection(plat::CmdUI& ui);

  // ---- Commands
  void OnZoom(unsigned id);
  void OnUpdateZoom(plat::CmdUI& ui);
  void OnNormalView();
  // Sizes the frame so that the whole zoomed image fits, within the MDI area.
  void SizeFrameToImage();
  void OnSizeToFit() { SizeFrameToImage(); }
  void OnCropSelectedArea();
  void OnUpdateCropSelectedArea(plat::CmdUI& ui);
  // Opens a new image document built from `request` (crop, resize).
  CImageDoc* OpenNewImage(const NewImageRequest& request);
  void OnSelectAll();
  void OnInvertSelection();
  void OnAreaMode(unsigned id);
  void OnUpdateAreaMode(plat::CmdUI& ui);
  void OnEditColorMask();
  void OnMaskOnOff();
  void OnShowMaskMode(unsigned id);
  void OnUpdateMaskCommands(plat::CmdUI& ui);
  // Status-bar panes: the module name, the colour mask, the tool's mode
  // name, the pointer position (and the current object in the message pane).
  void OnUpdateModulePane(plat::CmdUI& ui);
  void OnUpdateMaskPane(plat::CmdUI& ui);
  void OnUpdateToolPane(plat::CmdUI& ui);
  void OnUpdatePositionPane(plat::CmdUI& ui);

  // ---- Mouse tools, brushes and colours (image_view_tools.cpp)
  void SelectTool(int tool);
  // Returns the new brush cursor.
  unsigned SelectBrush(int brush);
  void OnLButtonDown(unsigned flags, plat::Point point) override;
  void OnLButtonUp(unsigned flags, plat::Point point) override;
  void OnLButtonDblClk(unsigned flags, plat::Point point) override;
  void OnRButtonDown(unsigned flags, plat::Point point) override;
  void OnRButtonUp(unsigned flags, plat::Point point) override;
  bool HasCapture() const { return plat::Window::GetCapture() == this; }
  RgbColor& ColorSlot(int button) { return button == 1 ? m_color1 : button == 2 ? m_color2 : m_color3; }
  // An image undo record that marks nothing modified until a dab changes pixels.
  void BeginToolImageUndo();
  // The end of a paint gesture: the colour-mask display and the area mode.
  void EndToolGesture();
  int ZoomedBrushWidth() const { return std::max(1, ScaleForZoomOf(m_brushWidth)); }
  int ZoomedBrushHeight() const { return std::max(1, ScaleForZoomOf(m_brushHeight)); }
  // Rubber bands over the image (client coordinates); the same call again
  // takes the figure away.
  void XorLine(plat::Point a, plat::Point b, int penWidth);
  void XorRect(plat::Rect r, int penWidth);
  void XorRotatedRect(plat::Point centre, int width, int height, double angle);
  const ToolOverlay& Overlay() const { return m_overlay; }
  void InvalidateAreaBounds();
  // Scrolls by up to 8 pixels towards a pointer outside the visible image.
  void AutoScroll(plat::Point client);
  // Zoom step of the zoom tool, centring the clicked image point.
  void ZoomAt(int zoom, int x, int y);
  // The colour slots changed: the swatches follow.
  void OnColorsChanged();
  void ShowTrimPreview(plat::Point image);
  void AddTextObjectAt(int x, int y);
  void FloodTrimAt(int x, int y);
  // Shift- or Ctrl-click of the object tools: the object under the point
  // joins or leaves the selection.
  void ToggleObjectAt(plat::Point image);
  // Moves every selected object, each recorded for undo.
  void MoveSelectedObjects(int dx, int dy);
  // A new working size (and the object's angle) for a sized or rotated object.
  void ApplyObjectSize(CLayer* object, int width, int height);
  // The tool, brush or colours changed: the bars and swatches follow.
  void OnToolChanged();
  // The FG and BG buttons of the paint bar show the two colour slots.
  void PaintColorSwatches();
  // Activation shows the bar group of the current tool and hides the page
  // editor's bars; deactivation forgets bars the user closed.
  void ShowBarsForActivation();
  void ForgetClosedBars();

  // ---- Object and Text menus, keys (image_view_object_commands.cpp)
  void MapObjectCommands();
  void OnObjectCommand(unsigned id);
  void OnUpdateObjectCommand(plat::CmdUI& ui);
  void OnKeyDown(unsigned key, unsigned repeat, unsigned flags) override;
  void OnChar(unsigned code, unsigned repeat, unsigned flags) override;
  void RaiseObject(bool raise);
  void CloneSelectedObjects();
  // Edit > Delete, Object > Delete (All) and the Delete key: recorded for undo.
  void DeleteObjectsWithUndo(bool all);
  void OnEditDelete() { DeleteObjectsWithUndo(false); }
  // Takes objects out of the document and frees them (no undo of its own).
  void RemoveObjects(const std::vector<CLayer*>& doomed);
  void ToggleObjectFlag(int flag);
  void SelectNextObject();
  void AffixCopies(bool all);
  void RestoreSelectedObjects();
  void CenterTextObjects(bool horizontally);
  void DeleteTextObjects();
  void OnGrabObject();
  // Dialog commands (image_view_object_dialogs.cpp).
  void OnSizeRotate();
  void OnObjectAttributes();
  void OnSelectByDescription();
  void OnChangeDescription();
  void OnResizeImage();
  // Text > Font (image_view_text.cpp).
  void SetTextObjectFont();
  void OnUpdateTextFont(plat::CmdUI& ui);

  // ---- Tool, brush, colour and bar commands (image_view_tool_commands.cpp)
  void MapToolCommands();
  void OnToolCommand(unsigned id);
  void OnUpdateToolCommand(plat::CmdUI& ui);
  void OnBrushCommand(unsigned id);
  void OnUpdateBrushCommand(plat::CmdUI& ui);
  void OnColorCommand(unsigned id);
  // The colour chooser on one of the view's colours; true when it changed.
  bool ChooseViewColor(RgbColor& slot);
  void OnOutlineCommand(unsigned id);
  void OnUpdateOutlineCommand(plat::CmdUI& ui);
  void OnBarCommand(unsigned id);
  void OnUpdateBarCommand(plat::CmdUI& ui);
  // Shows the bar of a tool-bar group command when it is hidden (picking its tool).
  void ShowToolBarGroup(unsigned barCommand);
  plat::MainFrame* OwningMainFrame() const;

  std::unique_ptr<CImageTool> m_tool;
  StrokeCallback m_paintCallback = PaintDab;
  int m_toolUsesBrush = 0;
  std::string m_objectMessage;  // what the message pane shows of the current object
  int m_floodFill = 0;
  int m_strokeStart = 0;
  unsigned m_gestureKeys = 0;  // key flags of the gesture's press
  int m_brushNumber = 0;
  unsigned m_brushCursor = 0;
  unsigned m_cursor = 0;
  int m_previewX = -1, m_previewY = -1;
  std::array<int, 256> m_posterizeTable{};
  std::array<int, 256> m_gammaRed{}, m_gammaGreen{}, m_gammaBlue{};
  std::array<uint8_t, 24 * 24 * 3> m_smudgeCarry{};

  int m_zoom = 1;
  int m_mouseX = 0, m_mouseY = 0;
  int m_toolNumber = 2;
  int m_maskShowMode = 0;
  int m_active = 0;
  RgbColor m_color1{255, 0, 0}, m_color2{0, 255, 0}, m_color3{0, 0, 255};
  RgbColor m_currentOutlineColor{255, 0, 0};
  RgbColor m_otherOutlineColor{255, 255, 255};
  RgbColor m_antsColor1{255, 255, 255};
  RgbColor m_antsColor2{0, 0, 0};
  int m_outlineCurrent = 1, m_outlineAll = 1;
  // The brush footprint: rows of 24 bytes, nonzero = inside.
  std::array<uint8_t, 24 * 24> m_brushMask{};
  int m_brushWidth = 0, m_brushHeight = 0;
  // What paints compose into, kept from one paint to the next.
  std::vector<uint8_t> m_paintBuffer;

 private:
  void ScrollSizesForZoom();
  int ScaleForZoomOf(int v) const;
  void InitToolState();
  void DrawOverlay(plat::Dc& dc);
  ToolOverlay m_overlay;

  AreaSelection m_area;
  UndoRecord m_undo;
  CLayerList m_selection;
  CLayer* m_currentObject = nullptr;
};

// Selection bounds scaled by a zoom: times zoom above 1, divided by -zoom below.
inline int ScaleForZoom(int v, int zoom) { return zoom > 1 ? v * zoom : zoom < 0 ? v / -zoom : v; }
