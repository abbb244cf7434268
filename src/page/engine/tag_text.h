#pragma once
// Writing start tags again: the attributes a dialog edits in their fixed
// order, then every other attribute of the old tag in its old order, each
// as a space, the name, '=' and the value in double quotes.

#include <initializer_list>
#include <string>
#include <string_view>

#include "page/engine/ascii_text.h"

// The tag whose '<' is at `pos`: its name in lower case (an end tag keeps
// its '/') and its attribute list. False when no '<' stands there.
struct ScannedTag {
  std::string name;     // lower case
  std::string written;  // as written in the text
  std::string attrs;  // the scanner's flat list
  bool closing = false;
  std::string bare() const { return closing ? name.substr(1) : name; }
};
bool ScanTagAtPos(std::string_view text, int pos, ScannedTag& tag);

// A value as it stands inside double quotes: '"' becomes &quot;.
std::string QuoteValue(std::string_view value);

// " name=\"value\"" for each attribute of `attrs` whose name is not in `edited`.
void AppendKeptAttributes(std::string& out, std::string_view attrs, std::initializer_list<std::string_view> edited);

// The value of an attribute, or empty when the tag has none.
std::string AttributeValue(std::string_view attrs, std::string_view name);

// What a dialog shows of an attribute and writes back: the value as the user
// typed it (references read as their characters), and a typed value as it
// stands inside the quotes (markup characters as references).
std::string TypedAttributeValue(std::string_view attrs, std::string_view name);
std::string PageValue(std::string_view typed);
bool HasAttribute(std::string_view attrs, std::string_view name);

// The alignment of an img tag as the image and movie dialogs show it: 0 top,
// 1 middle, 2 bottom (also any unknown or missing value), 3 absbottom, 4
// left, 5 right; "texttop", "absmiddle" and "baseline" read as 0, 1 and 2.
int ImageAlignCode(std::string_view align);
// The align word written for a code; empty for 2 (bottom, the default).
std::string_view ImageAlignWord(int code);
