#pragma once
// The library commands both library views carry (Edit and View menus and
// the right-button menu), the right-button menu itself and the drop of a
// thumbnail on a page view.

#include <functional>
#include <string>

#include "platform/framework/cmd_ui.h"
#include "platform/gdi/geometry.h"

namespace plat {
class View;
}

constexpr unsigned ID_LIB_NEW_ITEM = 33183, ID_LIB_ADD_MULTIPLE = 33224, ID_LIB_ARRANGE = 33223,
                   ID_LIB_PROPERTIES = 33227, ID_LIB_OPEN_ITEM = 33228, ID_LIB_REFRESH = 33229,
                   ID_LIB_DELETE = 33108, ID_LIB_UNDO = 57643, ID_LIB_REPORT_VIEW = 33184,
                   ID_LIB_THUMBNAIL_VIEW = 33185, ID_LIB_BOTH_VIEWS = 33186, ID_LIB_MODULE_PANE = 33157;

// How one view places new items: the client widths the placement of New
// Item and Add Multiple Items and Arrange Items go by, and whether New Item
// goes ahead with an empty file name.
struct LibraryViewHooks {
  std::function<int()> newItemWidth;
  std::function<int()> addManyWidth;
  std::function<int()> arrangeWidth;
  bool newItemWithoutName = false;
};

// Adds one command's handler and update handler to the view's map.
using LibraryCommandAdder =
    std::function<void(unsigned id, std::function<void()> run, std::function<void(plat::CmdUI&)> update)>;
void MapLibraryCommands(plat::View& view, const LibraryViewHooks& hooks, const LibraryCommandAdder& add);

// The width of the thumbnail pane of the view's library window (the
// view's own width outside one).
int ThumbPaneWidth(const plat::View& view);

// The right-button menu of both library views at a screen point.
void ShowLibraryMenu(plat::View& view, plat::Point screenPoint);

// A thumbnail dropped on `target`: true when that is a page view, which
// then inserts the image file at the point (the view's client coordinates).
bool DropOnPage(plat::View& target, const std::string& path, plat::Point client);
