#pragma once
// Notification codes of controls (the Windows values), shared by dialogs,
// list controls and tree controls.

namespace plat {

constexpr int BN_CLICKED = 0, BN_DOUBLECLICKED = 5;
constexpr int EN_SETFOCUS = 0x100, EN_KILLFOCUS = 0x200, EN_CHANGE = 0x300;
constexpr int CBN_SELCHANGE = 1, CBN_DBLCLK = 2, CBN_SETFOCUS = 3, CBN_KILLFOCUS = 4,
              CBN_EDITCHANGE = 5, CBN_DROPDOWN = 7;
constexpr int LBN_SELCHANGE = 1, LBN_DBLCLK = 2;
// NM_RETURN: Enter in a control (a tool bar's editable combo box among them).
constexpr int NM_CLICK = -2, NM_DBLCLK = -3, NM_RETURN = -4, NM_RCLICK = -5;
constexpr int LVN_ITEMCHANGED = -101, LVN_ENDLABELEDIT = -106, LVN_COLUMNCLICK = -108, LVN_KEYDOWN = -155;
// Virtual key codes that LVN_KEYDOWN reports.
constexpr unsigned VK_DELETE_KEY = 46;
constexpr int TVN_SELCHANGED = -402, TVN_ITEMEXPANDED = -406;

}  // namespace plat
