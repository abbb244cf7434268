#pragma once
// The path translation passes over a page's text: every link attribute of
// the link tags rewritten to local form or to server form, and the meta
// element that binds the page to its list. Pure text work, no view.

#include <functional>
#include <string>
#include <string_view>

// Converts one link's path (the part before its query or fragment) to the other form.
using LinkConverter = std::function<std::string(const std::string& link)>;

// One pass over `text` into a new buffer: each tag that starts with one of
// "<img ", "<frame ", "<bgsound " (src, dynsrc), "<body ", "<table ",
// "<td ", "<th " (background), "<a ", "<area " (href), without regard to
// case, is written again as <name attr="value" ...> with its link
// attributes converted. Comments and the content of script and style
// elements are copied as they are. `lastTagStart` (when given) receives
// the offset in the result of the last tag written again, -1 when none.
std::string TranslateLinks(std::string_view text, const LinkConverter& convert, int* lastTagStart = nullptr);

// The attribute `name` of the flat list `attrs` (ParseTag's form) converted
// in place: empty values and links to an anchor of the same page stay.
void TranslateAttribute(std::string& attrs, std::string_view name, const LinkConverter& convert);

// The tag text "<name a="v" b="w">" for a flat attribute list.
std::string BuildTag(std::string_view name, std::string_view attrs);

// Writes the binding element into `text` for `ptlPath`: the first
// <meta name=PTLfile ...> with a content attribute is rebuilt (its other
// attributes kept behind the content); else a new one goes before
// "</head>", else before "<title>", else before "<body", else at 0.
// Returns the offset the caret goes to: the element's start when rebuilt,
// just behind it when inserted.
int WritePtlBinding(std::string& text, const std::string& ptlPath);
