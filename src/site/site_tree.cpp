/*
 * Keeps the link and kind lists of recorded pages and stores or loads the whole tree through an
 * archive. The two vectors of lists run in parallel: m_mapPageLinks gives a page one index that
 * serves both. StoreSiteTree and LoadSiteTree must name the same fields in the same order and with
 * matching count widths, since the record carries no field names. The file functions only wrap
 * these two.
 */
#include "site/site_tree.h"

#include <algorithm>

void SiteLinkList::Serialize(plat::Archive& ar) {
  if (ar.IsStoring()) ar.WriteStringArray(links);
  else links = ar.ReadStringArray();
}

void SiteKindList::Serialize(plat::Archive& ar) {
  if (ar.IsStoring()) ar.WriteWordArray(kinds);
  else kinds = ar.ReadWordArray();
}

// The new index is taken from the link lists, so it fits the kinds only while both vectors have
// equal length. Recording a key again points it at fresh empty lists; the earlier ones stay in the
// vectors, and are stored, until Clear.
size_t SiteTree::RecordPage(const std::string& key) {
  m_arrLinkLists.push_back(std::make_unique<SiteLinkList>());
  m_arrKindLists.push_back(std::make_unique<SiteKindList>());
  const size_t index = m_arrLinkLists.size() - 1;
  m_mapPageLinks[key] = index;
  return index;
}

// Null for an unknown page or an index outside the lists. The pointer survives later RecordPage
// calls, because the vector holds pointers to the lists, but not Clear or a load into this tree.
const SiteLinkList* SiteTree::Links(const std::string& key) const {
  auto it = m_mapPageLinks.find(key);
  return it == m_mapPageLinks.end() || it->second >= m_arrLinkLists.size() ? nullptr : m_arrLinkLists[it->second].get();
}

const SiteKindList* SiteTree::Kinds(const std::string& key) const {
  auto it = m_mapPageLinks.find(key);
  return it == m_mapPageLinks.end() || it->second >= m_arrKindLists.size() ? nullptr : m_arrKindLists[it->second].get();
}

void SiteTree::Clear() {
  m_arrLinkLists.clear();
  m_arrKindLists.clear();
  m_mapPageLinks.clear();
  m_mapTitles.clear();
  m_arrMissingFiles.clear();
  m_arrReferencedFiles.clear();
}

// A linear search giving the first match, or -1 when there is none.
int FindStringInList(const std::vector<std::string>& list, std::string_view s) {
  auto it = std::find(list.begin(), list.end(), s);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

namespace {

// The class names are part of the file format: renaming one here would leave stored lists of that
// name without a type to build.
const plat::ArchiveClassList& SiteClasses() {
  static const plat::ArchiveClassList classes = {
      {"CStringArray", {0}, [] { return std::make_unique<SiteLinkList>(); }},
      {"CWordArray", {0}, [] { return std::make_unique<SiteKindList>(); }},
  };
  return classes;
}

template <class T>
void StoreObjectArray(plat::Archive& ar, const std::vector<std::unique_ptr<T>>& objects) {
  ar.WriteCount(static_cast<uint32_t>(objects.size()));
  for (const auto& object : objects) ar.WriteObject(object.get());
}

template <class T>
void LoadObjectArray(plat::Archive& ar, std::vector<std::unique_ptr<T>>& objects) {
  const uint32_t count = ar.ReadCount(2);
  objects.clear();
  objects.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    std::unique_ptr<T> object = ar.ReadObjectAs<T>(SiteClasses());
    if (!object) plat::Archive::Fail("empty list in a site tree");
    objects.push_back(std::move(object));
  }
}

void StoreStringList(plat::Archive& ar, const std::vector<std::string>& list) { ar.WriteStringArray(list); }

// A 32-bit count of entries that each take at least `minBytes`.
uint32_t ReadBoundedU32Count(plat::Archive& ar, size_t minBytes) {
  const uint32_t count = ar.ReadU32();
  // Checked before any entry is read, so a damaged count cannot start a huge loop. With 12 bytes
  // left and entries of at least 5, a count of 2 passes and 3 fails.
  if (count > ar.Remaining() / minBytes) plat::Archive::Fail("count larger than the file");
  return count;
}

}  // namespace

