#include "page/view/tag_maps.h"

TagHandlerMap g_TagHandlerMap;
TagHandlerMap g_NavigatorTagHandlerMap;
TagHandlerMap g_ExplorerTagHandlerMap;
TagFlagMap g_TagFlagMap;

const TagHandlerMap& TagHandlerMapForMode(int browserMode) {
  if (browserMode == 2) return g_ExplorerTagHandlerMap;
  if (browserMode == 1) return g_NavigatorTagHandlerMap;
  return g_TagHandlerMap;
}

unsigned GetTagFlags(std::string_view name) {
  auto it = g_TagFlagMap.find(name);
  return it == g_TagFlagMap.end() ? 0 : it->second;
}
