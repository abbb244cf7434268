// The standard command ids, shared by menus, tool bars, accelerators and the
// command maps. The values are the classic Windows ones, so resource tables
// written with plain numbers and code using these names agree.
#pragma once

namespace plat {

constexpr unsigned ID_FILE_NEW = 0xE100;
constexpr unsigned ID_FILE_OPEN = 0xE101;
constexpr unsigned ID_FILE_CLOSE = 0xE102;
constexpr unsigned ID_FILE_SAVE = 0xE103;
constexpr unsigned ID_FILE_SAVE_AS = 0xE104;
constexpr unsigned ID_FILE_PAGE_SETUP = 0xE105;
constexpr unsigned ID_FILE_PRINT_SETUP = 0xE106;
constexpr unsigned ID_FILE_PRINT = 0xE107;
constexpr unsigned ID_FILE_PRINT_DIRECT = 0xE108;
constexpr unsigned ID_FILE_PRINT_PREVIEW = 0xE109;
constexpr unsigned ID_FILE_MRU_FILE1 = 0xE110;
constexpr unsigned ID_FILE_MRU_FILE2 = 0xE111;
constexpr unsigned ID_FILE_MRU_FILE3 = 0xE112;
constexpr unsigned ID_FILE_MRU_FILE4 = 0xE113;
constexpr unsigned ID_FILE_MRU_FIRST = ID_FILE_MRU_FILE1;
constexpr unsigned ID_FILE_MRU_LAST = 0xE11F;

constexpr unsigned ID_EDIT_CLEAR = 0xE120;
constexpr unsigned ID_EDIT_CLEAR_ALL = 0xE121;
constexpr unsigned ID_EDIT_COPY = 0xE122;
constexpr unsigned ID_EDIT_CUT = 0xE123;
constexpr unsigned ID_EDIT_FIND = 0xE124;
constexpr unsigned ID_EDIT_PASTE = 0xE125;
constexpr unsigned ID_EDIT_PASTE_LINK = 0xE126;
constexpr unsigned ID_EDIT_PASTE_SPECIAL = 0xE127;
constexpr unsigned ID_EDIT_REPEAT = 0xE128;
constexpr unsigned ID_EDIT_REPLACE = 0xE129;
constexpr unsigned ID_EDIT_SELECT_ALL = 0xE12A;
constexpr unsigned ID_EDIT_UNDO = 0xE12B;
constexpr unsigned ID_EDIT_REDO = 0xE12C;

constexpr unsigned ID_WINDOW_NEW = 0xE130;
constexpr unsigned ID_WINDOW_ARRANGE = 0xE131;
constexpr unsigned ID_WINDOW_CASCADE = 0xE132;
constexpr unsigned ID_WINDOW_TILE_HORZ = 0xE133;
constexpr unsigned ID_WINDOW_TILE_VERT = 0xE134;
constexpr unsigned ID_WINDOW_SPLIT = 0xE135;

constexpr unsigned ID_APP_ABOUT = 0xE140;
constexpr unsigned ID_APP_EXIT = 0xE141;
constexpr unsigned ID_HELP_INDEX = 0xE142;
constexpr unsigned ID_HELP_FINDER = 0xE143;
constexpr unsigned ID_HELP_USING = 0xE144;
constexpr unsigned ID_CONTEXT_HELP = 0xE145;
constexpr unsigned ID_HELP = 0xE146;
constexpr unsigned ID_DEFAULT_HELP = 0xE147;

constexpr unsigned ID_NEXT_PANE = 0xE150;
constexpr unsigned ID_PREV_PANE = 0xE151;

constexpr unsigned ID_VIEW_TOOLBAR = 0xE800;
constexpr unsigned ID_VIEW_STATUS_BAR = 0xE801;

// Window ids of the frame's own bars and of the first MDI child.
constexpr unsigned AFX_IDW_TOOLBAR = 0xE800;
constexpr unsigned AFX_IDW_STATUS_BAR = 0xE801;
constexpr unsigned AFX_IDW_PANE_FIRST = 0xE900;
constexpr unsigned AFX_IDW_FIRST_MDICHILD = 0xFF00;
// The Window menu's list of open windows: nine numbered items, then "More Windows...".
constexpr unsigned AFX_IDM_FIRST_MDICHILD = 0xFF00;
constexpr unsigned kListedWindows = 9;
constexpr unsigned ID_MORE_WINDOWS = AFX_IDM_FIRST_MDICHILD + kListedWindows;

// The message pane of the status bar.
constexpr unsigned ID_SEPARATOR = 0;

// Standard string resources the framework itself shows.
constexpr unsigned AFX_IDS_APP_TITLE = 0xE000;
constexpr unsigned AFX_IDS_IDLEMESSAGE = 0xE001;
constexpr unsigned AFX_IDS_UNTITLED = 0xF000;

}  // namespace plat
