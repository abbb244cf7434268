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

// A tag name's handler entries, keyed by the lower-case name. Every change
// to a map's set of names gives it a new generation number, unique in the
// process (copies and new maps take one too), so an index built from a map
// knows when it is out of date; the map is otherwise used as a std::map.
class TagHandlerMap : private std::map<std::string, TagHandlerEntry, std::less<>> {
  using Names = std::map<std::string, TagHandlerEntry, std::less<>>;

 public:
  using Names::const_iterator;
  using Names::iterator;
  using Names::key_type;
  using Names::mapped_type;
  using Names::value_type;

  TagHandlerMap() = default;
  TagHandlerMap(const TagHandlerMap& other) : Names(other) {}
  TagHandlerMap& operator=(const TagHandlerMap& other) {
    Names::operator=(other);
    generation_ = NextGeneration();
    return *this;
  }

  // Reading, and changing an entry in place (the index points at entries).
  using Names::at;
  using Names::begin;
  using Names::contains;
  using Names::count;
  using Names::empty;
  using Names::end;
  using Names::find;
  using Names::size;

  // Changes to the set of names.
  TagHandlerEntry& operator[](std::string_view name) {
    generation_ = NextGeneration();
    return Names::try_emplace(std::string(name)).first->second;
  }
  size_t erase(std::string_view name) {
    generation_ = NextGeneration();
    auto it = Names::find(name);
    if (it == Names::end()) return 0;
    Names::erase(it);
    return 1;
  }
  void clear() {
    generation_ = NextGeneration();
    Names::clear();
  }

  unsigned long long Generation() const { return generation_; }

 private:
  static unsigned long long NextGeneration();
  unsigned long long generation_ = NextGeneration();
};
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
// are grouped by first letter and length. Points into its map; every walk
// starts by asking for it, and it is built again only when the walk's map is
// another one or has changed since (the maps are filled once at start-up, so
// layout and paint passes no longer pay for an index each).
class TagHandlerIndex {
 public:
  // Makes the index that of `map` as it stands now.
  void Use(const TagHandlerMap& map);
  // The entry of a lower-case name; null when the map has none.
  const TagHandlerEntry* Find(std::string_view name) const;
  // Which map state the index answers for: a look-up kept with the stamp
  // stays right while the stamp is the same (map generations are unique).
  unsigned long long Stamp() const { return generation_; }

 private:
  static constexpr int kLongest = 10;
  static int Group(std::string_view name) {
    const int first = static_cast<unsigned char>(name.empty() ? 0 : name[0]) - 'a';
    const int size = static_cast<int>(name.size());
    return first >= 0 && first < 26 && size <= kLongest ? first * (kLongest + 1) + size : -1;
  }
  void Build(const TagHandlerMap& map);
  const TagHandlerMap* map_ = nullptr;
  unsigned long long generation_ = 0;  // the map's when built; maps never have 0
  // Each name held in the entry itself: a look-up reads one small table, not the map's nodes.
  struct Named {
    char name[kLongest] = {};
    const TagHandlerEntry* entry = nullptr;
  };
  std::vector<Named> entries_;  // by group
  std::vector<unsigned short> groupStart_;                                      // groups + 1 entries
};
// The handler index of each rendering mode, brought up to date with the
// mode's map when a walk starts (tests may replace the maps between walks).
// Asked for at every tag: inline, and set up before any code runs.
extern constinit TagHandlerIndex g_TagHandlerIndexes[3];
inline TagHandlerIndex& HandlerIndexForMode(int browserMode) {
  return g_TagHandlerIndexes[browserMode == 2 ? 2 : browserMode == 1 ? 1 : 0];
}

// Tags that put something on the page of their own: met between the rows of
// a table, they need a cell. Style, link, form and spacing tags do not.
bool IsCellContentTag(std::string_view name);

// The flag word of a (lower-case) tag or end-tag name; 0 when unknown.
unsigned GetTagFlags(std::string_view name);
