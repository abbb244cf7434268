/*
 * Binds HTML tag names to the CQuorinView methods that lay them out, and tag and end-tag names to
 * flag words, in constant tables that FillTagMaps copies into the global maps. The Navigator and
 * Explorer maps each start as a full copy of the own rows and are then changed, so a row added to
 * the own table reaches all three modes unless a change list drops or replaces it. Handler rows
 * use the bare tag name, because one handler serves start and end tag, while flag rows list end
 * tags separately with their slash.
 */
#include "page/view/tag_map_tables.h"

#include <initializer_list>
#include <string_view>

#include "page/view/quorin_view.h"
#include "page/view/tag_maps.h"

namespace {

// One row binds a tag to its handler; the handler's name comes with it from
// the same row, so the two cannot drift apart.
struct HandlerRow {
  const char* tag;
  const char* handlerName;  // null: the tag is dropped (a change row)
  // Null in the rows that drop a tag; FillTagMaps tests the name, not this pointer, so the two
  // must be null together.
  TagHandler handler;
};
// The handler's name is both turned into text and used as a member pointer, so a misspelt one does
// not compile. PV_ROW("th", HandleTagTableCell) gives {"th", "HandleTagTableCell",
// &CQuorinView::HandleTagTableCell}.
#define PV_ROW(tag, handler) {tag, #handler, &CQuorinView::handler}

// The program's own rendering: every tag it lays out.
constexpr HandlerRow kOwnHandlers[] = {
    PV_ROW("a", HandleTagA),
    PV_ROW("address", HandleTagAddress),
    PV_ROW("area", HandleTagArea),
    PV_ROW("b", HandleTagB),
    PV_ROW("basefont", HandleTagBasefont),
    PV_ROW("bgsound", HandleTagBgsound),
    PV_ROW("big", HandleTagBig),
    PV_ROW("blink", HandleTagBlink),
    PV_ROW("blockquote", HandleTagBlockquote),
    PV_ROW("body", HandleTagBody),
    PV_ROW("br", HandleTagBr),
    PV_ROW("caption", HandleTagCaption),
    PV_ROW("center", HandleTagCenter),
    PV_ROW("cite", HandleTagCite),
    PV_ROW("code", HandleTagCode),
    PV_ROW("dd", HandleTagDd),
    PV_ROW("dfn", HandleTagDfn),
    PV_ROW("dir", HandleTagDir),
    PV_ROW("div", HandleTagDiv),
    PV_ROW("dl", HandleTagDl),
    PV_ROW("dt", HandleTagDt),
    PV_ROW("em", HandleTagEm),
    PV_ROW("font", HandleTagFont),
    PV_ROW("form", HandleTagForm),
    PV_ROW("frame", HandleTagFrame),
    PV_ROW("frameset", HandleTagFrameset),
    PV_ROW("h1", HandleTagHeading),
    PV_ROW("h2", HandleTagHeading),
    PV_ROW("h3", HandleTagHeading),
    PV_ROW("h4", HandleTagHeading),
    PV_ROW("h5", HandleTagHeading),
    PV_ROW("h6", HandleTagHeading),
    PV_ROW("head", HandleTagHead),
    PV_ROW("hr", HandleTagHr),
    PV_ROW("html", HandleTagHtml),
    PV_ROW("i", HandleTagI),
    PV_ROW("img", HandleTagImg),
    PV_ROW("input", HandleTagInput),
    PV_ROW("kbd", HandleTagKbd),
    PV_ROW("li", HandleTagLi),
    PV_ROW("listing", HandleTagListing),
    PV_ROW("map", HandleTagMap),
    PV_ROW("marquee", HandleTagMarquee),
    PV_ROW("menu", HandleTagMenu),
    PV_ROW("nobr", HandleTagNobr),
    PV_ROW("noframes", HandleTagNoframes),
    PV_ROW("ol", HandleTagOl),
    PV_ROW("option", HandleTagOption),
    PV_ROW("p", HandleTagP),
    PV_ROW("plaintext", HandleTagPlaintext),
    PV_ROW("pre", HandleTagPre),
    PV_ROW("s", HandleTagS),
    PV_ROW("samp", HandleTagSamp),
    PV_ROW("select", HandleTagSelect),
    PV_ROW("small", HandleTagSmall),
    PV_ROW("strike", HandleTagStrike),
    PV_ROW("strong", HandleTagStrong),
    PV_ROW("sub", HandleTagSub),
    PV_ROW("sup", HandleTagSup),
    PV_ROW("table", HandleTagTable),
    PV_ROW("td", HandleTagTableCell),
    PV_ROW("th", HandleTagTableCell),
    PV_ROW("textarea", HandleTagTextarea),
    PV_ROW("tr", HandleTagTr),
    PV_ROW("title", HandleTagTitle),
    PV_ROW("tt", HandleTagTt),
    PV_ROW("u", HandleTagU),
    PV_ROW("ul", HandleTagUl),
    PV_ROW("var", HandleTagVar),
    PV_ROW("xmp", HandleTagXmp),
};

// Internet Explorer's differences from the own map; a null name drops the tag.
constexpr HandlerRow kExplorerChanges[] = {
    {"big", nullptr, nullptr},
    {"blink", nullptr, nullptr},
    {"small", nullptr, nullptr},
    PV_ROW("blockquote", HandleTagBlockquoteExplorer),
    PV_ROW("kbd", HandleTagKbdExplorer),
    PV_ROW("listing", HandleTagListingExplorer),
    PV_ROW("var", HandleTagVarExplorer),
};

// Tags Navigator does not lay out.
constexpr const char* kNavigatorLacks[] = {"dfn", "marquee", "s"};

// One flag word shared by a group of names. The list only refers to its names, whose array lives
// as long as the table at namespace scope; a row built inside a function must not outlive it.
struct FlagRow {
  unsigned flags;
  std::initializer_list<const char*> names;
};

// Each name belongs in one row: the words are assigned, not combined, so a second row with the
// same name would replace the first one's flags. Start and end tag may differ, as "p" with four
// flags and "/p" with kTagBlock alone. A name in the 0 row and a name with no row both read as 0
// through GetTagFlags.
const FlagRow kFlagRows[] = {
    {0,
     {"!--", "!comment", "!doctype", "meta", "isindex", "base", "style", "script", "area", "applet", "basefont",
      "bgsound", "/caption", "embed", "object", "param"}},
    {kTagStandalone, {"hr", "img", "input", "/form"}},
    {kTagLineBreak, {"/td", "/th"}},
    {kTagStructure, {"/body", "/html", "/noframes"}},
    {kTagCounted | kTagHasEnd,
     {"a", "b", "big", "blink", "caption", "cite", "code", "dfn", "em", "font", "head", "i", "kbd", "listing", "map",
      "marquee", "menu", "nobr", "plaintext", "s", "samp", "select", "small", "strike", "strong", "sub", "sup", "title",
      "tt", "u", "var", "xmp"}},
    {kTagStandalone | kTagCounted | kTagHasEnd, {"form"}},
    {kTagStructure | kTagCounted | kTagHasEnd, {"html"}},
    {kTagCounted | kTagHasEnd | kTagTableGroup, {"table", "tr"}},
    {kTagStructure | kTagCounted | kTagHasEnd | kTagNotReopened, {"body"}},
    {kTagLineBreak | kTagLineBreakStart, {"br", "dd", "dt", "li", "option", "/dir", "/dl", "/frame", "/textarea"}},
    {kTagLineBreak | kTagCounted | kTagHasEnd | kTagLineBreakStart, {"dir", "dl", "frame", "frameset", "textarea"}},
    {kTagCounted | kTagHasEnd | kTagTableGroup | kTagLineBreakStart, {"td", "th"}},
    {kTagBlock, {"/blockquote", "/p"}},
    {kTagCounted | kTagHasEnd | kTagBlock, {"blockquote"}},
    {kTagLineBreak | kTagLineBreakStart | kTagBlock,
     {"/address", "/center", "/div", "/h1", "/h2", "/h3", "/h4", "/h5", "/h6", "/ol", "/pre", "/ul"}},
    {kTagLineBreak | kTagHasEnd | kTagLineBreakStart | kTagBlock, {"p"}},
    {kTagLineBreak | kTagCounted | kTagHasEnd | kTagLineBreakStart | kTagBlock,
     {"address", "center", "div", "h1", "h2", "h3", "h4", "h5", "h6", "ol", "pre", "ul"}},
    {kTagFramesetEnd, {"/frameset"}},
    {kTagNoframes, {"noframes"}},
};

#undef PV_ROW

// Adds or overwrites entries but removes none, so the caller clears the map first.
void FillOwnMap(TagHandlerMap& map) {
  for (const HandlerRow& row : kOwnHandlers) map[row.tag] = TagHandlerEntry{row.handlerName, row.handler};
}

}  // namespace

