/*
 * Lays out, paints and tracks a tool bar whose buttons can be clicked or dragged onto a view. The
 * elements_ list drives all of it: a button keeps its image number in `image`, a separator its
 * width. A press sets tracked_ and takes the mouse capture, moves show an insertion mark in the
 * view under the pointer, and the release sends a plain command to the frame or an offset one to
 * the view. Command updates change only style bits, which painting and the mouse handlers then
 * read.
 */
#include "app/drag_bar.h"

#include <algorithm>
#include <string>

#include "app/main_frame.h"
#include "platform/framework/command_ids.h"
#include "platform/framework/menu.h"
#include "platform/framework/view.h"
#include "platform/ui/owner_draw.h"

namespace {

// Borders across the bar (above and below the buttons of a horizontal bar)
// and at its two ends; the tool bar's own frame adds its handle.
constexpr int kBorderAcross = 3, kBorderAlong = 2;
constexpr plat::ColorRef kWindowFrame = plat::RGB(0, 0, 0);

// The status-bar prompt of a command: its string up to the tool tip.
std::string PromptOf(unsigned id) {
  // Without a line break find returns npos, and substr then keeps the whole string.
  std::string text = plat::LoadString(id);
  return text.substr(0, text.find('\n'));
}

void HLine(plat::Dc& dc, int x1, int x2, int y, plat::ColorRef c) { dc.FillSolidRect({x1, y, x2, y + 1}, c); }
void VLine(plat::Dc& dc, int x, int y1, int y2, plat::ColorRef c) { dc.FillSolidRect({x, y1, x + 1, y2}, c); }

// One edge around `r`: `topLeft` along the top and left, `bottomRight`
// along the bottom and right.
void Edge(plat::Dc& dc, const plat::Rect& r, plat::ColorRef topLeft, plat::ColorRef bottomRight) {
  // The top and left lines stop one pixel short, so the top-right and bottom-left corners take the
  // `bottomRight` colour.
  HLine(dc, r.left, r.right - 1, r.top, topLeft);
  VLine(dc, r.left, r.top, r.bottom - 1, topLeft);
  HLine(dc, r.left, r.right, r.bottom - 1, bottomRight);
  VLine(dc, r.right - 1, r.top, r.bottom, bottomRight);
}

plat::Rect Inset(plat::Rect r, int d) { return {r.left + d, r.top + d, r.right - d, r.bottom - d}; }

}  // namespace

DragBarServices& GetDragBarServices() {
  static DragBarServices services;
  return services;
}

CDragBar::CDragBar(bool newLook) : newLook_(newLook) {
  if (newLook_) {
    // The new look sets its buttons side by side without overlap. These values must stand before
    // LoadToolBar runs, because SetButtons works the gap and overlap into the separator widths.
    // The button size is replaced there by the image size plus 7: a 16 x 15 image gives 23 x 22
    // again.
    button_ = {23, 22};
    overlapX_ = overlapY_ = 0;
    gap_ = 8;
  }
}

CDragBar::~CDragBar() {
  // A bar destroyed in the middle of a drag must not remain the window that receives the mouse.
  if (GetCapture() == this) ReleaseCapture();
}

plat::ToolBar* CDragBar::Create(plat::MainFrame& frame, unsigned windowId, unsigned resourceId,
                                std::string_view caption) {
  // The buttons are loaded before the window bar is made, since CalcBarSize measures them. On
  // failure no window bar is created.
  if (!LoadToolBar(resourceId)) return nullptr;
  frame_ = &frame;
  bar_ = frame.CreateWindowBar(windowId, this, caption, CalcBarSize(true));
  SetDlgCtrlID(windowId);
  SetWindowText(caption);
  return bar_;
}

// ---- Buttons ----

