#pragma once
// The recorded site: one entry per visited page (its links, the kind of each
// link, its flags and title), the start page, the files that could not be
// found and the embedded files the pages name; and the site tree file
// (.pvm) that stores exactly this.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/archive/archive.h"

enum SiteLinkKind : uint16_t {
  LINK_KIND_PLAIN = 0,      // a/area href, a name, in-page links, embed, bgsound, applet, object, script, style sheets
  LINK_KIND_EMBEDDED = 4,   // shown inside the page: images, backgrounds, image buttons, frame/iframe src
  LINK_KIND_IMAGE_MAP = 5,  // img with a usemap attribute
};

constexpr uint32_t PAGE_FLAG_FRAMESET = 1;
constexpr uint32_t PAGE_FLAG_FORM = 2;
constexpr uint32_t PAGE_FLAG_STYLE_SHEET = 4;  // a style sheet read for its references, not a page

// A page's link targets in the order its tags name them, without duplicates.
class SiteLinkList : public plat::Serializable {
 public:
  std::vector<std::string> links;
  std::string_view ArchiveClassName() const override { return "CStringArray"; }
  void Serialize(plat::Archive& ar) override;
};

// The SiteLinkKind of each entry of the link list at the same index.
class SiteKindList : public plat::Serializable {
 public:
  std::vector<uint16_t> kinds;
  std::string_view ArchiveClassName() const override { return "CWordArray"; }
  void Serialize(plat::Archive& ar) override;
};

struct SiteTree {
  std::string m_strStartPage;
  // Every list in recording order; a page recorded twice keeps only its
  // newest lists in the map, the older ones stay here and are stored too.
  std::vector<std::unique_ptr<SiteLinkList>> m_arrLinkLists;
  std::vector<std::unique_ptr<SiteKindList>> m_arrKindLists;
  // Page key to the index of its link list and of its kind list (always the
  // same index, so the two can never disagree).
  std::map<std::string, size_t> m_mapPageLinks;
  std::map<std::string, uint32_t> m_mapPageFlags;
  std::map<std::string, std::string> m_mapTitles;
  std::vector<std::string> m_arrMissingFiles;
  std::vector<std::string> m_arrReferencedFiles;

  // Makes empty lists for `key` and returns their index.
  size_t RecordPage(const std::string& key);
  const SiteLinkList* Links(const std::string& key) const;
  const SiteKindList* Kinds(const std::string& key) const;
  bool HasPage(const std::string& key) const { return m_mapPageLinks.count(key) != 0; }
  // Empties everything recorded but the start page and the page flags.
  void Clear();
};

// Writes or reads the site tree file's record. Loading throws
// plat::ArchiveError on anything that breaks the layout.
void StoreSiteTree(plat::Archive& ar, const SiteTree& tree);
void LoadSiteTree(plat::Archive& ar, SiteTree& tree);

bool SaveSiteTreeFile(const std::string& path, const SiteTree& tree, std::string* error = nullptr);
bool LoadSiteTreeFile(const std::string& path, SiteTree& tree, std::string* error = nullptr);

// Index of `s` in `list`, -1 when absent (exact comparison).
int FindStringInList(const std::vector<std::string>& list, std::string_view s);
