// Command routing: command targets with a per-object command map, and the
// update-UI object the update handlers fill in.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Notification codes routed through OnNotifyMsg (CBN_SELCHANGE, NM_RETURN...).
#include "platform/ui/notify_codes.h"

namespace plat {

class Menu;

// What an update handler may say about a command's menu item, tool-bar
// button or status pane. Whatever is not set stays as it was.
class CmdUI {
 public:
  explicit CmdUI(unsigned id) : m_nID(id) {}
  virtual ~CmdUI() = default;

  virtual void Enable(bool on = true) { enabled_ = on; enableSet_ = true; }
  // 0 unchecked, 1 checked, 2 indeterminate.
  virtual void SetCheck(int check = 1) { check_ = check; checkSet_ = true; radio_ = false; }
  virtual void SetRadio(bool on = true) { check_ = on ? 1 : 0; checkSet_ = true; radio_ = true; }
  virtual void SetText(std::string_view text) { text_ = std::string(text); textSet_ = true; }

  unsigned m_nID;
  // The menu being prepared and the item's index in it (null for bars).
  Menu* m_pMenu = nullptr;
  int m_nIndex = -1;

  bool enabled() const { return enabled_; }
  bool enableSet() const { return enableSet_; }
  int check() const { return check_; }
  bool checkSet() const { return checkSet_; }
  bool radio() const { return radio_; }
  const std::string& text() const { return text_; }
  bool textSet() const { return textSet_; }

  // Runs the update through `target`'s routing. When no update handler
  // answers, the command is enabled exactly when some handler would take it
  // (a command nobody handles is disabled) if `disableIfNoHandler`.
  void DoUpdate(class CmdTarget* target, bool disableIfNoHandler = true);

 private:
  bool enabled_ = true, enableSet_ = false;
  int check_ = 0;
  bool checkSet_ = false, radio_ = false;
  std::string text_;
  bool textSet_ = false;
};

// What a routed command message asks of a target.
enum class CmdPhase {
  Execute,  // run the command handler
  Update,   // run the update handler with the given CmdUI
  Probe,    // only say whether a command handler exists
};

// The base of every object that takes commands: documents, windows, views,
// frames and the application. Each registers its handlers in its
// constructor; a derived class's entries are looked up before the base's
// (registered later, searched first).
class CmdTarget {
 public:
  CmdTarget() = default;
  virtual ~CmdTarget() = default;
  CmdTarget(const CmdTarget&) = delete;
  CmdTarget& operator=(const CmdTarget&) = delete;

  // Looks in this object's own map only; routing overrides extend it
  // (a view asks its document next, a frame its active view first...).
  // Returns true when handled (or, for Probe, when a handler exists).
  virtual bool OnCmdMsg(unsigned id, CmdPhase phase, CmdUI* ui);
  // Control notifications (combo selection change, Enter in an edit...),
  // by the control's id and the notification code; routed like commands.
  virtual bool OnNotifyMsg(unsigned ctrlId, int code);

 protected:
  template <class T>
  void MapCommand(unsigned id, void (T::*fn)()) {
    AddEntry(id, id, [this, fn](unsigned) { (static_cast<T*>(this)->*fn)(); return true; });
  }
  // A handler that returns false passes the command on along the route.
  template <class T>
  void MapCommandEx(unsigned id, bool (T::*fn)(unsigned)) {
    AddEntry(id, id, [this, fn](unsigned i) { return (static_cast<T*>(this)->*fn)(i); });
  }
  template <class T>
  void MapCommandRange(unsigned first, unsigned last, void (T::*fn)(unsigned)) {
    AddEntry(first, last, [this, fn](unsigned i) { (static_cast<T*>(this)->*fn)(i); return true; });
  }
  template <class T>
  void MapUpdate(unsigned id, void (T::*fn)(CmdUI&)) {
    AddUpdate(id, id, [this, fn](CmdUI& ui) { (static_cast<T*>(this)->*fn)(ui); });
  }
  template <class T>
  void MapUpdateRange(unsigned first, unsigned last, void (T::*fn)(CmdUI&)) {
    AddUpdate(first, last, [this, fn](CmdUI& ui) { (static_cast<T*>(this)->*fn)(ui); });
  }
  template <class T>
  void MapNotify(unsigned ctrlId, int code, void (T::*fn)()) {
    AddNotify(ctrlId, code, [this, fn]() { (static_cast<T*>(this)->*fn)(); });
  }

  // Lambdas for the rare handler that is not a member function.
  void AddEntry(unsigned first, unsigned last, std::function<bool(unsigned)> fn);
  void AddUpdate(unsigned first, unsigned last, std::function<void(CmdUI&)> fn);
  void AddNotify(unsigned ctrlId, int code, std::function<void()> fn);

 private:
  struct Entry {
    unsigned first, last;
    std::function<bool(unsigned)> command;
    std::function<void(CmdUI&)> update;
  };
  struct NotifyEntry {
    unsigned ctrlId;
    int code;
    std::function<void()> fn;
  };
  std::vector<Entry> entries_;
  std::vector<NotifyEntry> notifies_;
};

}  // namespace plat