bool CDragBar::LoadToolBar(unsigned resourceId) {
  std::vector<unsigned> ids;
  plat::Bitmap strip;
  // The face colour the strip is loaded with is kept: DrawImage tells picture from background by
  // it, and RebuildStripIfColorsChanged notices by it that the system colour has changed.
  stripFace_ = plat::GetSysColor(plat::COLOR_BTNFACE);
  if (!plat::LoadToolBarStrip(resourceId, image_, stripFace_, ids, strip)) return false;
  resourceId_ = resourceId;
  if (!SetButtons(ids)) return false;
  SetSizes({image_.cx + 7, image_.cy + 7}, image_);
  strip_ = strip;
  return true;
}

bool CDragBar::SetButtons(const std::vector<unsigned>& ids) {
  elements_.assign(ids.size(), Element{});
  int images = 0;
  for (size_t i = 0; i < ids.size(); ++i) {
    // Id 0 marks a separator. It takes no cell of the strip, so `images` counts buttons only. Its
    // neighbours overlap it by overlapX_ at each end, and adding that twice leaves a visible gap
    // of exactly gap_.
    if (ids[i] != 0)
      elements_[i] = {ids[i], 0, images++};
    else
      elements_[i] = {0, TBBS_SEPARATOR, 2 * overlapX_ + gap_};
  }
  Invalidate();
  return true;
}

void CDragBar::SetSizes(plat::Size button, plat::Size image) {
  button_ = button;
  image_ = image;
  Invalidate();
}

void CDragBar::SetButtonInfo(int index, unsigned id, unsigned style, int image) {
  if (index < 0 || index >= GetCount()) return;
  elements_[static_cast<size_t>(index)] = {id, style, image};
  InvalidateButton(index);
}

void CDragBar::SetButtonSeparator(int index, unsigned id, int width) {
  SetButtonInfo(index, id, TBBS_SEPARATOR, width);
  Invalidate();  // the buttons after it move
}

unsigned CDragBar::GetButtonStyle(int index) const {
  return index >= 0 && index < GetCount() ? elements_[static_cast<size_t>(index)].style : 0;
}

void CDragBar::SetButtonStyle(int index, unsigned style) {
  if (index < 0 || index >= GetCount()) return;
  unsigned& old = elements_[static_cast<size_t>(index)].style;
  // A change between two pressed states is not repainted here; OnMouseMove and OnLButtonUp
  // invalidate the tracked button themselves.
  const bool bothPressed = (old & TBBS_PRESSED) && (style & TBBS_PRESSED);
  old = style;
  if (!bothPressed) InvalidateButton(index);
}

unsigned CDragBar::GetItemID(int index) const {
  return index >= 0 && index < GetCount() ? elements_[static_cast<size_t>(index)].id : 0;
}

bool CDragBar::IsButtonEnabled(int index) const { return !(GetButtonStyle(index) & TBBS_DISABLED); }

bool CDragBar::IsButtonChecked(int index) const { return (GetButtonStyle(index) & TBBS_CHECKED) != 0; }

// ---- Layout ----

int CDragBar::ElementLength(int index) const {
  const Element& e = elements_[static_cast<size_t>(index)];
  // A separator's width serves as its length along the bar in either direction.
  if (e.style & TBBS_SEPARATOR) return e.image;
  return horizontal_ ? button_.cx : button_.cy;
}

// Each element begins one overlap before the end of the one before it.
int CDragBar::ElementStart(int index) const {
  const int overlap = horizontal_ ? overlapX_ : overlapY_;
  int pos = kBorderAlong;
  // With an overlap of 1 and buttons 23 wide, the starts are 2, 24 and 46, so neighbours share one
  // line of outline.
  for (int i = 0; i < index; ++i) pos += ElementLength(i) - overlap;
  return pos;
}

plat::Rect CDragBar::GetItemRect(int index) const {
  if (index < 0 || index >= GetCount()) return {};
  const int start = ElementStart(index), length = ElementLength(index);
  if (horizontal_) return {start, kBorderAcross, start + length, kBorderAcross + button_.cy};
  return {kBorderAcross, start, kBorderAcross + button_.cx, start + length};
}

