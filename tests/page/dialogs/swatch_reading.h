// Reading back what a dialog's owner-drawn colour swatch shows.
#pragma once

#include "platform/gdi/dc.h"
#include "platform/ui/dialog.h"

// The colour in the middle of a swatch as the dialog paints it now.
inline plat::ColorRef SwatchMiddle(plat::Dialog& d, int swatchId) {
  plat::Bitmap bitmap(20, 14);
  auto dc = plat::MakeMemoryDc();
  plat::Bitmap old = dc->SelectBitmap(bitmap);
  plat::DrawItemStruct item;
  item.ctlId = swatchId;
  item.dc = dc.get();
  item.rcItem = {0, 0, 20, 14};
  d.OnDrawItem(swatchId, item);
  dc->SelectBitmap(old);
  return bitmap.GetPixel(10, 6);
}
