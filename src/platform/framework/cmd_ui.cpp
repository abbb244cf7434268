#include "platform/framework/cmd_ui.h"

namespace plat {

void CmdUI::DoUpdate(CmdTarget* target, bool disableIfNoHandler) {
  if (!target) {
    if (disableIfNoHandler) Enable(false);
    return;
  }
  if (target->OnCmdMsg(m_nID, CmdPhase::Update, this)) return;
  // No update handler: a command is usable exactly when someone takes it.
  if (disableIfNoHandler && !enableSet_) Enable(target->OnCmdMsg(m_nID, CmdPhase::Probe, nullptr));
}

void CmdTarget::AddEntry(unsigned first, unsigned last, std::function<bool(unsigned)> fn) {
  entries_.push_back({first, last, std::move(fn), {}});
}

void CmdTarget::AddUpdate(unsigned first, unsigned last, std::function<void(CmdUI&)> fn) {
  entries_.push_back({first, last, {}, std::move(fn)});
}

void CmdTarget::AddNotify(unsigned ctrlId, int code, std::function<void()> fn) {
  notifies_.push_back({ctrlId, code, std::move(fn)});
}

bool CmdTarget::OnCmdMsg(unsigned id, CmdPhase phase, CmdUI* ui) {
  // Newest first: a derived class's entries win over its base's.
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    if (id < it->first || id > it->last) continue;
    switch (phase) {
      case CmdPhase::Execute:
        if (it->command) {
          // A handler may delete this object (closing a document): run a copy.
          auto command = it->command;
          if (command(id)) return true;
        }
        break;
      case CmdPhase::Update:
        if (it->update && ui) {
          it->update(*ui);
          return true;
        }
        break;
      case CmdPhase::Probe:
        if (it->command) return true;
        break;
    }
  }
  return false;
}

bool CmdTarget::OnNotifyMsg(unsigned ctrlId, int code) {
  for (auto it = notifies_.rbegin(); it != notifies_.rend(); ++it) {
    if (it->ctrlId == ctrlId && it->code == code) {
      it->fn();
      return true;
    }
  }
  return false;
}

}  // namespace plat