void StoreSiteTree(plat::Archive& ar, const SiteTree& tree) {
  ar.WriteString(tree.m_strStartPage);
  StoreObjectArray(ar, tree.m_arrLinkLists);
  StoreObjectArray(ar, tree.m_arrKindLists);
  ar.WriteU32(static_cast<uint32_t>(tree.m_mapPageLinks.size()));
  for (const auto& [key, index] : tree.m_mapPageLinks) {
    ar.WriteString(key);
    ar.WriteU32(static_cast<uint32_t>(index));
  }
  ar.WriteU32(static_cast<uint32_t>(tree.m_mapPageFlags.size()));
  for (const auto& [key, flags] : tree.m_mapPageFlags) {
    ar.WriteString(key);
    ar.WriteU32(flags);
  }
  ar.WriteCount(static_cast<uint32_t>(tree.m_mapTitles.size()));
  for (const auto& [key, title] : tree.m_mapTitles) {
    ar.WriteString(key);
    ar.WriteString(title);
  }
  StoreStringList(ar, tree.m_arrMissingFiles);
  StoreStringList(ar, tree.m_arrReferencedFiles);
}

void LoadSiteTree(plat::Archive& ar, SiteTree& tree) {
  // Everything is read into a local tree, and the caller's is assigned only in the last statement.
  SiteTree loaded;
  loaded.m_strStartPage = ar.ReadString();
  LoadObjectArray(ar, loaded.m_arrLinkLists);
  LoadObjectArray(ar, loaded.m_arrKindLists);
  // Five bytes is the least an entry takes: one for an empty key's length and four for the index.
  for (uint32_t n = ReadBoundedU32Count(ar, 5); n > 0; --n) {
    std::string key = ar.ReadString();
    const uint32_t index = ar.ReadU32();
    // Both lists must exist at the index, or the page's links and kinds
    // could not be shown together.
    if (index >= loaded.m_arrLinkLists.size() || index >= loaded.m_arrKindLists.size())
      plat::Archive::Fail("page list index outside the lists");
    loaded.m_mapPageLinks[std::move(key)] = index;
  }
  for (uint32_t n = ReadBoundedU32Count(ar, 5); n > 0; --n) {
    std::string key = ar.ReadString();
    loaded.m_mapPageFlags[std::move(key)] = ar.ReadU32();
  }
  for (uint32_t n = ar.ReadCount(2); n > 0; --n) {
    // The key needs its own statement: an assignment evaluates its right side first, so reading
    // both in one would take the title before the key.
    std::string key = ar.ReadString();
    loaded.m_mapTitles[std::move(key)] = ar.ReadString();
  }
  loaded.m_arrMissingFiles = ar.ReadStringArray();
  loaded.m_arrReferencedFiles = ar.ReadStringArray();
  // The record fills the file: bytes after it mean a damaged length above.
  if (ar.Remaining() != 0) plat::Archive::Fail("data after the end of the site tree");
  // For a SiteSession this replaces only the SiteTree part; m_referencedIndex, kept beside
  // m_arrReferencedFiles, is not touched here.
  tree = std::move(loaded);
}

bool SaveSiteTreeFile(const std::string& path, const SiteTree& tree, std::string* error) {
  return plat::SaveArchiveFile(path, [&](plat::Archive& ar) { StoreSiteTree(ar, tree); }, error);
}

bool LoadSiteTreeFile(const std::string& path, SiteTree& tree, std::string* error) {
  return plat::LoadArchiveFile(path, [&](plat::Archive& ar) { LoadSiteTree(ar, tree); }, error);
}
