#pragma once
// Platform-internal: dialog templates as parsed from res/dialogs/*.json.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum class ControlKind {
  Static, Edit, Button, DefButton, Check, Radio, GroupBox, ComboDropDown, ComboDropList,
  ComboSimple, ListBox, HScroll, VScroll, OwnerDrawStatic, OwnerDrawButton, Picture,
  Progress, Slider, Spin, ListCtrl, TreeCtrl
};

// Style bits of a control template.
enum ControlStyle : unsigned {
  kGroup = 1u << 0, kTabStop = 1u << 1, kDisabled = 1u << 2, kHidden = 1u << 3,
  kMultiline = 1u << 4, kPassword = 1u << 5, kNumber = 1u << 6, kReadOnly = 1u << 7,
  kSort = 1u << 8, kWantReturn = 1u << 9, kVertical = 1u << 10, kAutoBuddy = 1u << 11,
  kSetBuddyInt = 1u << 12, kThreeState = 1u << 13, kMultiple = 1u << 14, kNoHeader = 1u << 15,
  kHasLines = 1u << 16, kHasButtons = 1u << 17, kLinesAtRoot = 1u << 18, kCenter = 1u << 19,
  kRight = 1u << 20, kFrame = 1u << 21, kEditLabels = 1u << 22, kPathEllipsis = 1u << 23,
};

struct ControlTemplate {
  int id = -1;
  ControlKind kind = ControlKind::Static;
  std::string text;
  int x = 0, y = 0, cx = 0, cy = 0;   // dialog units
  unsigned styles = 0;
};

// Style bits of a dialog template: "popup" has neither caption nor border
// (picture screens); "center" puts the dialog in the middle of the screen
// once OnInitDialog has sized it.
enum DialogStyle : unsigned { kDialogPopup = 1u << 0, kDialogCenter = 1u << 1 };

struct DialogTemplate {
  int id = 0;
  std::string caption;
  unsigned styles = 0;                // DialogStyle bits
  std::string fontFace = "MS Sans Serif";
  int fontSize = 8;
  int cx = 0, cy = 0;                 // dialog units
  std::vector<ControlTemplate> controls;
};

// Parses one template; nullopt (with a reason in `error`) when malformed.
std::optional<DialogTemplate> ParseDialogTemplate(std::string_view json, std::string* error = nullptr);
// The template with this id: registered ones first, then :/res/dialogs/*.json.
std::optional<DialogTemplate> FindDialogTemplate(int id);

}  // namespace plat
