#pragma once
// Font Color, Font Face, Character Properties, Paragraph Properties and the
// marquee commands: each shows its dialog, then edits through the inline
// style engine as one undo step. False when the dialog was cancelled or
// nothing was changed.

#include <string>
#include <vector>

#include "page/commands/command_context.h"

// Text > Color: the dialog preset from the colour at the caret.
bool RunFontColor(const CommandContext& ctx);
// Text > Face: `faces` is the list of installed faces.
bool RunFontFace(const CommandContext& ctx, const std::vector<std::string>& faces);
// `styleIndex` and `sizeIndex`: what the formatting bar's boxes last showed.
bool RunParagraphProperties(const CommandContext& ctx, int styleIndex);
bool RunCharacterProperties(const CommandContext& ctx, int sizeIndex);

// Text > Marquee, and the properties of the marquee whose start tag is at the caret.
bool InsertMarquee(const CommandContext& ctx);
void EditMarqueeProperties(const CommandContext& ctx, const std::string& attrs);
