/*
 * Draws the framed colour boxes of dialogs and serves the Pick button and value edit beside each.
 * A row's text member is the shared state: typing copies the edit into it, Pick replaces it with
 * the chosen colour, and both then invalidate the swatch so that painting reads the member again.
 * A text that is no colour is painted in the row's fallback.
 */
#include "page/dialogs/color_swatch.h"

#include <algorithm>
#include <array>
#include <vector>

#include "imagefiles/bitmap_info.h"
#include "imagefiles/row_buffer.h"
#include "page/dialogs/element_dialog.h"
#include "page/engine/color_text.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/dialog.h"
#include "platform/ui/owner_draw.h"

void DrawColorSwatch(plat::Dc& dc, const plat::Rect& rc, int red, int green, int blue, int maxWidth) {
  const int width = std::min(rc.Width(), maxWidth);
  if (width <= 0 || rc.Height() <= 0) return;
  BitmapInfo info;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = 1;
  info.bmiHeader.biBitCount = 24;
  // One scan line serves each row in turn, three bytes a pixel in blue, green, red order. The four
  // spare bytes cover rounding up to a multiple of four: a width of 5 fills 15 bytes, 16 when
  // rounded, and 19 are there.
  std::vector<unsigned char> row(static_cast<size_t>(width) * 3 + 4);
  auto fill = [&](int x, int r, int g, int b) {
    row[x * 3] = static_cast<unsigned char>(b);
    row[x * 3 + 1] = static_cast<unsigned char>(g);
    row[x * 3 + 2] = static_cast<unsigned char>(r);
  };
  for (int y = 0; y < rc.Height(); ++y) {
    const bool edge = y == 0 || y == rc.Height() - 1;
    // The top row is tested first, so a box one pixel high is dark, not light.
    const int shade = y == 0 ? 0 : 255;
    for (int x = 0; x < width; ++x) {
      if (edge) fill(x, shade, shade, shade);
      else if (x == 0) fill(x, 0, 0, 0);
      else if (x == width - 1) fill(x, 255, 255, 255);
      else fill(x, red, green, blue);
    }
    DrawRgbRow(dc, rc.left, rc.top + y, width, 1, 0, 0, 0, 1, row.data(), &info, DIB_RGB_COLORS);
  }
}

plat::ColorRef SwatchColorOf(const std::string& text, plat::ColorRef fallback) {
  if (text.empty() || !IsColorText(text)) return fallback;
  int r = 0, g = 0, b = 0;
  ParseColorText(text, r, g, b);
  return plat::RGB(r, g, b);
}

bool PickColorText(std::string& value) {
  plat::ColorRef color = SwatchColorOf(value, plat::RGB(0, 0, 0));
  std::array<plat::ColorRef, 16> custom{};
  const PageDialogServices& services = GetPageDialogServices();
  if (services.loadCustomColors) services.loadCustomColors(custom);
  // Cancel leaves here, before the text or the stored custom colours are touched.
  if (!plat::ChooseColor(color, custom)) return false;
  if (services.saveCustomColors) services.saveCustomColors(custom);
  value.clear();
  FormatColorText(value, plat::GetRValue(color), plat::GetGValue(color), plat::GetBValue(color));
  return true;
}

bool HandleColorRowCommand(plat::Dialog& dialog, const std::vector<ColorRowBinding>& rows, int id, int notifyCode) {
  for (const ColorRowBinding& row : rows) {
    if (id == row.pick && notifyCode == plat::BN_CLICKED) {
      // The exchange comes first because UpdateData(false) writes the members back and would undo
      // typing not yet read.
      if (dialog.UpdateData(true) && PickColorText(*row.member)) {
        dialog.UpdateData(false);
        dialog.Invalidate(row.swatch);
      }
      return true;
    }
    if (id == row.edit && notifyCode == plat::EN_CHANGE) {
      *row.member = dialog.GetDlgItemText(row.edit);
      dialog.Invalidate(row.swatch);
      return true;
    }
  }
  return false;
}

void DrawColorRowSwatch(const std::vector<ColorRowBinding>& rows, int id, plat::DrawItemStruct& item) {
  if (!item.dc) return;
  for (const ColorRowBinding& row : rows) {
    if (id != row.swatch) continue;
    const plat::ColorRef c = SwatchColorOf(*row.member, row.fallback);
    DrawColorSwatch(*item.dc, item.rcItem, plat::GetRValue(c), plat::GetGValue(c), plat::GetBValue(c));
  }
}
