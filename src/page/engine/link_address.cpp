/*
 * Turns stored page text into address characters and splits them, with a byte map back to the
 * stored text so that query and fragment can be handed on exactly as stored.
 */
#include "page/engine/link_address.h"

#include <algorithm>

#include "page/engine/entities.h"
#include "platform/os/utf8.h"

AddressParts SplitAddress(std::string_view address) {
  AddressParts parts;
  const size_t hash = std::min(address.find('#'), address.size());
  // Bounded by the '#', so a '?' behind it stays in the fragment: "a.htm#b?c" has no query.
  const size_t question = std::min(address.find('?'), hash);
  parts.path = address.substr(0, question);
  parts.query = address.substr(question, hash - question);
  parts.fragment = address.substr(hash);
  return parts;
}

std::string AddressCharacters(std::string_view pageText, std::vector<size_t>* storedAt) {
  std::string out;
  out.reserve(pageText.size());
  if (storedAt) storedAt->clear(), storedAt->reserve(pageText.size() + 1);
  for (size_t i = 0; i < pageText.size();) {
    const size_t before = out.size();
    size_t length = 0;
    // An '&' that gives no character is copied as a plain byte.
    if (const char32_t c = pageText[i] == '&' ? ReferenceAt(pageText, i, length) : 0; c != 0) {
      plat::AppendUtf8(out, c);
    } else {
      out += pageText[i];
      length = 1;
    }
    if (storedAt) {
      // Mostly one byte a character: appended without a ranged insert.
      if (out.size() == before + 1) storedAt->push_back(i);
      else storedAt->insert(storedAt->end(), out.size() - before, i);
    }
    i += length;
  }
  // Keeps the lookup by path length in range when the address is all path.
  if (storedAt) storedAt->push_back(pageText.size());
  return out;
}

StoredAddress ReadStoredAddress(std::string_view pageText) {
  std::vector<size_t> storedAt;
  const std::string address = AddressCharacters(pageText, &storedAt);
  const AddressParts parts = SplitAddress(address);
  StoredAddress read;
  read.path = std::string(parts.path);
  read.query = std::string(parts.query);
  read.fragment = std::string(parts.fragment);
  // For "r&#38;d.htm?x=1" the path "r&d.htm" has 7 bytes, and storedAt[7] is 11, where the stored
  // '?' stands.
  read.storedTail = std::string(pageText.substr(storedAt[parts.path.size()]));
  return read;
}

std::string LocalFileOfLink(const LinkContext& ctx, std::string_view link) {
  return MakeAbsolutePath(ctx, std::string(SplitAddress(link).path));
}
