// A small white image in a view, driven by synthetic mouse events, and its
// pixels as pictures of characters.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_test_util.h"
#include "imageeditor/image_doc.h"
#include "imageeditor/image_view.h"
#include "platform/framework/input.h"

namespace edtest {

// Bgr lists blue first, as the pixel bytes do, so red is the last value.
constexpr Bgr kWhite{255, 255, 255};
constexpr Bgr kRed{0, 0, 255};   // colour slot 1
constexpr Bgr kBlue{255, 0, 0};  // colour slot 3

// Keeps a document and one active view together. Tests pick a tool with Use, send mouse events,
// then compare Pixels.
class ToolFixture : public ::testing::Test {
 protected:
  void MakeImage(int w, int h, Bgr fill = kWhite) {
    doc.SetImage(SolidRows(w, h, fill), w, h);
    // Follows each SetImage, so that the view works on the new image.
    view.SyncAreaImage();
  }
  void SetUp() override {
    doc.AddView(&view);
    MakeImage(10, 10);
    view.m_active = 1;
    view.SetClientSize(400, 400);
  }
  void TearDown() override {
    // A test may end between Down and Up, so any capture is given up before the view leaves the
    // document.
    view.ReleaseCapture();
    doc.RemoveView(&view);
  }

  void Use(int tool, int brush = 20) {
    view.SelectTool(tool);
    view.SelectBrush(brush);
  }
  void Down(int x, int y, unsigned keys = 0) { view.OnLButtonDown(plat::MK_LBUTTON | keys, {x, y}); }
  // The left button counts as held by default; pass 0 for a plain hover.
  void Move(int x, int y, unsigned buttons = plat::MK_LBUTTON) { view.OnMouseMove(buttons, {x, y}); }
  void Up(int x, int y) { view.OnLButtonUp(0, {x, y}); }
  void RDown(int x, int y, unsigned keys = 0) { view.OnRButtonDown(plat::MK_RBUTTON | keys, {x, y}); }
  void RUp(int x, int y) { view.OnRButtonUp(0, {x, y}); }
  // The modifier keys go with the press only, not with the move or release.
  void Drag(plat::Point a, plat::Point b, unsigned keys = 0) {
    Down(a.x, a.y, keys);
    Move(b.x, b.y);
    Up(b.x, b.y);
  }

  Bgr Pixel(int x, int y) const { return At(doc.m_image, x, y); }
  void SetPixel(int x, int y, Bgr c) {
    // Three bytes per pixel in b, g, r order. Coordinates are not checked, so they must lie inside
    // the image.
    uint8_t* p = doc.m_image[y] + x * 3;
    p[0] = c.b, p[1] = c.g, p[2] = c.r;
  }
  // '#' for `ink`, '.' for white, '?' for anything else.
  std::vector<std::string> Pixels(Bgr ink = kRed) const {
    std::vector<std::string> rows;
    for (int y = 0; y < doc.m_imageHeight; ++y) {
      std::string row;
      for (int x = 0; x < doc.m_imageWidth; ++x) {
        const Bgr p = Pixel(x, y);
        row += p == ink ? '#' : p == kWhite ? '.' : '?';
      }
      rows.push_back(row);
    }
    return rows;
  }

  CImageDoc doc;
  CImageView view;
};

}  // namespace edtest