int CDragBar::HitTest(plat::Point p) const {
  const int across = horizontal_ ? p.y : p.x;
  const int along = horizontal_ ? p.x : p.y;
  const int thickness = horizontal_ ? button_.cy : button_.cx;
  if (across < kBorderAcross || across >= kBorderAcross + thickness) return -1;
  for (int i = 0; i < GetCount(); ++i) {
    const int start = ElementStart(i);
    // Elements are searched in order, so a line shared by two of them belongs to the earlier one:
    // with starts 2 and 24 and a width of 23, position 24 still hits the first button. Separators
    // and borders give -1, which leaves the press to the bar's frame.
    if (along < start) return -1;
    if (along < start + ElementLength(i)) return (elements_[static_cast<size_t>(i)].style & TBBS_SEPARATOR) ? -1 : i;
  }
  return -1;
}

plat::Size CDragBar::CalcFixedLayout(bool horizontal) const {
  const int overlap = horizontal ? overlapX_ : overlapY_;
  // Every element below is counted less one overlap, but the last has no successor to share with,
  // so one overlap is added back. Three 23-wide buttons with overlap 1 give 4 + 1 + 3 * 22 = 71,
  // which is the last button's end at 69 plus the border of 2.
  int length = 2 * kBorderAlong + overlap;
  for (const Element& e : elements_)
    length += ((e.style & TBBS_SEPARATOR) ? e.image : (horizontal ? button_.cx : button_.cy)) - overlap;
  if (horizontal) return {length, button_.cy + 2 * kBorderAcross};
  return {button_.cx + 2 * kBorderAcross, length};
}

plat::Size CDragBar::CalcBarSize(bool horizontal) {
  // Fixes the direction that item rectangles, hit tests and painting use from now on;
  // CalcFixedLayout only measures and leaves it alone.
  horizontal_ = horizontal;
  Invalidate();
  return CalcFixedLayout(horizontal);
}

// ---- Painting ----

bool CDragBar::OnEraseBkgnd(plat::Dc& dc) {
  dc.FillSolidRect(GetClientRect(), plat::GetSysColor(plat::COLOR_BTNFACE));
  return true;
}

plat::Bitmap CDragBar::GetButtonImage(int imageIndex) const {
  // The whole cell must lie within the strip, otherwise the result is a null bitmap. What is
  // returned is a copy, so drawing on it does not change the bar.
  if (strip_.IsNull() || imageIndex < 0 || (imageIndex + 1) * image_.cx > strip_.GetSize().cx) return {};
  plat::Bitmap cell(image_.cx, image_.cy);
  auto to = plat::MakeMemoryDc();
  auto from = plat::MakeMemoryDc();
  to->SelectBitmap(cell);
  from->SelectBitmap(strip_);
  to->BitBlt(0, 0, image_.cx, image_.cy, *from, imageIndex * image_.cx, 0, plat::SRCCOPY);
  return cell;
}

void CDragBar::SetButtonImage(int imageIndex, const plat::Bitmap& image) {
  if (strip_.IsNull() || image.IsNull() || imageIndex < 0 || (imageIndex + 1) * image_.cx > strip_.GetSize().cx)
    return;
  auto to = plat::MakeMemoryDc();
  auto from = plat::MakeMemoryDc();
  to->SelectBitmap(strip_);
  from->SelectBitmap(image);
  to->BitBlt(imageIndex * image_.cx, 0, image_.cx, image_.cy, *from, 0, 0, plat::SRCCOPY);
  Invalidate(false);
}

void CDragBar::OnPaint(plat::Dc& dc, const plat::Rect& clip) {
  // The system colours are compared at each paint, so the strip matches the face colour before any
  // button is drawn from it.
  RebuildStripIfColorsChanged();
  if (strip_.IsNull()) return;
  for (int i = 0; i < GetCount(); ++i) {
    if (elements_[static_cast<size_t>(i)].style & TBBS_SEPARATOR) continue;
    const plat::Rect r = GetItemRect(i);
    if (r.right <= clip.left || r.left >= clip.right || r.bottom <= clip.top || r.top >= clip.bottom) continue;
    DrawButton(dc, i);
  }
}

