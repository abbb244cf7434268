#pragma once
// Images and inline movies in pages: the img tags the insert commands and
// the property routines write, read back into the dialogs' values, and the
// rule that offers a file for conversion to a web image.

#include <string>
#include <string_view>

// What Image Properties edits (user text, as the dialog holds it).
struct ImageTagValues {
  std::string file, width, height, hspace, vspace, alt, mapName, border;
  int align = 2;  // ImageAlignCode
};
ImageTagValues ImageValuesOf(std::string_view attrs);

// "<img src=\"file\"" and the members in their fixed order. `quoteSizes`
// false (the drop insert) writes width, height and both spaces without
// quotes. `oldAttrs`: the attributes of the tag being rewritten, those the
// dialog does not edit kept behind the edited ones.
std::string BuildImageTag(const ImageTagValues& v, bool quoteSizes, std::string_view oldAttrs = {});

// What Movie Properties edits.
struct MovieTagValues {
  std::string still, movie, width, height, hspace, vspace, alt, loopCount;
  int align = 2;
  int loop = 0;   // 0 Once, 1 Play # (loopCount), 2 Infinite
  int controls = 0;
  int start = 0;  // 0 when downloaded, 1 when the mouse passes over
};
MovieTagValues MovieValuesOf(std::string_view attrs);
std::string BuildMovieTag(const MovieTagValues& v, std::string_view oldAttrs);

// Insert > Inline Movie: the movie's link text and, when one was chosen,
// the still image's.
std::string BuildInlineMovieTag(const std::string& movieLink, const std::string& stillLink);

// A file whose name has an extension other than gif and jpg (any case) is
// offered conversion to a web image; a name without one is not.
bool IsOfferedWebConversion(std::string_view path);
