// The program's own bitmap tool bar. It draws its buttons itself from one
// strip of button images, and besides the ordinary click a button can be
// dragged onto a page view: the view shows where the element would go, and
// releasing over it moves the caret there and sends the button's command id
// plus 1000; a double click sends the id plus 2000.
#pragma once

#include <functional>
#include <vector>

#include "platform/framework/main_frame.h"
#include "platform/framework/window.h"
#include "platform/gdi/dc.h"

namespace plat {
class View;
}

// Button styles.
constexpr unsigned TBBS_SEPARATOR = 0x1, TBBS_CHECKBOX = 0x2, TBBS_CHECKED = 0x10000, TBBS_PRESSED = 0x20000,
                   TBBS_DISABLED = 0x40000, TBBS_INDETERMINATE = 0x100000;
// What a drop and a double click add to the button's command id.
constexpr unsigned kDropCommandOffset = 1000, kDoubleClickCommandOffset = 2000;
// The cursor shown while a button is dragged.
constexpr unsigned IDC_DRAG_CURSOR = 166;

// How the bar reaches the views it drops on. The page view plugs these in;
// a view that no hook accepts takes no drops.
struct DragBarServices {
  // Whether `view` takes drops (by default the main frame's page-view test).
  std::function<bool(plat::View* view)> isDropTarget;
  // The pointer moved over `view` at `client` (its client coordinates):
  // show the insertion mark there, erasing the previous one.
  std::function<void(plat::View* view, plat::Point client)> showInsertionMark;
  // The pointer left `view`, or the drag ended: erase the insertion mark.
  std::function<void(plat::View* view)> eraseInsertionMark;
  // Dropped at `client`: put the caret there before the command arrives.
  std::function<void(plat::View* view, plat::Point client)> placeCaret;
};
DragBarServices& GetDragBarServices();

class CDragBar : public plat::Window, public plat::BarButtons {
 public:
  // `newLook`: the look of the newer platform (buttons that do not overlap).
  explicit CDragBar(bool newLook = true);
  ~CDragBar() override;

  // Puts the bar into `frame` as tool bar `windowId` with `caption`, its
  // buttons and images from tool-bar table `resourceId`; null on failure.
  plat::ToolBar* Create(plat::MainFrame& frame, unsigned windowId, unsigned resourceId, std::string_view caption);
  bool LoadToolBar(unsigned resourceId);
  bool SetButtons(const std::vector<unsigned>& ids);
  void SetSizes(plat::Size button, plat::Size image);
  void SetButtonInfo(int index, unsigned id, unsigned style, int image);
  unsigned GetButtonStyle(int index) const;
  void SetButtonStyle(int index, unsigned style);
  int GetCount() const { return static_cast<int>(elements_.size()); }
  unsigned GetItemID(int index) const;
  // The button's rectangle in the bar's client coordinates.
  plat::Rect GetItemRect(int index) const;
  // The button under `point`, -1 for none (separators never hit).
  int HitTest(plat::Point point) const;
  // The length along the bar and the thickness across it.
  plat::Size CalcFixedLayout(bool horizontal) const;
  bool IsHorizontal() const { return horizontal_; }
  plat::Size GetButtonSize() const { return button_; }
  int GetTrackedButton() const { return tracked_; }
  plat::View* GetDropTarget() const { return dropTarget_; }
  // The view under a screen point that takes drops, or null.
  plat::View* FindPageViewAt(plat::Point screenPoint) const;
  // Asks the owner frame for button `index`'s state.
  void UpdateButton(int index);

  // plat::BarButtons
  int GetButtonCount() const override { return GetCount(); }
  unsigned GetButtonId(int index) const override { return GetItemID(index); }
  plat::Rect GetButtonRect(int index) const override { return GetItemRect(index); }
  void SetButtonSeparator(int index, unsigned id, int width) override;
  bool IsButtonEnabled(int index) const override;
  bool IsButtonChecked(int index) const override;
  plat::Size CalcBarSize(bool horizontal) override;
  // Picture `imageIndex` of the bar's strip (image_ wide each).
  plat::Bitmap GetButtonImage(int imageIndex) const override;
  void SetButtonImage(int imageIndex, const plat::Bitmap& image) override;

  // plat::Window
  void OnPaint(plat::Dc& dc, const plat::Rect& clip) override;
  bool OnEraseBkgnd(plat::Dc& dc) override;
  void OnLButtonDown(unsigned flags, plat::Point point) override;
  void OnMouseMove(unsigned flags, plat::Point point) override;
  void OnLButtonUp(unsigned flags, plat::Point point) override;
  void OnLButtonDblClk(unsigned flags, plat::Point point) override;
  void OnCancelMode() override;
  void OnKeyDown(unsigned key, unsigned repeat, unsigned flags) override;
  int OnMouseActivate() override;
  unsigned OnToolHitTest(plat::Point point) const override;
  void OnIdleUpdateCmdUI(plat::CmdTarget* target) override;

 private:
  struct Element {
    unsigned id = 0;
    unsigned style = 0;
    int image = 0;  // image index, or the width of a separator
  };
  // Where element `index` starts along the bar, and its length.
  int ElementStart(int index) const;
  int ElementLength(int index) const;
  void ApplyUpdate(int index, const plat::CmdUI& ui);
  void UpdateFrom(int index, plat::CmdTarget* target);
  void InvalidateButton(int index);
  void DrawButton(plat::Dc& dc, int index) const;
  void DrawImage(plat::Dc& dc, int index, int x, int y) const;
  void MoveOverViews(plat::Point point);
  void EraseMark();
  void EndTracking();
  void SetPrompt(unsigned id);
  void SendToOwner(unsigned command);
  void SendDrop(plat::View* view, unsigned command);
  // Toggles a check-box button: checked flips, indeterminate goes.
  void ToggleCheck(int index);
  void RebuildStripIfColorsChanged();

  std::vector<Element> elements_;
  plat::View* dropTarget_ = nullptr;
  plat::Size button_{24, 22};
  plat::Size image_{16, 15};
  int overlapX_ = 1, overlapY_ = 1;
  int gap_ = 6;
  bool newLook_ = true;
  bool horizontal_ = true;
  plat::Bitmap strip_;
  plat::ColorRef stripFace_ = 0;
  unsigned resourceId_ = 0;
  int tracked_ = -1;
  plat::MainFrame* frame_ = nullptr;
  plat::ToolBar* bar_ = nullptr;
};
