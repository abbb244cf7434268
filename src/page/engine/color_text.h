#pragma once
// The text forms of colours in pages and settings, and the GIF signature test.

#include <string>
#include <string_view>

// 1 for six hex digits, '#' or '$' and six hex digits, or one of the 16
// colour names (any case); else 0.
int IsColorText(std::string_view text);

// The components of a colour text (check it with IsColorText first).
void ParseColorText(std::string_view text, int& red, int& green, int& blue);

// Appends the colour as six upper-case hex digits, red first, no '#'.
void FormatColorText(std::string& out, int red, int green, int blue);

// 1 when the file opens and begins with "GIF87a" or "GIF89a".
int IsGifFile(const std::string& path);
