#pragma once
// A list of equally sized small pictures for list and tree controls.
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/gdi/geometry.h"

namespace plat {

class ImageList {
 public:
  ImageList(int cx, int cy);
  ~ImageList();
  ImageList(const ImageList&) = delete;
  ImageList& operator=(const ImageList&) = delete;

  Size ImageSize() const;
  int GetImageCount() const;
  // Cuts a bitmap (a Qt resource path like ":/res/bitmaps/255.bmp" or a file)
  // into images of the list's width; pixels of `maskColor` become transparent.
  // Returns the number of images added, 0 when the bitmap cannot be read.
  int AddBitmapStrip(std::string_view path, ColorRef maskColor);
  // Adds one picture of 24-bit rows (blue, green, red; top row first; rows of
  // width * 3 bytes), scaled to the list's size. Returns its index, -1 on error.
  int AddBgrRows(int width, int height, const uint8_t* rows);
  bool ReplaceBgrRows(int index, int width, int height, const uint8_t* rows);
  void RemoveAll();

  struct Impl;
  Impl* impl() const { return impl_.get(); }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