void CDragBar::DrawButton(plat::Dc& dc, int index) const {
  const Element& e = elements_[static_cast<size_t>(index)];
  const plat::ColorRef face = plat::GetSysColor(plat::COLOR_BTNFACE);
  const plat::ColorRef shadow = plat::GetSysColor(plat::COLOR_BTNSHADOW);
  const plat::ColorRef hilite = plat::GetSysColor(plat::COLOR_BTNHIGHLIGHT);
  plat::Rect r = GetItemRect(index);
  if (!newLook_) {
    // A one-pixel outline with the corners left out; the rest inside it.
    HLine(dc, r.left + 1, r.right - 1, r.top, kWindowFrame);
    HLine(dc, r.left + 1, r.right - 1, r.bottom - 1, kWindowFrame);
    VLine(dc, r.left, r.top + 1, r.bottom - 1, kWindowFrame);
    VLine(dc, r.right - 1, r.top + 1, r.bottom - 1, kWindowFrame);
    // The outline takes one pixel on each side, and the face, edges and image below are placed
    // within what remains.
    r = Inset(r, 1);
  }
  dc.FillSolidRect(r, face);
  // A 16 x 15 image in a 23 x 22 button lands 3 pixels from the left and top in both looks: (21 -
  // 16 - 1) / 2 = 2 inside the outline, or (23 - 16 - 1) / 2 = 3 without one.
  int x = r.left + (r.Width() - image_.cx - 1) / 2;
  int y = r.top + (r.Height() - image_.cy) / 2;
  const bool sunken = e.style & (TBBS_CHECKED | TBBS_PRESSED);
  if (sunken) {
    if (newLook_) {
      Edge(dc, r, kWindowFrame, hilite);
      Edge(dc, Inset(r, 1), shadow, face);
    } else {
      Edge(dc, r, shadow, face);
    }
    // The image moves one pixel down and right with a sunken button; DrawImage receives the moved
    // position, so its mask still lines up.
    ++x;
    ++y;
  } else {
    Edge(dc, r, hilite, newLook_ ? kWindowFrame : shadow);
    Edge(dc, Inset(r, 1), face, shadow);
  }
  // A pressed button shows its plain image and is done. A checked one gets the image here and the
  // dither from DrawImage. A disabled one that is not pressed skips the copy, because DrawImage
  // builds its picture from two colours on the bare face.
  if ((e.style & TBBS_PRESSED) || !(e.style & (TBBS_DISABLED | TBBS_INDETERMINATE))) {
    auto mem = plat::MakeMemoryDc();
    mem->SelectBitmap(strip_);
    dc.BitBlt(x, y, image_.cx, image_.cy, *mem, e.image * image_.cx, 0, plat::SRCCOPY);
    if (e.style & TBBS_PRESSED) return;
  }
  DrawImage(dc, index, x, y);
}

