#pragma once
// The references style text makes: "@import" rules and "url()" values, in a
// linked style sheet, a <style> block or a style attribute's value.

#include <cstddef>
#include <string_view>
#include <vector>

struct StyleRef {
  size_t pos = 0;  // where the address's text begins in the style text
  size_t length = 0;
  bool import = false;  // an @import: a style sheet, which makes references in turn
};

// The references of `css` in their order. Comments and other strings are
// passed over; an address that names no file (empty, a place of the page,
// inline "data:") is left out.
void StyleReferences(std::string_view css, std::vector<StyleRef>& out);

// Where the <style> block whose text begins at `from` ends: the '<' of its
// end tag, or the end of `text` when there is none.
size_t StyleBlockEnd(std::string_view text, size_t from);

// Whether the tag text from its '<' to its '>' may hold a style attribute
// (the word "style" in any case), so that other tags are not parsed for it.
bool MayHoldStyleAttribute(std::string_view tagText);
