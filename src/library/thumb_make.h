#pragma once
// What a library learns of one image file: its thumbnail, its width and
// height as text, the name of its file type and its size as text.

#include <cstdint>
#include <functional>
#include <string>

#include "library/thumb_library.h"
#include "platform/imaging/imaging.h"

struct ThumbFacts {
  ThumbBlock thumbnail;
  std::string widthText, heightText, typeName, sizeText;
  ThumbFacts() { thumbnail.fill(kThumbWhite); }
};

// Scales a picture of width x height (row(y) gives row y counted from the
// top as 3-byte blue, green, red pixels) into the centre of `block` by
// nearest neighbour and dithers it onto the palette cube; a picture that
// fits is not scaled. The rest of the block is left as it is.
void DrawIntoThumbnail(ThumbBlock& block, int width, int height,
                       const std::function<const uint8_t*(int y)>& row);

// "%dKB" of the length rounded to the nearest kilobyte (64-bit arithmetic).
std::string ThumbSizeText(int64_t length);

// False when the imaging toolkit does not know the file as an image: then
// nothing is filled. A file it knows but neither decoder reads still gives
// true, with a white thumbnail and empty width and height texts. A
// PostScript file is read only with `postScript` Run.
bool ReadThumbFacts(const std::string& path, ThumbFacts& facts,
                    plat::PostScriptRead postScript = plat::PostScriptRead::Refuse);
