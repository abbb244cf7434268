#pragma once
// The framed colour swatch of the colour rows of dialogs: a dark top row and
// left column, a light bottom row and right column and the colour between,
// drawn row by row through the palette path (dithered on palette displays).

#include <string>

#include "platform/gdi/geometry.h"

namespace plat {
class Dc;
}

void DrawColorSwatch(plat::Dc& dc, const plat::Rect& rc, int red, int green, int blue, int maxWidth = 0x7fff);

// The colour a swatch shows for a colour text: the text's colour when it is
// one, else `fallback`.
plat::ColorRef SwatchColorOf(const std::string& text, plat::ColorRef fallback);

// Pick: the colour chooser, started at the colour of `text` (black when it is
// none), with the program's custom colours. On OK `text` becomes the chosen
// colour as six upper-case hex digits and the result is true.
bool PickColorText(std::string& text);
