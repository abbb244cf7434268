// The list of open windows at the end of the Window menu, kept as the
// system's MDI frame keeps it: "&1 title" to "&9 title" in the order the
// windows were opened, the active one checked, and "&More Windows..." when
// there are more than nine.
#include <algorithm>

#include "platform/framework/command_ids.h"
#include "platform/framework/main_frame_internal.h"
#include "platform/framework/menu.h"

namespace plat {

namespace {

// A title as menu text: its '&' shown, not taken for a mnemonic.
QString MenuText(const std::string& title) { return QString::fromStdString(title).replace('&', "&&"); }

std::vector<std::string> Titles(const std::vector<ChildFrame*>& frames) {
  std::vector<std::string> out;
  for (ChildFrame* f : frames) out.push_back(f->GetTitle());
  return out;
}

}  // namespace

bool IsWindowMenu(const Menu& menu) {
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    unsigned id = menu.GetMenuItemID(i);
    if (id >= ID_WINDOW_NEW && id <= ID_WINDOW_NEW + 0xF) return true;
  }
  return false;
}

std::vector<ChildFrame*> MainFrame::ListedWindows() const {
  std::vector<ChildFrame*> all = GetChildFrames();
  if (all.size() <= kListedWindows) return all;
  std::vector<ChildFrame*> listed(all.begin(), all.begin() + kListedWindows);
  ChildFrame* active = MDIGetActive();
  if (active && std::find(listed.begin(), listed.end(), active) == listed.end()) listed.back() = active;
  return listed;
}

void AppendWindowList(MainFrame* frame, QMenu* qmenu) {
  std::vector<ChildFrame*> listed = frame->ListedWindows();
  if (listed.empty()) return;
  qmenu->addSeparator();
  MainFrame::Impl* impl = frame->impl();
  for (size_t i = 0; i < listed.size(); ++i) {
    QAction* a = impl->Action(frame, AFX_IDM_FIRST_MDICHILD + static_cast<unsigned>(i));
    a->setText(QString("&%1 ").arg(i + 1) + MenuText(listed[i]->GetTitle()));
    a->setEnabled(true);
    a->setCheckable(true);
    a->setChecked(listed[i] == frame->MDIGetActive());
    qmenu->addAction(a);
  }
  if (frame->GetChildFrames().size() > kListedWindows) {
    QAction* more = impl->Action(frame, ID_MORE_WINDOWS);
    more->setText("&More Windows...");
    more->setEnabled(true);
    more->setCheckable(false);
    qmenu->addAction(more);
  }
}

void MainFrame::OnWindowListCommand(unsigned id) {
  ChildFrame* chosen = nullptr;
  if (id == ID_MORE_WINDOWS) {
    std::vector<ChildFrame*> all = GetChildFrames();
    auto active = std::find(all.begin(), all.end(), MDIGetActive());
    int index = ChooseWindowFromList(Titles(all), active == all.end() ? 0 : static_cast<int>(active - all.begin()));
    if (index >= 0 && index < static_cast<int>(all.size())) chosen = all[static_cast<size_t>(index)];
  } else {
    std::vector<ChildFrame*> listed = ListedWindows();
    size_t index = id - AFX_IDM_FIRST_MDICHILD;
    if (index < listed.size()) chosen = listed[index];
  }
  if (chosen) MDIActivate(chosen);
}

}  // namespace plat
