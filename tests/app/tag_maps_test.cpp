// The tag maps: the names each rendering mode lays out, and the flag words
// checked against what their readers expect of each bit.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <map>

#include "page/view/quorin_view.h"
#include "page/view/tag_map_tables.h"
#include "page/view/tag_maps.h"

namespace {

// Every handler the page view declares, by name.
const std::map<std::string, TagHandler>& DeclaredHandlers() {
  static const std::map<std::string, TagHandler> handlers = {
#define PV_TAG_HANDLER(handler) {#handler, &CQuorinView::handler},
#include "page/view/tag_handler_decls.inc"
#undef PV_TAG_HANDLER
  };
  return handlers;
}

const TagHandlerMap* const kHandlerMaps[] = {&g_TagHandlerMap, &g_NavigatorTagHandlerMap, &g_ExplorerTagHandlerMap};

std::set<std::string> Keys(const TagHandlerMap& map) {
  std::set<std::string> keys;
  for (const auto& [name, entry] : map) keys.insert(name);
  return keys;
}

std::set<std::string> NamesWithBit(unsigned bit) {
  std::set<std::string> names;
  for (const auto& [name, flags] : g_TagFlagMap)
    if (flags & bit) names.insert(name);
  return names;
}

class TagMapsTest : public ::testing::Test {
 protected:
  void SetUp() override { FillTagMaps(); }
};

TEST_F(TagMapsTest, HandlerMapsHoldTheNamesOfEachMode) {
  EXPECT_EQ(g_TagHandlerMap.size(), 70u);
  EXPECT_EQ(g_NavigatorTagHandlerMap.size(), 67u);
  EXPECT_EQ(g_ExplorerTagHandlerMap.size(), 67u);

  std::set<std::string> own = Keys(g_TagHandlerMap);
  std::set<std::string> navigator = own;
  for (const char* n : {"dfn", "marquee", "s"}) navigator.erase(n);
  EXPECT_EQ(Keys(g_NavigatorTagHandlerMap), navigator);
  std::set<std::string> explorer = own;
  for (const char* n : {"big", "blink", "small"}) explorer.erase(n);
  EXPECT_EQ(Keys(g_ExplorerTagHandlerMap), explorer);

  // Same handler in every map but the Explorer variants.
  for (const auto& [name, entry] : g_NavigatorTagHandlerMap)
    EXPECT_EQ(entry.handlerName, g_TagHandlerMap.at(name).handlerName) << name;
  const std::pair<const char*, const char*> variants[] = {{"blockquote", "HandleTagBlockquoteExplorer"},
                                                          {"kbd", "HandleTagKbdExplorer"},
                                                          {"listing", "HandleTagListingExplorer"},
                                                          {"var", "HandleTagVarExplorer"}};
  for (const auto& [name, handler] : variants) {
    EXPECT_EQ(g_ExplorerTagHandlerMap.at(name).handlerName, handler);
    EXPECT_NE(g_TagHandlerMap.at(name).handlerName, handler);
  }
  for (const char* h : {"h1", "h2", "h3", "h4", "h5", "h6"})
    EXPECT_EQ(g_TagHandlerMap.at(h).handlerName, "HandleTagHeading");
  EXPECT_EQ(g_TagHandlerMap.at("td").handlerName, "HandleTagTableCell");
  EXPECT_EQ(g_TagHandlerMap.at("th").handlerName, "HandleTagTableCell");
  EXPECT_EQ(g_TagHandlerMap.at("a").handlerName, "HandleTagA");
  EXPECT_EQ(g_TagHandlerMap.at("xmp").handlerName, "HandleTagXmp");
  // Every own-map name is a tag the flag map knows.
  for (const auto& name : own) EXPECT_TRUE(g_TagFlagMap.count(name)) << name;
}

// Every entry of the three maps calls the handler its name says.
TEST_F(TagMapsTest, EveryMapEntryHasItsHandler) {
  for (const TagHandlerMap* map : kHandlerMaps)
    for (const auto& [tag, entry] : *map) {
      ASSERT_NE(entry.handler, nullptr) << tag;
      const auto declared = DeclaredHandlers().find(entry.handlerName);
      ASSERT_NE(declared, DeclaredHandlers().end()) << tag << " " << entry.handlerName;
      EXPECT_EQ(entry.handler, declared->second) << tag;
    }
}

// Every handler the view declares is reached from some map: none is written
// and left unbound.
TEST_F(TagMapsTest, EveryHandlerIsBound) {
  std::set<std::string> bound;
  for (const TagHandlerMap* map : kHandlerMaps)
    for (const auto& [tag, entry] : *map) bound.insert(entry.handlerName);
  for (const auto& [name, handler] : DeclaredHandlers()) EXPECT_TRUE(bound.count(name)) << name;
}

TEST_F(TagMapsTest, TheModeChoosesTheMap) {
  EXPECT_EQ(&TagHandlerMapForMode(0), &g_TagHandlerMap);
  EXPECT_EQ(&TagHandlerMapForMode(1), &g_NavigatorTagHandlerMap);
  EXPECT_EQ(&TagHandlerMapForMode(2), &g_ExplorerTagHandlerMap);
  EXPECT_EQ(&TagHandlerMapForMode(7), &g_TagHandlerMap);
  // Navigator lays out no marquee, Explorer no blink.
  EXPECT_FALSE(TagHandlerMapForMode(1).count("marquee"));
  EXPECT_FALSE(TagHandlerMapForMode(2).count("blink"));
}

TEST_F(TagMapsTest, FlagWordsMatchWhatTheirReadersExpect) {
  EXPECT_EQ(g_TagFlagMap.size(), 108u);
  using S = std::set<std::string>;
  EXPECT_EQ(NamesWithBit(kTagStandalone), (S{"hr", "img", "input", "form", "/form"}));
  EXPECT_EQ(NamesWithBit(kTagLineBreak),
            (S{"br", "dd", "dt", "li", "option", "dir", "dl", "frame", "frameset", "textarea", "/dir", "/dl",
               "/frame", "/textarea", "p", "address", "center", "div", "h1", "h2", "h3", "h4", "h5", "h6", "ol",
               "pre", "ul", "/address", "/center", "/div", "/h1", "/h2", "/h3", "/h4", "/h5", "/h6", "/ol",
               "/pre", "/ul", "/td", "/th"}));
  EXPECT_EQ(NamesWithBit(kTagStructure), (S{"html", "body", "/html", "/body", "/noframes"}));
  EXPECT_EQ(NamesWithBit(kTagTableGroup), (S{"table", "tr", "td", "th"}));
  EXPECT_EQ(NamesWithBit(kTagNotReopened), (S{"body"}));
  // 0x080: the line-breaking tags, but the cell start tags instead of the cell end tags.
  S breakStart = NamesWithBit(kTagLineBreak);
  breakStart.erase("/td");
  breakStart.erase("/th");
  breakStart.insert("td");
  breakStart.insert("th");
  EXPECT_EQ(NamesWithBit(kTagLineBreakStart), breakStart);
  EXPECT_EQ(NamesWithBit(kTagBlock),
            (S{"p", "/p", "blockquote", "/blockquote", "address", "center", "div", "h1", "h2", "h3", "h4", "h5",
               "h6", "ol", "pre", "ul", "/address", "/center", "/div", "/h1", "/h2", "/h3", "/h4", "/h5", "/h6",
               "/ol", "/pre", "/ul"}));
  EXPECT_EQ(NamesWithBit(kTagFramesetEnd), (S{"/frameset"}));
  EXPECT_EQ(NamesWithBit(kTagNoframes), (S{"noframes"}));
  // The checker's bits live on start tags only.
  for (unsigned bit : {kTagCounted, kTagHasEnd, kTagTableGroup, kTagNotReopened})
    for (const auto& name : NamesWithBit(bit)) EXPECT_NE(name[0], '/') << name;
  // Known to the checker but meaning nothing to the other readers.
  for (const char* name : {"!--", "!doctype", "meta", "script", "style", "/caption", "param"}) {
    ASSERT_TRUE(g_TagFlagMap.count(name)) << name;
    EXPECT_EQ(GetTagFlags(name), 0u) << name;
  }
  EXPECT_EQ(GetTagFlags("body"), kTagStructure | kTagCounted | kTagHasEnd | kTagNotReopened);
  EXPECT_EQ(GetTagFlags("form"), kTagStandalone | kTagCounted | kTagHasEnd);
  EXPECT_EQ(GetTagFlags("p"), kTagLineBreak | kTagHasEnd | kTagLineBreakStart | kTagBlock);
  // Readers lower-case names first; unknown names have no flags.
  EXPECT_EQ(GetTagFlags("/P"), 0u);
  EXPECT_EQ(GetTagFlags("blorp"), 0u);
}

// The index is kept between walks: every change to its map's names, and a
// map replaced by another's copy (new entries under the same names), must
// reach the next look-up; a stale index would point into freed entries.
TEST(TagHandlerIndexTest, FollowsEveryChangeToItsMap) {
  TagHandlerMap map;
  map["b"] = TagHandlerEntry{"HandleTagB", nullptr};
  TagHandlerMap replacement;
  replacement["b"] = TagHandlerEntry{"Replacement", nullptr};
  replacement["tt"] = TagHandlerEntry{"HandleTagTt", nullptr};
  struct Step {
    const char* change;
    void (*apply)(TagHandlerMap& map, const TagHandlerMap& replacement);
    std::set<std::string> names;  // what the map then holds, of b, i, tt
  };
  const Step steps[] = {
      {"nothing", [](TagHandlerMap&, const TagHandlerMap&) {}, {"b"}},
      {"a name added", [](TagHandlerMap& m, const TagHandlerMap&) { m["i"] = TagHandlerEntry{"HandleTagI", nullptr}; },
       {"b", "i"}},
      {"a name removed", [](TagHandlerMap& m, const TagHandlerMap&) { m.erase("b"); }, {"i"}},
      {"replaced by a copy", [](TagHandlerMap& m, const TagHandlerMap& r) { m = r; }, {"b", "tt"}},
      {"emptied", [](TagHandlerMap& m, const TagHandlerMap&) { m.clear(); }, {}},
  };
  TagHandlerIndex index;
  for (const Step& step : steps) {
    step.apply(map, replacement);
    index.Use(map);
    for (const char* name : {"b", "i", "tt"}) {
      const TagHandlerEntry* found = index.Find(name);
      if (step.names.count(name))
        EXPECT_EQ(found, &map.at(name)) << step.change << ": " << name;
      else
        EXPECT_EQ(found, nullptr) << step.change << ": " << name;
    }
  }
  // Another map with the same names is indexed as itself.
  index.Use(replacement);
  EXPECT_EQ(index.Find("b"), &replacement.at("b"));
}

// Each mode's index finds every name of its map as that name's own entry,
// the longest names and names sharing a first letter and length included, and
// a name one letter off, shorter or longer finds no entry of another name.
TEST_F(TagMapsTest, IndexFindsEveryNameOfEachModeAndNothingElse) {
  for (const TagHandlerMap* map : kHandlerMaps) {
    TagHandlerIndex index;
    index.Use(*map);
    for (const auto& [name, entry] : *map) {
      EXPECT_EQ(index.Find(name), &entry) << name;
      std::string changed = name;
      changed.back() = changed.back() == 'z' ? 'y' : static_cast<char>(changed.back() + 1);
      for (const std::string& other : {changed, name.substr(0, name.size() - 1), name + "a"}) {
        const TagHandlerEntry* found = index.Find(other);
        const auto it = map->find(other);
        EXPECT_EQ(found, it == map->end() ? nullptr : &it->second) << name << " as " << other;
      }
    }
  }
}

TEST_F(TagMapsTest, FillingAgainGivesTheSameMaps) {
  TagFlagMap flags = g_TagFlagMap;
  FillTagMaps();
  EXPECT_EQ(g_TagFlagMap, flags);
  EXPECT_EQ(g_TagHandlerMap.size(), 70u);
}

}  // namespace
