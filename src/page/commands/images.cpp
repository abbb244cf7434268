/*
 * Translates between the attributes of an img tag and the values the image and movie dialogs edit.
 * The two reading functions and the two building functions are pairs: what one reads, the other
 * writes back in a fixed order, followed by the old tag's attributes that no dialog field covers.
 * Default values are mostly expressed by writing no attribute at all. The inline movie tag and the
 * conversion test stand apart and serve the insert commands.
 */
#include "page/commands/images.h"

#include "page/engine/ascii_text.h"
#include "page/engine/entities.h"
#include "page/engine/tag_text.h"

namespace {

// The name comes with its leading blank and equals sign: " width=" with 40 gives width="40" or
// width=40. An empty value writes nothing, so clearing a dialog field removes the attribute.
void Add(std::string& tag, const char* name, const std::string& value, bool quoted) {
  if (value.empty()) return;
  tag += name;
  tag += quoted ? '"' + PageValue(value) + '"' : PageValue(value);
}

void AddAlign(std::string& tag, int code) {
  if (const std::string_view word = ImageAlignWord(code); !word.empty()) tag += " align=" + std::string(word);
}

}  // namespace

ImageTagValues ImageValuesOf(std::string_view attrs) {
  ImageTagValues v;
  v.file = TypedAttributeValue(attrs, "src");
  v.width = TypedAttributeValue(attrs, "width");
  v.height = TypedAttributeValue(attrs, "height");
  v.hspace = TypedAttributeValue(attrs, "hspace");
  v.vspace = TypedAttributeValue(attrs, "vspace");
  v.alt = TypedAttributeValue(attrs, "alt");
  v.border = TypedAttributeValue(attrs, "border");
  v.mapName = TypedAttributeValue(attrs, "usemap");
  // The dialog shows the bare map name; BuildImageTag puts the '#' back.
  if (!v.mapName.empty() && v.mapName[0] == '#') v.mapName.erase(0, 1);
  v.align = ImageAlignCode(TypedAttributeValue(attrs, "align"));
  return v;
}

std::string BuildImageTag(const ImageTagValues& v, bool quoteSizes, std::string_view oldAttrs) {
  // The src is written even when the file is empty, unlike in BuildMovieTag, where an empty still
  // image leaves it out.
  std::string tag = "<img src=\"" + PageValue(v.file) + "\"";
  Add(tag, " width=", v.width, quoteSizes);
  Add(tag, " height=", v.height, quoteSizes);
  Add(tag, " hspace=", v.hspace, quoteSizes);
  Add(tag, " vspace=", v.vspace, quoteSizes);
  Add(tag, " alt=", v.alt, true);
  // A '#' typed by the user is not doubled: "nav" and "#nav" both give usemap="#nav".
  if (!v.mapName.empty())
    tag += " ismap usemap=\"" + std::string(v.mapName[0] == '#' ? "" : "#") + PageValue(v.mapName) + "\"";
  AddAlign(tag, v.align);
  Add(tag, " border=", v.border, true);
  // The list must name every attribute written above. One missing from it would appear twice, or
  // come back from the old tag after the user cleared it.
  AppendKeptAttributes(tag, oldAttrs,
                       {"src", "width", "height", "hspace", "vspace", "border", "usemap", "ismap", "alt", "align"});
  return tag + ">";
}

MovieTagValues MovieValuesOf(std::string_view attrs) {
  MovieTagValues v;
  v.still = TypedAttributeValue(attrs, "src");
  v.movie = TypedAttributeValue(attrs, "dynsrc");
  v.width = TypedAttributeValue(attrs, "width");
  v.height = TypedAttributeValue(attrs, "height");
  v.hspace = TypedAttributeValue(attrs, "hspace");
  v.vspace = TypedAttributeValue(attrs, "vspace");
  v.alt = TypedAttributeValue(attrs, "alt");
  v.align = ImageAlignCode(TypedAttributeValue(attrs, "align"));
  // No loop attribute and loop=1 both stay at 0, Once. "infinite" in any case gives 2, and another
  // value such as 3 gives 1 with the count "3".
  if (HasAttribute(attrs, "loop")) {
    const std::string loop = TypedAttributeValue(attrs, "loop");
    if (EqualsNoCase(loop, "infinite")) v.loop = 2;
    else if (loop != "1") v.loop = 1, v.loopCount = loop;
  }
  // The attribute's presence is enough; its value is not looked at.
  v.controls = HasAttribute(attrs, "controls") ? 1 : 0;
  // Any value other than mouseover reads as 0, for which BuildMovieTag writes no start attribute.
  v.start = EqualsNoCase(TypedAttributeValue(attrs, "start"), "mouseover") ? 1 : 0;
  return v;
}

std::string BuildMovieTag(const MovieTagValues& v, std::string_view oldAttrs) {
  std::string tag = "<img";
  Add(tag, " src=", v.still, true);
  Add(tag, " width=", v.width, false);
  Add(tag, " height=", v.height, false);
  Add(tag, " hspace=", v.hspace, false);
  Add(tag, " vspace=", v.vspace, false);
  Add(tag, " alt=", v.alt, true);
  AddAlign(tag, v.align);
  Add(tag, " dynsrc=", v.movie, true);
  // Once writes nothing, so a tag that had loop=1 comes back without the attribute.
  if (v.loop == 2) tag += " loop=infinite";
  // An empty count would write a bare "loop=": it plays once, as no attribute does.
  if (v.loop == 1 && !v.loopCount.empty()) tag += " loop=" + PageValue(v.loopCount);
  if (v.controls) tag += " controls";
  if (v.start == 1) tag += " start=mouseover";
  // These are the attributes the movie dialog edits; others, border among them, are carried over
  // from the old tag.
  AppendKeptAttributes(tag, oldAttrs,
                       {"dynsrc", "src", "width", "height", "hspace", "vspace", "align", "loop", "controls", "start",
                        "alt"});
  return tag + ">";
}

std::string BuildInlineMovieTag(const std::string& movieLink, const std::string& stillLink) {
  std::string tag = "<img dynsrc=\"" + movieLink + "\"";
  if (!stillLink.empty()) tag += " src=\"" + stillLink + "\"";
  return tag + ">";
}

bool IsOfferedWebConversion(std::string_view path) {
  // The extension of the file's own name: a dot in a folder name is no extension.
  const size_t slash = path.rfind('/');
  // For "photos.old/cat" the name is "cat", which has no dot, so no conversion is offered; for
  // "photos/cat.bmp" it is.
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  // Only the text after the last dot counts: "cat.gif.png" is offered for its png, and so is
  // "cat.jpeg", since only the short form jpg is exempt.
  const std::string_view ext = name.substr(dot + 1);
  return !EqualsNoCase(ext, "gif") && !EqualsNoCase(ext, "jpg");
}
