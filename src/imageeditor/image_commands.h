#pragma once
// Command ids of the image view. Standard edit commands use the framework's
// ids; the image menu's own commands take the ids of the image menu, and
// the commands it does not list yet take ids of their own from 34500.

#include "platform/framework/command_ids.h"

constexpr unsigned ID_IMAGE_EDIT_COLOR_MASK = 33159;
constexpr unsigned ID_IMAGE_SELECT_ALL = 33028;
constexpr unsigned ID_IMAGE_INVERT_SELECTION = 33029;
constexpr unsigned ID_IMAGE_REPLACE_MODE = 33032;
constexpr unsigned ID_IMAGE_ADD_MODE = 33033;
constexpr unsigned ID_IMAGE_SUBTRACT_MODE = 33034;

constexpr unsigned ID_IMAGE_NORMAL_VIEW = 34500;
// Zoom 1:8 .. 1:2 at 34501..34507, k:1 for k = 2..8 at 34508..34514.
constexpr unsigned ID_IMAGE_ZOOM_FIRST = 34501;
constexpr unsigned ID_IMAGE_ZOOM_LAST = 34514;
constexpr unsigned ID_IMAGE_SIZE_TO_FIT = 34515;
constexpr unsigned ID_IMAGE_CROP = 34516;
constexpr unsigned ID_IMAGE_OBJECTS_LOAD = 34518;
constexpr unsigned ID_IMAGE_OBJECTS_SAVE = 34519;
constexpr unsigned ID_IMAGE_DELETE = 34520;
constexpr unsigned ID_IMAGE_MASK_ON_OFF = 34521;
constexpr unsigned ID_IMAGE_SHOW_MASK_WHITE = 34522;
constexpr unsigned ID_IMAGE_SHOW_NONMASK_WHITE = 34523;
constexpr unsigned ID_IMAGE_SHOW_MASK_NORMALLY = 34524;
constexpr unsigned ID_IMAGE_SAVE_OBJECT_GIF = 34525;
constexpr unsigned ID_IMAGE_SAVE_AREA_GIF = 34526;

// The zoom of a zoom command id, and back.
constexpr int ZoomOfCommand(unsigned id) {
  const int i = static_cast<int>(id - ID_IMAGE_ZOOM_FIRST);
  return i < 7 ? -(8 - i) : i - 5;
}
constexpr unsigned CommandOfZoom(int zoom) {
  return zoom < 0 ? ID_IMAGE_ZOOM_FIRST + static_cast<unsigned>(8 + zoom)
                  : ID_IMAGE_ZOOM_FIRST + static_cast<unsigned>(zoom + 5);
}

// Status-bar panes of the main frame that the image view fills in.
constexpr unsigned ID_INDICATOR_MODULE_PANE = 33157;
constexpr unsigned ID_INDICATOR_POSITION_PANE = 33169;
constexpr unsigned ID_INDICATOR_MASK_PANE = 33172;
