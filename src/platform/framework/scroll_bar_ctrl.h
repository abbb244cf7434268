#pragma once
// A vertical scroll bar control inside a window's client area, as a child
// window of its own: its range and position belong to the program, which
// hears of each use of the bar through the parent's OnVScroll and moves the
// thumb itself (SetScrollPos). Without a host the control keeps its state
// all the same, and UserScroll acts as the user would.
#include <memory>

#include "platform/gdi/geometry.h"

namespace plat {

class Window;

class ScrollBarCtrl {
 public:
  ScrollBarCtrl();
  ~ScrollBarCtrl();  // the bar goes with the object
  ScrollBarCtrl(const ScrollBarCtrl&) = delete;
  ScrollBarCtrl& operator=(const ScrollBarCtrl&) = delete;

  // A bar at `rect` (the parent's client coordinates) with control id `id`.
  void Create(Window* parent, const Rect& rect, unsigned id);
  void DestroyWindow();
  unsigned GetDlgCtrlID() const;
  Window* GetParent() const;

  void MoveWindow(const Rect& rect);
  Rect GetRect() const;
  void ShowWindow(bool show);
  bool IsWindowVisible() const;

  // The position runs from `minimum` to `maximum`; the thumb's length shows
  // `page` of it (0: a small thumb).
  void SetScrollRange(int minimum, int maximum);
  void GetScrollRange(int* minimum, int* maximum) const;
  void SetPageSize(int page);
  // Clamped into the range; the thumb moves there.
  void SetScrollPos(int pos);
  int GetScrollPos() const;

  // As the user does it: the parent's OnVScroll with this code.
  void UserScroll(unsigned code, int thumbPos = 0);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
