/*
 * Holds the global tag maps and answers look-ups in them, for handlers mostly through an index per
 * rendering mode. Use compares the index with the map's address and generation and calls Build
 * when either differs; Find then searches one small group of names. The index points at the map's
 * own entries, so Use has to come before Find whenever the map may have changed.
 */
#include "page/view/tag_maps.h"

#include <algorithm>
#include <iterator>

TagHandlerMap g_TagHandlerMap;
TagHandlerMap g_NavigatorTagHandlerMap;
TagHandlerMap g_ExplorerTagHandlerMap;
TagFlagMap g_TagFlagMap;

// Counts from 1, which leaves 0 to mean an index that was never built.
unsigned long long TagHandlerMap::NextGeneration() {
  static unsigned long long last = 0;
  return ++last;
}

const TagHandlerMap& TagHandlerMapForMode(int browserMode) {
  if (browserMode == 2) return g_ExplorerTagHandlerMap;
  if (browserMode == 1) return g_NavigatorTagHandlerMap;
  return g_TagHandlerMap;
}

constinit TagHandlerIndex g_TagHandlerIndexes[3];

// Looks up with find rather than [], so asking for an unknown name does not add it to the map.
unsigned GetTagFlags(std::string_view name) {
  auto it = g_TagFlagMap.find(name);
  return it == g_TagFlagMap.end() ? 0 : it->second;
}

void TagHandlerIndex::Use(const TagHandlerMap& map) {
  // An entry changed in place keeps the generation, and needs no rebuild because the index points
  // at that same entry.
  if (map_ == &map && generation_ == map.Generation()) return;
  Build(map);
}

void TagHandlerIndex::Build(const TagHandlerMap& map) {
  map_ = &map;
  generation_ = map.Generation();
  // One group per first letter and length 0 to 10, 286 in all: "td" falls in 19 * 11 + 2 = 211.
  constexpr int kGroups = 26 * (kLongest + 1);
  std::vector<std::pair<std::string_view, const TagHandlerEntry*>> named;
  for (const auto& [name, entry] : map)
    if (Group(name) >= 0) named.emplace_back(name, &entry);
  std::stable_sort(named.begin(), named.end(),
                   [](const auto& a, const auto& b) { return Group(a.first) < Group(b.first); });
  entries_.assign(named.size(), {});
  for (size_t k = 0; k < named.size(); ++k) {
    // Group admits at most 10 characters, so the copy fits; a name of 10, such as "blockquote",
    // leaves no terminating zero.
    std::copy(named[k].first.begin(), named[k].first.end(), entries_[k].name);
    entries_[k].entry = named[k].second;
  }
  // The extra last element closes the final group.
  groupStart_.assign(kGroups + 1, 0);
  size_t i = 0;
  for (int g = 0; g <= kGroups; ++g) {
    while (i < named.size() && Group(named[i].first) < g) ++i;
    // The first entry of group g or later, so an empty group starts where the next one does. In
    // the own map td, th, tr and tt lie between the starts of groups 211 and 212.
    groupStart_[static_cast<size_t>(g)] = static_cast<unsigned short>(i);
  }
}

const TagHandlerEntry* TagHandlerIndex::Find(std::string_view name) const {
  // No map before the first Use.
  if (!map_) return nullptr;
  const int group = Group(name);
  if (group < 0) {
    // A name outside the groups (none of the maps' names is).
    auto it = map_->find(name);
    return it == map_->end() ? nullptr : &it->second;
  }
  // The names of a group have the same length: compared byte by byte.
  for (size_t i = groupStart_[static_cast<size_t>(group)]; i < groupStart_[static_cast<size_t>(group) + 1]; ++i) {
    const char* candidate = entries_[i].name;
    size_t k = 0;
    while (k < name.size() && candidate[k] == name[k]) ++k;
    if (k == name.size()) return entries_[i].entry;
  }
  return nullptr;
}

bool IsCellContentTag(std::string_view name) {
  // In order, so that a name is easily found by eye.
  static constexpr std::string_view kTags[] = {"address", "blockquote", "center", "dd", "dir", "div", "dl", "dt",
                                               "h1", "h2", "h3", "h4", "h5", "h6", "hr", "img", "li", "listing",
                                               "marquee", "menu", "ol", "plaintext", "pre", "select", "textarea",
                                               "ul", "xmp"};
  static_assert(std::is_sorted(std::begin(kTags), std::end(kTags)));
  // Names are compared only with those of their first letter and length.
  return std::any_of(std::begin(kTags), std::end(kTags), [name](std::string_view tag) {
    // The size test must come first: it keeps name[0] from being read when the name is empty.
    return tag.size() == name.size() && tag[0] == name[0] && tag == name;
  });
}
