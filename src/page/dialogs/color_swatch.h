#pragma once
// The framed colour swatch of the colour rows of dialogs: a dark top row and
// left column, a light bottom row and right column and the colour between,
// drawn row by row through the palette path (dithered on palette displays).

#include <string>
#include <vector>

#include "platform/gdi/geometry.h"

namespace plat {
class Dc;
class Dialog;
struct DrawItemStruct;
}

void DrawColorSwatch(plat::Dc& dc, const plat::Rect& rc, int red, int green, int blue, int maxWidth = 0x7fff);

// The colour a swatch shows for a colour text: the text's colour when it is
// one, else `fallback`.
plat::ColorRef SwatchColorOf(const std::string& text, plat::ColorRef fallback);

// The colour chooser for a colour text: it opens at the text's colour (black
// when the text is none) with the custom colours of the settings; on OK the
// custom colours are kept and the text becomes six upper-case hexadecimal
// digits. True on OK.
bool PickColorText(std::string& value);

// One colour row of a dialog: its swatch, Pick button and value edit, the
// member the edit exchanges with, and the colour shown while it holds none.
struct ColorRowBinding {
  int swatch, pick, edit;
  std::string* member;
  plat::ColorRef fallback;
};
// Pick (exchanges the data first, then refreshes the controls) and the
// edit's change (the swatch follows typing); true when `id` was one of them.
bool HandleColorRowCommand(plat::Dialog& dialog, const std::vector<ColorRowBinding>& rows, int id, int notifyCode);
// Paints the swatch `id` when it is one of the rows'.
void DrawColorRowSwatch(const std::vector<ColorRowBinding>& rows, int id, plat::DrawItemStruct& item);
