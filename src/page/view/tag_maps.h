#pragma once
// The program's vocabulary of HTML: for each rendering mode, the tag handler
// of every tag name it lays out, and for every tag and end-tag name the flag
// word that the editor and the HTML checker read. Start-up fills the maps
// once; they never change afterwards.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "page/engine/tag_flags.h"
#include "platform/gdi/geometry.h"

namespace plat {
class Dc;
}
struct PageRecord;
class CQuorinView;

// One handler serves the start and the end tag of its element: `name` is the
// lower-case tag name without '/', `closing` 1 for the end tag, `attrs` the
// flat attribute list of ParseTag.
using TagHandler = void (CQuorinView::*)(PageRecord& page, plat::Dc& dc, const plat::Rect& clip,
                                         const std::string& name, int closing, const std::string& attrs);

// A handler map entry: the handler and its name, bound together in one row
// of the tag tables (tag_map_tables.cpp).
struct TagHandlerEntry {
  std::string handlerName;
  TagHandler handler = nullptr;
};

using TagHandlerMap = std::map<std::string, TagHandlerEntry, std::less<>>;
using TagFlagMap = std::map<std::string, unsigned, std::less<>>;

// Rendering modes 0 (own), 1 (Navigator) and 2 (Internet Explorer).
extern TagHandlerMap g_TagHandlerMap;
extern TagHandlerMap g_NavigatorTagHandlerMap;
extern TagHandlerMap g_ExplorerTagHandlerMap;
// Tag or end-tag name ("p", "/p") to its flag word.
extern TagFlagMap g_TagFlagMap;


// The handler map of a rendering mode: 2 Explorer, 1 Navigator, else own.
const TagHandlerMap& TagHandlerMapForMode(int browserMode);

// A handler map looked up by a tag name with a few byte compares: the names
// are grouped by first letter and length. Built from a map when a walk
// starts (the maps may be replaced between walks, never during one); points
// into that map.
class TagHandlerIndex {
 public:
  void Build(const TagHandlerMap& map);
  // The entry of a lower-case name; null when the map has none.
  const TagHandlerEntry* Find(std::string_view name) const;

 private:
  static constexpr int kLongest = 10;
  static int Group(std::string_view name) {
    const int first = static_cast<unsigned char>(name.empty() ? 0 : name[0]) - 'a';
    const int size = static_cast<int>(name.size());
    return first >= 0 && first < 26 && size <= kLongest ? first * (kLongest + 1) + size : -1;
  }
  const TagHandlerMap* map_ = nullptr;
  std::vector<std::pair<std::string_view, const TagHandlerEntry*>> entries_;  // by group
  std::vector<unsigned short> groupStart_;                                      // groups + 1 entries
};
// The flag word of a (lower-case) tag or end-tag name; 0 when unknown.
unsigned GetTagFlags(std::string_view name);