// The parts of a disabled, checked or indeterminate button drawn through the
// image's mask (its face and highlight pixels count as background).
void CDragBar::DrawImage(plat::Dc& dc, int index, int x, int y) const {
  const Element& e = elements_[static_cast<size_t>(index)];
  const plat::ColorRef face = plat::GetSysColor(plat::COLOR_BTNFACE);
  const plat::ColorRef shadow = plat::GetSysColor(plat::COLOR_BTNSHADOW);
  const plat::ColorRef hilite = plat::GetSysColor(plat::COLOR_BTNHIGHLIGHT);
  auto ink = [&](int ix, int iy) {
    // Positions outside the cell count as background, which keeps the shifted and dithered passes
    // from reading a neighbouring button's picture.
    if (ix < 0 || iy < 0 || ix >= image_.cx || iy >= image_.cy) return false;
    plat::ColorRef c = strip_.GetPixel(e.image * image_.cx + ix, iy) & 0xFFFFFF;
    return c != (stripFace_ & 0xFFFFFF) && c != (hilite & 0xFFFFFF);
  };
  if (e.style & TBBS_DISABLED) {
    // The highlight copy goes first, one pixel down and right, and the shadow copy over it. The
    // other way round the highlight would cover parts of the shadow and spoil the engraved look.
    for (int iy = 0; iy < image_.cy; ++iy)
      for (int ix = 0; ix < image_.cx; ++ix)
        if (ink(ix, iy)) dc.SetPixel({x + ix + 1, y + iy + 1}, hilite);
    for (int iy = 0; iy < image_.cy; ++iy)
      for (int ix = 0; ix < image_.cx; ++ix)
        if (ink(ix, iy)) dc.SetPixel({x + ix, y + iy}, shadow);
  }
  if (!(e.style & (TBBS_CHECKED | TBBS_INDETERMINATE))) return;
  // The dither (a checkerboard of face and highlight) over the background.
  const plat::Rect inner = Inset(GetItemRect(index), newLook_ ? 2 : 3);
  // The area leaves out the two edge lines, plus the outline in the old look, hence the inset of 2
  // or 3. Picture pixels are skipped, and for a disabled button also the highlight copy, whose
  // shift of one pixel the second test undoes.
  for (int py = inner.top; py < inner.bottom; ++py)
    for (int px = inner.left; px < inner.right; ++px) {
      if (ink(px - x, py - y)) continue;
      if ((e.style & TBBS_DISABLED) && (ink(px - x - 1, py - y - 1))) continue;
      dc.SetPixel({px, py}, ((px + py) & 1) ? hilite : face);
    }
}

void CDragBar::RebuildStripIfColorsChanged() {
  // Without a loaded resource there is nothing to rebuild.
  if (!resourceId_ || plat::GetSysColor(plat::COLOR_BTNFACE) == stripFace_) return;
  std::vector<unsigned> ids;
  stripFace_ = plat::GetSysColor(plat::COLOR_BTNFACE);
  plat::LoadToolBarStrip(resourceId_, image_, stripFace_, ids, strip_);
}

void CDragBar::InvalidateButton(int index) {
  if (index >= 0 && index < GetCount()) InvalidateRect(GetItemRect(index));
}

// ---- Command state ----

void CDragBar::ApplyUpdate(int index, const plat::CmdUI& ui) {
  unsigned style = GetButtonStyle(index);
  style = ui.enabled() ? style & ~TBBS_DISABLED : style | TBBS_DISABLED;
  // Only a command whose update sets a check state turns its button into a check box, the mark
  // ToggleCheck looks for. The old check bits are cleared first, so a value of 0 leaves the button
  // unchecked.
  if (ui.checkSet()) {
    style &= ~(TBBS_CHECKED | TBBS_INDETERMINATE);
    style |= TBBS_CHECKBOX;
    if (ui.check() == 1) style |= TBBS_CHECKED;
    if (ui.check() == 2) style |= TBBS_INDETERMINATE;
  }
  // Idle updates come often; comparing first avoids repainting buttons whose state is the same.
  if (style != GetButtonStyle(index)) SetButtonStyle(index, style);
}

void CDragBar::UpdateFrom(int index, plat::CmdTarget* target) {
  const unsigned id = GetItemID(index);
  if (!id || (GetButtonStyle(index) & TBBS_SEPARATOR)) return;
  plat::CmdUI ui(id);
  ui.DoUpdate(target, true);
  ApplyUpdate(index, ui);
}

void CDragBar::OnIdleUpdateCmdUI(plat::CmdTarget* target) {
  for (int i = 0; i < GetCount(); ++i) UpdateFrom(i, target);
}

