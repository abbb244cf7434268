#pragma once
// Line ends in preformatted text (pre, listing, xmp, plaintext and text
// areas, where lines do not wrap): a line feed ends the line there, in the
// layout walk and in the paint walk alike, so that both break at the same
// places.

// True when the byte at `at` ends a line of preformatted text: a line feed,
// or a carriage return not followed by one (CR LF ends one line, not two).
// The first line end right after the start tag of a preformatted block
// makes no line of its own, as the block already starts on a new line.
bool PreformattedLineEnd(const char* text, int length, int at);
