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
constexpr unsigned ID_INDICATOR_TOOL_PANE = 33171;
// The tool pane's text is the string of this id plus the tool number.
constexpr unsigned kToolNameStringBase = 31000;

// The Object and Text menus.
constexpr unsigned ID_OBJECT_SIZE_ROTATE = 34530;
constexpr unsigned ID_OBJECT_ATTRIBUTES = 34531;
constexpr unsigned ID_OBJECT_RESTORE = 34532;
constexpr unsigned ID_OBJECT_RAISE = 34533;
constexpr unsigned ID_OBJECT_LOWER = 34534;
constexpr unsigned ID_OBJECT_CLONE = 34535;
constexpr unsigned ID_OBJECT_DELETE = 34536;
constexpr unsigned ID_OBJECT_DELETE_ALL = 34537;
constexpr unsigned ID_OBJECT_HIDE = 34538;
constexpr unsigned ID_OBJECT_LOCK = 34539;
constexpr unsigned ID_OBJECT_NEXT = 34540;
constexpr unsigned ID_OBJECT_SELECT_BY_DESCRIPTION = 34541;
constexpr unsigned ID_OBJECT_CHANGE_DESCRIPTION = 34542;
constexpr unsigned ID_OBJECT_AFFIX_COPY = 34543;
constexpr unsigned ID_OBJECT_AFFIX_ALL = 34544;
constexpr unsigned ID_TEXT_ADD = 34545;
constexpr unsigned ID_TEXT_CENTER_HORIZONTALLY = 34546;
constexpr unsigned ID_TEXT_CENTER_VERTICALLY = 34547;
constexpr unsigned ID_TEXT_DELETE = 34548;
constexpr unsigned ID_TEXT_FONT = 34549;
constexpr unsigned ID_AREA_GRAB_OBJECT = 33006;
constexpr unsigned ID_AREA_RESIZE_IMAGE = 34552;

// Tool commands (the ids of the tool bars' buttons) and their tool numbers.
struct ToolCommand {
  unsigned id;
  int tool;
};
inline constexpr ToolCommand kToolCommands[] = {
    {32966, 1},  {32967, 23}, {32968, 24}, {32969, 26}, {32972, 27}, {32971, 28}, {32974, 29}, {32978, 30},
    {32973, 31}, {32975, 5},  {32976, 25}, {32977, 6},  {33026, 7},  {32996, 4},  {32993, 8},  {32994, 9},
    {32998, 10}, {32997, 11}, {32995, 12}, {33001, 15}, {33002, 16}, {33003, 17}, {33004, 18}, {32999, 19},
    {33000, 20}, {33017, 3},  {33018, 21}, {33019, 22}, {33020, 67}, {33021, 35}, {33022, 36}, {33023, 37},
    {33005, 2},  {33031, 32}, {33027, 33}, {33030, 34},
};
constexpr unsigned ID_TOOL_FIRST = 32966, ID_TOOL_LAST = 33031;
// Brush commands: Round1..Round8 at 32979..32986, Square1..Square6 at 32987..32992.
constexpr unsigned ID_BRUSH_FIRST = 32979, ID_BRUSH_LAST = 32992;
constexpr int BrushOfCommand(unsigned id) {
  const int i = static_cast<int>(id - ID_BRUSH_FIRST);
  return i == 0 ? 20 : i;
}
constexpr unsigned ID_FG_COLOR = 33144, ID_BG_COLOR = 33145;
// The outline preferences of File > Preferences.
constexpr unsigned ID_OUTLINE_AREA_COLORS = 34553, ID_OUTLINE_SECOND_AREA_COLOR = 33238,
                   ID_OUTLINE_CURRENT_COLOR = 34554, ID_OUTLINE_OTHER_COLOR = 34555, ID_OUTLINE_CURRENT = 34556,
                   ID_OUTLINE_ALL = 34557;
// The tool bars' View commands.
constexpr unsigned ID_VIEW_AREA_TOOLS = 33147, ID_VIEW_OBJECT_TOOLS = 32959, ID_VIEW_FILTER_TOOLS = 32960,
                   ID_VIEW_PAINT_TOOLS = 32961, ID_VIEW_CONTEXT_BAR = 34550, ID_VIEW_BRUSH_SHAPES = 34551;
