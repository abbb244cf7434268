#include "page/view/tag_map_tables.h"

#include <initializer_list>
#include <string_view>

#include "page/view/quorin_view.h"
#include "page/view/tag_maps.h"

namespace {

struct HandlerRow {
  const char* tag;
  const char* handlerName;
  TagHandler handler;  // null while the page view lacks the handler
};

// The program's own rendering: every tag it lays out.
constexpr HandlerRow kOwnHandlers[] = {
    {"a", "HandleTagA", nullptr},
    {"address", "HandleTagAddress", nullptr},
    {"area", "HandleTagArea", nullptr},
    {"b", "HandleTagB", nullptr},
    {"basefont", "HandleTagBasefont", nullptr},
    {"bgsound", "HandleTagBgsound", nullptr},
    {"big", "HandleTagBig", nullptr},
    {"blink", "HandleTagBlink", nullptr},
    {"blockquote", "HandleTagBlockquote", nullptr},
    {"body", "HandleTagBody", nullptr},
    {"br", "HandleTagBr", nullptr},
    {"caption", "HandleTagCaption", nullptr},
    {"center", "HandleTagCenter", nullptr},
    {"cite", "HandleTagCite", nullptr},
    {"code", "HandleTagCode", nullptr},
    {"dd", "HandleTagDd", nullptr},
    {"dfn", "HandleTagDfn", nullptr},
    {"dir", "HandleTagDir", nullptr},
    {"div", "HandleTagDiv", nullptr},
    {"dl", "HandleTagDl", nullptr},
    {"dt", "HandleTagDt", nullptr},
    {"em", "HandleTagEm", nullptr},
    {"font", "HandleTagFont", nullptr},
    {"form", "HandleTagForm", nullptr},
    {"frame", "HandleTagFrame", nullptr},
    {"frameset", "HandleTagFrameset", nullptr},
    {"h1", "HandleTagHeading", nullptr},
    {"h2", "HandleTagHeading", nullptr},
    {"h3", "HandleTagHeading", nullptr},
    {"h4", "HandleTagHeading", nullptr},
    {"h5", "HandleTagHeading", nullptr},
    {"h6", "HandleTagHeading", nullptr},
    {"head", "HandleTagHead", nullptr},
    {"hr", "HandleTagHr", nullptr},
    {"html", "HandleTagHtml", nullptr},
    {"i", "HandleTagI", nullptr},
    {"img", "HandleTagImg", nullptr},
    {"input", "HandleTagInput", nullptr},
    {"kbd", "HandleTagKbd", nullptr},
    {"li", "HandleTagLi", nullptr},
    {"listing", "HandleTagListing", nullptr},
    {"map", "HandleTagMap", nullptr},
    {"marquee", "HandleTagMarquee", nullptr},
    {"menu", "HandleTagMenu", nullptr},
    {"nobr", "HandleTagNobr", nullptr},
    {"noframes", "HandleTagNoframes", nullptr},
    {"ol", "HandleTagOl", nullptr},
    {"option", "HandleTagOption", nullptr},
    {"p", "HandleTagP", nullptr},
    {"plaintext", "HandleTagPlaintext", nullptr},
    {"pre", "HandleTagPre", nullptr},
    {"s", "HandleTagS", nullptr},
    {"samp", "HandleTagSamp", nullptr},
    {"select", "HandleTagSelect", nullptr},
    {"small", "HandleTagSmall", nullptr},
    {"strike", "HandleTagStrike", nullptr},
    {"strong", "HandleTagStrong", nullptr},
    {"sub", "HandleTagSub", nullptr},
    {"sup", "HandleTagSup", nullptr},
    {"table", "HandleTagTable", nullptr},
    {"td", "HandleTagTableCell", nullptr},
    {"th", "HandleTagTableCell", nullptr},
    {"textarea", "HandleTagTextarea", nullptr},
    {"tr", "HandleTagTr", nullptr},
    {"title", "HandleTagTitle", nullptr},
    {"tt", "HandleTagTt", nullptr},
    {"u", "HandleTagU", nullptr},
    {"ul", "HandleTagUl", nullptr},
    {"var", "HandleTagVar", nullptr},
    {"xmp", "HandleTagXmp", nullptr},
};

// Internet Explorer's differences from the own map; a null name drops the tag.
constexpr HandlerRow kExplorerChanges[] = {
    {"big", nullptr, nullptr},
    {"blink", nullptr, nullptr},
    {"small", nullptr, nullptr},
    {"blockquote", "HandleTagBlockquoteExplorer", nullptr},
    {"kbd", "HandleTagKbdExplorer", nullptr},
    {"listing", "HandleTagListingExplorer", nullptr},
    {"var", "HandleTagVarExplorer", nullptr},
};

// Tags Navigator does not lay out.
constexpr const char* kNavigatorLacks[] = {"dfn", "marquee", "s"};

struct FlagRow {
  unsigned flags;
  std::initializer_list<const char*> names;
};

const FlagRow kFlagRows[] = {
    {0x000, {"!--", "!comment", "!doctype", "meta", "isindex", "base", "style", "script", "area", "applet",
             "basefont", "bgsound", "/caption", "embed", "object", "param"}},
    {0x001, {"hr", "img", "input", "/form"}},
    {0x002, {"/td", "/th"}},
    {0x004, {"/body", "/html", "/noframes"}},
    {0x018, {"a", "b", "big", "blink", "caption", "cite", "code", "dfn", "em", "font", "head", "i", "kbd",
             "listing", "map", "marquee", "menu", "nobr", "plaintext", "s", "samp", "select", "small",
             "strike", "strong", "sub", "sup", "title", "tt", "u", "var", "xmp"}},
    {0x019, {"form"}},
    {0x01C, {"html"}},
    {0x038, {"table", "tr"}},
    {0x05C, {"body"}},
    {0x082, {"br", "dd", "dt", "li", "option", "/dir", "/dl", "/frame", "/textarea"}},
    {0x09A, {"dir", "dl", "frame", "frameset", "textarea"}},
    {0x0B8, {"td", "th"}},
    {0x100, {"/blockquote", "/p"}},
    {0x118, {"blockquote"}},
    {0x182, {"/address", "/center", "/div", "/h1", "/h2", "/h3", "/h4", "/h5", "/h6", "/ol", "/pre", "/ul"}},
    {0x192, {"p"}},
    {0x19A, {"address", "center", "div", "h1", "h2", "h3", "h4", "h5", "h6", "ol", "pre", "ul"}},
    {0x200, {"/frameset"}},
    {0x400, {"noframes"}},
};

void FillOwnMap(TagHandlerMap& map) {
  for (const HandlerRow& row : kOwnHandlers) map[row.tag] = TagHandlerEntry{row.handlerName, row.handler};
}

}  // namespace

void FillTagMaps() {
  g_TagHandlerMap.clear();
  FillOwnMap(g_TagHandlerMap);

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
  for (const char* tag : kNavigatorLacks) g_NavigatorTagHandlerMap.erase(std::string(tag));

  g_TagFlagMap.clear();
  for (const FlagRow& row : kFlagRows)
    for (const char* name : row.names) g_TagFlagMap[name] = row.flags;
}