// Brings one button up to date at once, for the mouse handlers that cannot wait for the next idle
// update.
void CDragBar::UpdateButton(int index) { UpdateFrom(index, GetParentFrame()); }

void CDragBar::ToggleCheck(int index) {
  unsigned style = GetButtonStyle(index);
  if (!(style & TBBS_CHECKBOX)) return;
  // Shows the new check state straight away; after the command has run, OnLButtonUp calls
  // UpdateButton to take the state the command really has.
  style ^= TBBS_CHECKED;
  style &= ~TBBS_INDETERMINATE;
  SetButtonStyle(index, style);
}

// ---- Mouse ----

void CDragBar::OnLButtonDown(unsigned, plat::Point point) {
  const int index = HitTest(point);
  if (index < 0) return;  // the bar's frame moves and docks it
  UpdateButton(index);
  if (GetButtonStyle(index) & TBBS_DISABLED) return;
  dropTarget_ = nullptr;
  tracked_ = index;
  SetButtonStyle(index, GetButtonStyle(index) | TBBS_PRESSED);
  // The capture keeps moves and the release coming to the bar after the pointer has left it, which
  // dragging onto a view depends on.
  SetCapture();
  SetPrompt(GetItemID(index));
}

void CDragBar::OnMouseMove(unsigned, plat::Point point) {
  if (tracked_ < 0) return;
  // The capture was taken away during the drag, so it ends without a command. The index is copied
  // because EndTracking resets tracked_, and the mark is erased before that call clears
  // dropTarget_.
  if (GetCapture() != this) {
    const int index = tracked_;
    EraseMark();
    SetPrompt(plat::AFX_IDS_IDLEMESSAGE);
    EndTracking();
    SetButtonStyle(index, GetButtonStyle(index) & ~TBBS_PRESSED);
    return;
  }
  SetCursor(IDC_DRAG_CURSOR);
  SetButtonStyle(tracked_, GetButtonStyle(tracked_) | TBBS_PRESSED);
  MoveOverViews(point);
  InvalidateButton(tracked_);
}

void CDragBar::OnLButtonUp(unsigned, plat::Point point) {
  if (tracked_ < 0) return;
  if (GetCapture() != this) {
    OnMouseMove(0, point);  // lost the capture: ends the tracking
    return;
  }
  ReleaseCapture();
  const int index = tracked_;
  // Stays 0, so that nothing is sent, when the button is disabled or was released over neither
  // itself nor an accepting view.
  unsigned command = 0;
  plat::View* view = nullptr;
  if (HitTest(point) == index) {
    UpdateButton(index);
    if (!(GetButtonStyle(index) & TBBS_DISABLED)) {
      command = GetItemID(index);
      ToggleCheck(index);
    }
  } else {
    EraseMark();
    view = FindPageViewAt(ClientToScreen(point));
    if (view) {
      // The caret moves to the drop point before UpdateButton, so whether the command is enabled
      // is asked with the caret already there.
      if (GetDragBarServices().placeCaret) GetDragBarServices().placeCaret(view, view->ScreenToClient(ClientToScreen(point)));
      UpdateButton(index);
      if (!(GetButtonStyle(index) & TBBS_DISABLED)) {
        // The offset lets the receiver tell a drop from a click on the same button.
        command = GetItemID(index) + kDropCommandOffset;
        ToggleCheck(index);
      }
    }
  }
  SetPrompt(plat::AFX_IDS_IDLEMESSAGE);
  // Tracking ends before the command is sent, so mouse moves that arrive while it runs are not
  // taken for a drag. That is why the button and view are held in locals.
  EndTracking();
  if (command) {
    if (view)
      SendDrop(view, command);
    else
      SendToOwner(command);
  }
  // The button stays pressed until the command returns, then takes the state the command left
  // behind.
  SetButtonStyle(index, GetButtonStyle(index) & ~TBBS_PRESSED);
  UpdateButton(index);
  InvalidateButton(index);
}