// Clearing destroys the old entries, so pointers got from an earlier look-up must not be kept
// across a call. Each handler map also takes new generation numbers here, which makes a
// TagHandlerIndex rebuild at its next Use.
void FillTagMaps() {
  g_TagHandlerMap.clear();
  FillOwnMap(g_TagHandlerMap);

  // The own rows must go in before the changes: "kbd" is first bound to HandleTagKbd and then
  // rebound to HandleTagKbdExplorer, and "big" is added and then erased. In the other order the
  // own rows would undo both.
  g_ExplorerTagHandlerMap.clear();
  FillOwnMap(g_ExplorerTagHandlerMap);
  for (const HandlerRow& row : kExplorerChanges) {
    if (row.handlerName)
      g_ExplorerTagHandlerMap[row.tag] = TagHandlerEntry{row.handlerName, row.handler};
    else
      g_ExplorerTagHandlerMap.erase(std::string(row.tag));
  }

  g_NavigatorTagHandlerMap.clear();
  FillOwnMap(g_NavigatorTagHandlerMap);
  // Erasing goes by exact name: "s" goes while "strike" keeps its handler. A name the own table
  // does not have would be passed over without effect.
  for (const char* tag : kNavigatorLacks) g_NavigatorTagHandlerMap.erase(std::string(tag));

  // There is one flag map for all modes, so "marquee" keeps its flags even though the Navigator
  // map has no handler for it.
  g_TagFlagMap.clear();
  for (const FlagRow& row : kFlagRows)
    for (const char* name : row.names) g_TagFlagMap[name] = row.flags;
}
