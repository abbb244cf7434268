#pragma once
// How every reader of a page's addresses reads one (a link, a picture, a
// frame, a form's action, a style sheet's url()): its references as their
// characters first, then its path, query and fragment apart, as a browser
// reads it. A local file is found by the path alone; a web address is
// fetched by its path and query; the fragment names a place. Whatever
// rewrites an address changes its path only and writes its query and
// fragment back as the page stores them.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "page/engine/paths.h"

// An address as characters (references already read) split: the fragment
// from its first '#', the query from the first '?' before that, the path
// before both. Query and fragment keep their '?' and '#' and are empty
// when the address has none.
struct AddressParts {
  std::string_view path, query, fragment;
};
AddressParts SplitAddress(std::string_view address);

// An address as a page stores it (an attribute value, page text): read as
// PageTextToAddress reads it, so that "r&#38;d.htm" names the file r&d.htm
// and "a.htm?x=1&amp;y=2" has the query "?x=1&y=2", then split as
// SplitAddress splits it. `storedTail` is the query and fragment as the
// page stores them.
struct StoredAddress {
  std::string path, query, fragment;  // characters
  std::string storedTail;             // page text
};
StoredAddress ReadStoredAddress(std::string_view pageText);

// The characters of stored page text as PageTextToAddress gives them (it
// reads them here). With `storedAt`, for each byte of the result where the
// character that gives it begins in `pageText`, and one more entry holding
// pageText.size(): a place found in the characters is a place in the
// stored text too.
std::string AddressCharacters(std::string_view pageText, std::vector<size_t>* storedAt);

// The local file a link (as characters) of a page in `ctx` names: by the
// link's path alone, its query and fragment no part of the file.
std::string LocalFileOfLink(const LinkContext& ctx, std::string_view link);