void CDragBar::OnLButtonDblClk(unsigned, plat::Point point) {
  const int index = HitTest(point);
  if (index < 0 || (GetButtonStyle(index) & TBBS_DISABLED)) return;
  SendToOwner(GetItemID(index) + kDoubleClickCommandOffset);
}

void CDragBar::OnCancelMode() {
  // Nothing is sent on a cancelled drag. The button and the mark are restored while tracked_ and
  // dropTarget_ still name them.
  if (tracked_ >= 0) {
    SetButtonStyle(tracked_, GetButtonStyle(tracked_) & ~TBBS_PRESSED);
    EraseMark();
    SetPrompt(plat::AFX_IDS_IDLEMESSAGE);
  }
  if (GetCapture() == this) ReleaseCapture();
  EndTracking();
}

unsigned CDragBar::OnToolHitTest(plat::Point point) const {
  const int index = HitTest(point);
  return index < 0 ? 0 : GetItemID(index);
}

void CDragBar::OnKeyDown(unsigned key, unsigned, unsigned) {
  if (key == plat::VK_ESCAPE) OnCancelMode();
}

// A click on the bar leaves the keyboard with the page being edited.
int CDragBar::OnMouseActivate() { return plat::MA_NOACTIVATE; }

void CDragBar::EndTracking() {
  tracked_ = -1;
  dropTarget_ = nullptr;
  SetCursor(plat::IDC_ARROW);
}

// ---- Drop targets ----

plat::View* CDragBar::FindPageViewAt(plat::Point screenPoint) const {
  const DragBarServices& services = GetDragBarServices();
  // isDropTarget decides if it is set, otherwise the main frame's page view test; with neither, no
  // view takes drops.
  const auto& accepts = services.isDropTarget ? services.isDropTarget : GetMainFrameServices().isPageView;
  if (!accepts) return nullptr;
  // The search climbs from the window under the pointer through its parents, so a child window
  // inside a view leads to that view.
  for (plat::Window* w = plat::Window::WindowFromPoint(screenPoint); w; w = w->GetParent())
    if (auto* view = dynamic_cast<plat::View*>(w); view && accepts(view)) return view;
  return nullptr;
}

void CDragBar::MoveOverViews(plat::Point point) {
  const plat::Point screen = ClientToScreen(point);
  plat::View* view = FindPageViewAt(screen);
  // The mark is erased as the pointer leaves a view, while dropTarget_ still names the old one;
  // moves within one view only show it again at the new point.
  if (dropTarget_ && dropTarget_ != view) EraseMark();
  dropTarget_ = view;
  if (view && GetDragBarServices().showInsertionMark)
    GetDragBarServices().showInsertionMark(view, view->ScreenToClient(screen));
}

void CDragBar::EraseMark() {
  if (dropTarget_ && GetDragBarServices().eraseInsertionMark) GetDragBarServices().eraseInsertionMark(dropTarget_);
  dropTarget_ = nullptr;
}

// ---- Messages to the owner ----

void CDragBar::SetPrompt(unsigned id) {
  if (auto* frame = dynamic_cast<plat::MainFrame*>(GetParentFrame())) frame->SetMessageText(PromptOf(id));
}

void CDragBar::SendToOwner(unsigned command) {
  if (plat::FrameWnd* frame = GetParentFrame()) frame->SendCommand(command);
}

// The element goes where it was dropped: the view's frame becomes the active
// one and the command starts at that view.
void CDragBar::SendDrop(plat::View* view, unsigned command) {
  plat::FrameWnd* frame = view->GetParentFrame();
  // The child window is activated before its view, and each step is skipped if already in effect.
  // Unlike SendToOwner, the command then starts at the view itself.
  if (auto* child = dynamic_cast<plat::ChildFrame*>(frame); child && !child->IsActive()) child->MDIActivate();
  if (frame && frame->GetActiveView() != view) frame->SetActiveView(view);
  plat::RouteCommandFrom(view, command);
}
