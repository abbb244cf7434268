// Menus and accelerator tables from the resource files, and context menus.
//
// res/menus/<id>.json:  { "id": 129, "items": [
//     { "text": "&File", "items": [ { "text": "&New\tCtrl+N", "id": 57600 },
//                                   { "separator": true }, ... ] }, ... ] }
// res/accelerators/<id>.json: { "id": 128, "keys": [ { "key": "Ctrl+N", "id": 57600 }, ... ] }
//   (key names as Qt's portable key sequences: "Ctrl+Shift+F1", "Alt+Backspace", "Del")
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/geometry.h"

namespace plat {

class Window;
class CmdTarget;

constexpr unsigned MF_BYCOMMAND = 0x0, MF_BYPOSITION = 0x400, MF_ENABLED = 0x0, MF_GRAYED = 0x1,
                   MF_DISABLED = 0x2, MF_UNCHECKED = 0x0, MF_CHECKED = 0x8, MF_STRING = 0x0,
                   MF_POPUP = 0x10, MF_SEPARATOR = 0x800;
constexpr unsigned TPM_LEFTALIGN = 0x0, TPM_CENTERALIGN = 0x4, TPM_RIGHTALIGN = 0x8,
                   TPM_LEFTBUTTON = 0x0, TPM_RIGHTBUTTON = 0x2, TPM_NONOTIFY = 0x80,
                   TPM_RETURNCMD = 0x100;

struct MenuItem {
  unsigned id = 0;           // 0 for separators and popups
  std::string text;          // with '&' mnemonics and "\t" + accelerator text
  bool separator = false;
  bool enabled = true;
  bool checked = false;
  bool radio = false;
  std::unique_ptr<class Menu> popup;   // a submenu, or null
};

class Menu {
 public:
  Menu();
  ~Menu();
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;
  std::unique_ptr<Menu> Clone() const;

  // From res/menus/<id>.json; false (and empty) when missing or malformed.
  bool LoadMenu(unsigned resourceId);
  unsigned GetResourceId() const { return resourceId_; }

  int GetMenuItemCount() const { return static_cast<int>(items_.size()); }
  MenuItem& Item(int index) { return items_[index]; }
  const MenuItem& Item(int index) const { return items_[index]; }
  unsigned GetMenuItemID(int index) const;   // 0 for separators; -1 (as unsigned) for popups
  Menu* GetSubMenu(int index) const;
  std::string GetMenuString(unsigned idOrPos, unsigned flags = MF_BYCOMMAND) const;

  void AppendMenu(unsigned flags, unsigned id = 0, std::string_view text = {});
  void AppendPopup(std::string_view text, std::unique_ptr<Menu> popup);
  bool InsertMenu(unsigned position, unsigned flags, unsigned id, std::string_view text);  // by position
  bool RemoveMenu(unsigned idOrPos, unsigned flags);
  bool ModifyMenu(unsigned idOrPos, unsigned flags, unsigned newId, std::string_view text);
  // Return the previous state (MF_GRAYED / MF_CHECKED), or -1 when not found.
  int EnableMenuItem(unsigned idOrPos, unsigned flags);
  int CheckMenuItem(unsigned idOrPos, unsigned flags);
  // The item with this command id anywhere below this menu (null when none).
  MenuItem* FindItem(unsigned id);

  // Shows the menu as a context menu at `screenPoint`. With TPM_RETURNCMD
  // returns the chosen id (0: none) without sending it; otherwise the
  // chosen id is routed as a command to `owner` (through its frame when it
  // has one) and the id is returned. In tests, the popup hook answers.
  unsigned TrackPopupMenu(unsigned flags, Point screenPoint, Window* owner);

 private:
  std::vector<MenuItem> items_;
  unsigned resourceId_ = 0;
  MenuItem* ItemBy(unsigned idOrPos, unsigned flags);
};

// Answers context menus in tests instead of showing them: gets the menu
// (already updated) and returns the chosen id (0: dismissed). Null removes it.
void SetPopupMenuHookForTests(std::function<unsigned(const Menu&)> hook);

struct Accelerator {
  std::string key;   // Qt portable key text, e.g. "Ctrl+N"
  unsigned id = 0;
};

class AccelTable {
 public:
  bool Load(unsigned resourceId);   // res/accelerators/<id>.json
  const std::vector<Accelerator>& Keys() const { return keys_; }
  void Add(std::string key, unsigned id) { keys_.push_back({std::move(key), id}); }

 private:
  std::vector<Accelerator> keys_;
};

// The string table: res/strings/*.json, each { "<id>": "text", ... }; the
// framework's framework*.json are read first, so other tables override them.
// Empty when the id is missing.
std::string LoadString(unsigned id);
bool HasString(unsigned id);

}  // namespace plat
