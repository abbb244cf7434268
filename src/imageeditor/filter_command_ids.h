/*
 * Gives the filter commands fixed numbers in two blocks, 34600 to 34609 for areas and 34620 to
 * 34629 for objects.
 */
#pragma once
// Command ids of the Area > Filters and Object > Filters menus.

constexpr unsigned ID_AREA_ADJUST_COLOR = 34600;
constexpr unsigned ID_AREA_FILL = 34601;
constexpr unsigned ID_AREA_TINT = 34602;
constexpr unsigned ID_AREA_GRAYSCALE = 34603;
constexpr unsigned ID_AREA_FLIP_HORIZONTAL = 34604;
constexpr unsigned ID_AREA_FLIP_VERTICAL = 34605;
constexpr unsigned ID_AREA_POSTERIZE = 34606;
constexpr unsigned ID_AREA_SHARPEN = 34607;
constexpr unsigned ID_AREA_BLUR = 34608;
constexpr unsigned ID_AREA_STAMP_INTO_SELECTION = 34609;

constexpr unsigned ID_OBJECT_ADJUST_COLOR = 34620;
constexpr unsigned ID_OBJECT_FILL = 34621;
constexpr unsigned ID_OBJECT_TINT = 34622;
constexpr unsigned ID_OBJECT_GRAY = 34623;
constexpr unsigned ID_OBJECT_FLIP_HORIZONTAL = 34624;
constexpr unsigned ID_OBJECT_FLIP_VERTICAL = 34625;
constexpr unsigned ID_OBJECT_POSTERIZE = 34626;
constexpr unsigned ID_OBJECT_SHARPEN = 34627;
constexpr unsigned ID_OBJECT_BLUR = 34628;
// The first nine object ids equal their area counterparts plus 20, but this one breaks the
// pattern: 34609 stamps into the selection while 34629 adjusts transparency.
constexpr unsigned ID_OBJECT_ADJUST_TRANSPARENCY = 34629;
