#pragma once
// File > Open: the open dialog with image preview, its type list built from
// the document templates.

#include <string>

namespace plat {
class DocManager;
class DocTemplate;
}  // namespace plat

// Appends "<filter name>|*<ext>|" for a template that has both (";*.html"
// after the page template's pattern) and counts it. With `defaultExt` the
// extension without its dot goes there and `filterIndex` points at the entry.
bool AppendFilterSuffix(std::string& filter, const plat::DocTemplate& tmpl, std::string* defaultExt,
                        int* filterCount, int* filterIndex);
// Every template's entry in the order they were added, then "All Files (*.*)".
std::string BuildOpenFilter(const plat::DocManager& manager, std::string* defaultExt);
// Runs the file dialog with preview: with `tmpl`, only that template's type
// is listed, else every template's. True when the user chose a file, which
// is then in `fileName`.
bool DoPromptFileName(const plat::DocManager& manager, std::string& fileName, const std::string& title,
                      unsigned flags, bool openDialog, const plat::DocTemplate* tmpl);
