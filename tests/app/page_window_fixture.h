// The program started on a page, its page window active: the page's view,
// events settled, the view's text, and no popup hook left behind.
#pragma once

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <string>
#include <string_view>
#include <vector>

#include "app/child_frame.h"
#include "page/editing/tokens.h"
#include "page/view/quorin_view.h"
#include "platform/framework/menu.h"
#include "platform/framework/window_host.h"
#include "startup_fixture.h"

namespace apptest {

// The first token of the view's page whose text is `run` (-1: none laid out).
inline int TokenOfRun(CQuorinView* view, const std::string& run) {
  const std::string_view text = view->ShownText();
  const PageRecord& page = view->m_Page;
  for (int i = 0; i < TokenCountOf(page); ++i)
    if (text.compare(static_cast<size_t>(page.m_TokenStart[i]),
                     static_cast<size_t>(page.m_TokenEnd[i] - page.m_TokenStart[i]), run) == 0)
      return i;
  return -1;
}

// A window point `dx` pixels into the first token of the page whose text is `run`.
inline QPoint PointOfRun(CQuorinView* view, const std::string& run, int dx = 1) {
  const int i = TokenOfRun(view, run);
  if (i < 0) {
    ADD_FAILURE() << run;
    return {};
  }
  const PageRecord& page = view->m_Page;
  const plat::Point scroll = view->GetScrollPosition();
  return {page.m_TokenX[i] + dx - scroll.x, page.m_TokenY[i] + 3 - scroll.y};
}

// The character references of text run `run` (a token of the view's page)
// that show no ink in the view's window as the user sees it, each looked
// for inside the room the layout gave it; by offset in the text.
inline std::vector<int> ReferencesWithoutInk(CQuorinView* view, const std::string& run) {
  int n = 0;
  const char* t = view->ViewText(&n);
  const std::string text(t, static_cast<size_t>(n));
  const PageRecord& page = view->m_Page;
  int token = 0;
  while (token < TokenCountOf(page) &&
         text.compare(static_cast<size_t>(page.m_TokenStart[token]),
                      static_cast<size_t>(page.m_TokenEnd[token] - page.m_TokenStart[token]), run) != 0)
    ++token;
  if (token == TokenCountOf(page)) {
    ADD_FAILURE() << run;
    return {};
  }
  const QImage shot = view->host()->viewport()->grab().toImage();
  const plat::Point scroll = view->GetScrollPosition();
  const int top = page.m_TokenTop[token] - scroll.y, bottom = top + page.m_TokenBoxHeight[token];
  int x = page.m_TokenX[token] - scroll.x;
  const QRgb paper = shot.pixel(x + 1, bottom + 4);
  std::vector<int> missing;
  for (int i = page.m_TokenStart[token]; i < page.m_TokenEnd[token]; ++i) {
    const int w = page.m_CharWidths[static_cast<size_t>(i)];
    if (text[static_cast<size_t>(i)] == '&') {
      bool ink = false;
      for (int px = x + 1; px < x + w - 1; ++px)
        for (int py = top; py < bottom; ++py) ink |= shot.pixel(px, py) != paper;
      if (!ink) missing.push_back(i);
    }
    x += w;
  }
  return missing;
}

// The action of a command anywhere in a menu and its submenus, their items'
// states updated as when the menu opens; null when none carries it.
inline QAction* MenuAction(QMenu* menu, unsigned id) {
  emit menu->aboutToShow();
  for (QAction* a : menu->actions()) {
    if (a->menu())
      if (QAction* found = MenuAction(a->menu(), id)) return found;
    if (!a->isSeparator() && !a->data().isNull() && a->data().toUInt() == id) return a;
  }
  return nullptr;
}
// The same in the main window's menu bar.
inline QAction* MenuAction(QMainWindow* window, unsigned id) {
  for (QAction* top : window->menuBar()->actions())
    if (top->menu())
      if (QAction* found = MenuAction(top->menu(), id)) return found;
  return nullptr;
}

// The test view (browse mode) among the views of `doc`, or null.
inline CQuorinView* BrowseViewOf(plat::Document* doc) {
  for (plat::View* v : doc->GetViews())
    if (auto* page = dynamic_cast<CQuorinView*>(v); page && page->m_Browse.m_bBrowseMode) return page;
  return nullptr;
}

class PageWindowTest : public StartupTest {
 protected:
  // Until the typing that waits for the next layout has been laid out.
  static void WaitForLayout(CQuorinView* view) {
    EXPECT_TRUE(QTest::qWaitFor([view] { return view->m_Edit.m_bTypingPending == 0; }, 3000));
  }
  void TearDown() override {
    plat::SetPopupMenuHookForTests(nullptr);
    StartupTest::TearDown();
  }
  // Starts the program on `text` written to `file`; the page's view.
  CQuorinView* StartOnPage(const std::filesystem::path& file, const std::string& text) {
    SetSetting("auto_open_source", 0);
    SetSetting("add_made_by", 0);
    pvtest::WriteFile(file, text);
    EXPECT_TRUE(Start({file.string()}));
    return ActiveView();
  }
  // The active page view, its window activated.
  CQuorinView* ActiveView() {
    auto* child = dynamic_cast<CChildFrame*>(app->GetMainFrame()->MDIGetActive());
    auto* view = child ? dynamic_cast<CQuorinView*>(child->GetActiveView()) : nullptr;
    if (!view || !view->host()) return nullptr;
    QWidget* window = static_cast<QWidget*>(view->host())->window();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    Settle();
    return view;
  }
  static void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  // What the program's loop does when the input queue runs empty: the
  // commands take their state for the keys that follow.
  void Idle() {
    QApplication::processEvents();
    app->OnIdle(0);
  }
  // Starts on `text` written to `file` and gives the view the keyboard.
  CQuorinView* StartOnPageWithFocus(const std::filesystem::path& file, const std::string& text) {
    CQuorinView* view = StartOnPage(file, text);
    if (view) view->SetFocus();
    Idle();
    return view;
  }
  static QWidget* Port(CQuorinView* view) { return view->host()->viewport(); }
  // The view as the screen shows it.
  static QImage Shown(CQuorinView* view) {
    QWidget* port = Port(view);
    const QPoint at = port->mapTo(port->window(), QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(port->window()->winId(), at.x(), at.y(), port->width(), port->height())
        .toImage();
  }
  // Whether the screen shows what a paint of the whole view draws.
  static bool ShowsWholePaint(CQuorinView* view) {
    const QImage shown = Shown(view);
    view->Invalidate(true);
    view->UpdateWindow();
    return shown == Shown(view);
  }
  static std::string Text(CQuorinView* view) {
    int n = 0;
    const char* t = view->ViewText(&n);
    return std::string(t, static_cast<size_t>(n));
  }
};

}  // namespace apptest
