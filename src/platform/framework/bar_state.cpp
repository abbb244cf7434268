// What the main frame keeps in the settings: the tool bars' docking state
// and the window placement.
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cstdio>
#include <tuple>

#include "platform/framework/main_frame_internal.h"
#include "platform/ini/ini_file.h"

namespace plat {

namespace {

std::string SummarySection(std::string_view name) { return std::string(name) + "-Summary"; }
std::string BarSection(std::string_view name, int i) { return std::string(name) + "-Bar" + std::to_string(i); }

// Whether a floating bar at `p` would be on a screen the user can see.
bool OnVisibleScreen(Point p) {
  for (QScreen* s : QGuiApplication::screens())
    if (s->availableGeometry().adjusted(0, 0, -8, -8).contains(QPoint(p.x, p.y))) return true;
  return false;
}

}  // namespace

// Per bar: BarID, Visible, Docking (side, 0 floating), Floating, XPos, YPos
// (the floating position on screen, or the place within the dock, which
// keeps the bars' order and rows).
void MainFrame::SaveBarState(std::string_view name) const {
  IniFile& ini = UserSettings();
  const auto& bars = impl()->bars;
  QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect();
  ini.WriteInt(SummarySection(name), "Bars", static_cast<int>(bars.size()));
  ini.WriteInt(SummarySection(name), "ScreenCX", screen.width());
  ini.WriteInt(SummarySection(name), "ScreenCY", screen.height());
  for (size_t i = 0; i < bars.size(); ++i) {
    const ToolBarImpl& b = *bars[i];
    std::string section = BarSection(name, static_cast<int>(i));
    QPoint pos = b.IsFloating() ? b.bar()->pos() : b.bar()->geometry().topLeft();
    ini.WriteInt(section, "BarID", static_cast<int>(b.GetDlgCtrlID()));
    ini.WriteInt(section, "Visible", b.IsVisible() ? 1 : 0);
    ini.WriteInt(section, "Docking", b.IsFloating() ? 0 : static_cast<int>(b.GetDockSide()));
    ini.WriteInt(section, "Floating", b.IsFloating() ? 1 : 0);
    ini.WriteInt(section, "XPos", pos.x());
    ini.WriteInt(section, "YPos", pos.y());
  }
  // Sections of bars that no longer exist go.
  for (int i = static_cast<int>(bars.size());; ++i) {
    std::string section = BarSection(name, i);
    if (!ini.HasKey(section, "BarID")) break;
    ini.DeleteSection(section);
  }
}

void MainFrame::LoadBarState(std::string_view name) {
  IniFile& ini = UserSettings();
  int count = ini.GetInt(SummarySection(name), "Bars", 0);
  struct Docked {
    ToolBar* bar;
    unsigned side;
    int x, y;
  };
  std::vector<Docked> docked;
  for (int i = 0; i < count && i < 256; ++i) {
    std::string section = BarSection(name, i);
    ToolBar* bar = GetToolBar(static_cast<unsigned>(ini.GetInt(section, "BarID", -1)));
    if (!bar) continue;
    ShowControlBar(bar, ini.GetInt(section, "Visible", 1) != 0);
    Point pos{ini.GetInt(section, "XPos", 0), ini.GetInt(section, "YPos", 0)};
    unsigned side = static_cast<unsigned>(ini.GetInt(section, "Docking", CBRS_ALIGN_TOP));
    if (side != CBRS_ALIGN_LEFT && side != CBRS_ALIGN_RIGHT && side != CBRS_ALIGN_BOTTOM) side = CBRS_ALIGN_TOP;
    // A bar left floating on a screen that is gone docks instead.
    if (ini.GetInt(section, "Floating", 0) && OnVisibleScreen(pos))
      FloatControlBar(bar, pos);
    else
      docked.push_back({bar, side, pos.x, pos.y});
  }
  // Re-dock in the saved order: row by row (column by column on the sides).
  std::stable_sort(docked.begin(), docked.end(), [](const Docked& a, const Docked& b) {
    bool vertical = a.side == CBRS_ALIGN_LEFT || a.side == CBRS_ALIGN_RIGHT;
    return std::tuple(a.side, vertical ? a.x : a.y, vertical ? a.y : a.x) <
           std::tuple(b.side, vertical ? b.x : b.y, vertical ? b.y : b.x);
  });
  for (size_t i = 0; i < docked.size(); ++i) {
    const Docked& d = docked[i];
    bool vertical = d.side == CBRS_ALIGN_LEFT || d.side == CBRS_ALIGN_RIGHT;
    bool sameRow = i > 0 && docked[i - 1].side == d.side && (vertical ? docked[i - 1].x == d.x : docked[i - 1].y == d.y);
    DockControlBar(d.bar, d.side, !sameRow);
  }
}

WindowPlacement MainFrame::GetWindowPlacement() const {
  WindowPlacement p;
  QMainWindow* w = impl()->window;
  if (!w) return p;
  QRect r = w->normalGeometry().isValid() && !w->normalGeometry().isEmpty() ? w->normalGeometry() : w->geometry();
  p.rcNormalPosition = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  p.showCmd = w->isMaximized() ? SW_SHOWMAXIMIZED : w->isMinimized() ? SW_SHOWMINIMIZED : SW_SHOWNORMAL;
  if (w->isMaximized()) p.flags = WPF_RESTORETOMAXIMIZED;
  return p;
}

void MainFrame::SetWindowPlacement(const WindowPlacement& p) {
  QMainWindow* w = impl()->window;
  if (!w) return;
  const Rect& r = p.rcNormalPosition;
  // A placement saved on a screen that is gone would put the window where
  // nobody can see it: keep the default place then.
  if (!r.IsEmpty() && OnVisibleScreen(Point{r.left, r.top}))
    w->setGeometry(r.left, r.top, r.Width(), r.Height());
  if (p.showCmd == SW_SHOWMAXIMIZED)
    w->setWindowState(Qt::WindowMaximized);
  else if (p.showCmd == SW_SHOWMINIMIZED || p.showCmd == SW_MINIMIZE)
    w->setWindowState(Qt::WindowMinimized);
  else
    w->setWindowState(Qt::WindowNoState);
}

std::string MainFrame::FormatWindowPos(const WindowPlacement& p) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", p.flags, p.showCmd, p.ptMinPosition.x,
                p.ptMinPosition.y, p.ptMaxPosition.x, p.ptMaxPosition.y, p.rcNormalPosition.left,
                p.rcNormalPosition.top, p.rcNormalPosition.right, p.rcNormalPosition.bottom);
  return buf;
}

bool MainFrame::ParseWindowPos(std::string_view text, WindowPlacement& p) {
  std::string s(text);
  WindowPlacement q;
  // Exactly ten numbers: a longer or damaged record is ignored as a whole.
  int consumed = -1;
  int n = std::sscanf(s.c_str(), "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d%n", &q.flags, &q.showCmd, &q.ptMinPosition.x,
                      &q.ptMinPosition.y, &q.ptMaxPosition.x, &q.ptMaxPosition.y, &q.rcNormalPosition.left,
                      &q.rcNormalPosition.top, &q.rcNormalPosition.right, &q.rcNormalPosition.bottom, &consumed);
  if (n != 10 || consumed < 0 || s.find_first_not_of(" \t", static_cast<size_t>(consumed)) != std::string::npos)
    return false;
  if (s.find('-') < s.find(',', s.find(',') + 1)) return false;   // flags and show command are unsigned
  p = q;
  return true;
}

}  // namespace plat
