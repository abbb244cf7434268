// The text renderer: a text object's string, font, style and colours become
// its colour and alpha rows, one glyph at a time through 1-bit glyph masks
// of the platform's fonts; the Edit Text caret is bit 0 of the alpha bytes.
#pragma once

#include <string>

#include "imageeditor/text_layer.h"
#include "platform/gdi/font.h"

class CImageView;

// The measures of a text for a font and style.
struct TextBox {
  int margin = 1;       // m: a character's average width / 8, at least 1
  int lineAdvance = 0;  // from one line's top to the next
  int width = 0, height = 0;
  int ascentHeight = 0;  // tmHeight
};

// The font of a text object (height clamped to 1..kMaxTextHeight, unturned).
plat::LogFont TextFontOf(const CTextLayer& text);
TextBox MeasureTextBox(const CTextLayer& text, const std::string& string, int style);

// Modes: 0 renders, 1 renders and shows the caret, -1 only shows the caret,
// -2 only hides it. An object with an angle is rendered upright and turned.
void RenderTextObject(CImageView* view, CTextLayer* text, int mode);

// Edit Text keys: characters (13 and 32..127 insert, 8 deletes back, 27
// empties) and the caret keys (arrows, Delete).
void TextEditChar(CImageView* view, CTextLayer* text, unsigned code);
void TextEditKey(CImageView* view, CTextLayer* text, unsigned key);
