// Command routing, update-UI, menus, tool bars, status panes, accelerators,
// context menus and control notifications.
#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>

#include "framework_fixture.h"
#include "platform/framework/main_frame_internal.h"
#include "platform/framework/menu.h"
#include "platform/framework/window_host.h"
#include "platform/gdi/dc.h"
#include "platform/ui/notify_codes.h"
#include "platform/ui/responder.h"

namespace fwtest {
namespace {

// A target that is asked adds its name to Log(), and RouteTaker() names the one that claims the
// command. The log therefore shows both the order of the route and that it stops at the taker.
TEST_F(FrameworkTest, RoutesViewDocumentFrameMainFrameApplication) {
  NoteDoc* doc = Open(MakeNote("route.note"));
  ASSERT_NE(doc, nullptr);
  const std::vector<std::string> order = {"view", "document", "child frame", "main frame", "application"};
  // Each pass moves the taker one step further along. With taker 2, the child frame, the log must
  // read view, document, child frame; the + 1 keeps the taker itself in the expected range.
  for (size_t taker = 0; taker < order.size(); ++taker) {
    SCOPED_TRACE(order[taker]);
    // The log outlives a pass, so without this the names from the previous taker would stand in
    // front of the new ones.
    Log().clear();
    RouteTaker() = order[taker];
    EXPECT_TRUE(app->frame->SendCommand(ID_ROUTE));
    EXPECT_EQ(Log(), std::vector<std::string>(order.begin(), order.begin() + static_cast<long>(taker) + 1));
  }
  // With no document open the route starts at the main frame.
  app->GetDocManager().CloseAllDocuments(false);
  Log().clear();
  RouteTaker() = "application";
  EXPECT_TRUE(app->frame->SendCommand(ID_ROUTE));
  EXPECT_EQ(Log(), (std::vector<std::string>{"main frame", "application"}));
}

// Two reasons for a disabled command are kept apart here: ID_GREYED has a handler whose update
// says no, while ID_UNHANDLED has nobody to take it. Menu items and tool-bar buttons must agree
// with IsCommandEnabled on them.
TEST_F(FrameworkTest, DisabledAndUnhandledCommandsAreGreyedAndNotDispatched) {
  NoteDoc* doc = Open(MakeNote("grey.note"));
  ASSERT_NE(doc, nullptr);
  NoteView* view = ViewOf(doc);
  plat::MainFrame& main = *app->frame;
  EXPECT_TRUE(main.IsCommandEnabled(ID_PING));
  EXPECT_FALSE(main.IsCommandEnabled(ID_GREYED));
  EXPECT_FALSE(main.IsCommandEnabled(ID_UNHANDLED));
  // Sending asks for the enabled state first: a greyed command returns false, and greyedRuns
  // staying 0 shows that its handler was not entered.
  EXPECT_FALSE(main.SendCommand(ID_GREYED));
  EXPECT_EQ(view->greyedRuns, 0);
  EXPECT_TRUE(main.SendCommand(ID_PING));
  EXPECT_EQ(view->pings, 1);
  EXPECT_TRUE(main.SendCommand(ID_PING_DOC));
  EXPECT_EQ(doc->pings, 1);

  // The menu bar shows the template's menu, greyed where the handlers say.
  plat::Menu* menu = main.GetMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetResourceId(), kNoteTemplateId);
  plat::Menu* noteMenu = menu->GetSubMenu(1);
  // Called by hand in place of a user opening the popup, because this is the moment at which the
  // items get their state.
  main.OnInitMenuPopup(*noteMenu, 1, false);
  EXPECT_TRUE(noteMenu->FindItem(ID_PING)->enabled);
  EXPECT_FALSE(noteMenu->FindItem(ID_GREYED)->enabled);
  // The nested popup is initialised by its own call, as it would be when it opens. The item is
  // then looked up from the outer menu.
  main.OnInitMenuPopup(*noteMenu->GetSubMenu(3), 3, false);
  EXPECT_FALSE(noteMenu->FindItem(ID_UNHANDLED)->enabled);

  // Tool-bar buttons follow on idle.
  app->OnIdle(0);
  plat::ToolBar* bar = main.GetToolBar(29002);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetItemID(0), ID_PING);
  EXPECT_TRUE(bar->IsButtonEnabled(0));
  EXPECT_FALSE(bar->IsButtonEnabled(2));
  EXPECT_TRUE(bar->IsButtonEnabled(4));

  // Once the document is gone its commands are unhandled, hence disabled.
  app->GetDocManager().CloseAllDocuments(false);
  app->OnIdle(0);
  EXPECT_FALSE(bar->IsButtonEnabled(0));
  // The template's menu belongs to its frames, so with the last one closed the main frame is back
  // to its own menu.
  EXPECT_EQ(main.GetMenu()->GetResourceId(), kMainFrameId);
}

TEST_F(FrameworkTest, OneActionPerCommandWithTheActiveTemplatesKeys) {
  // The command id is kept in QAction::data(), which is what ties an action to its command. The
  // result is null when the window has no action for the id.
  auto actionOf = [&](unsigned id) -> QAction* {
    for (QAction* a : app->frame->impl()->window->actions())
      if (a->data().toUInt() == id) return a;
    return nullptr;
  };
  ASSERT_NE(actionOf(plat::ID_FILE_NEW), nullptr);
  EXPECT_EQ(actionOf(plat::ID_FILE_NEW)->shortcut(), QKeySequence("Ctrl+N"));
  // The action exists before a document is open, but its key belongs to the template. It gets
  // Ctrl+Shift+P once a frame of that template is active.
  EXPECT_TRUE(actionOf(ID_PING)->shortcuts().isEmpty());
  NoteDoc* doc = Open(MakeNote("keys.note"));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(actionOf(ID_PING)->shortcut(), QKeySequence("Ctrl+Shift+P"));
  EXPECT_EQ(actionOf(plat::ID_FILE_SAVE)->shortcut(), QKeySequence("Ctrl+S"));
  // The tool-bar button and the menu item share the action: triggering it runs the command.
  actionOf(ID_PING)->trigger();
  EXPECT_EQ(ViewOf(doc)->pings, 1);
}

TEST_F(FrameworkTest, ContextMenuRoutesChoiceToItsOwner) {
  NoteDoc* doc = Open(MakeNote("ctx.note"));
  ASSERT_NE(doc, nullptr);
  NoteView* view = ViewOf(doc);
  plat::Menu menu;
  ASSERT_TRUE(menu.LoadMenu(kNoteTemplateId));
  plat::Menu* popup = menu.GetSubMenu(1);
  // This menu was loaded by the test and is not part of the menu bar, so its items are updated
  // through the view's frame before it is shown. The hook's choice of ID_GREYED below depends on
  // that state.
  FrameOf(view)->UpdatePopupMenuUI(*popup, 0, false);
  EXPECT_FALSE(popup->FindItem(ID_GREYED)->enabled);

  // The hook captures this by reference, so assigning a new value changes what the next popup
  // "chooses" without installing another hook.
  unsigned answer = ID_PING;
  std::vector<std::string> shown;
  // The hook takes the place of the blocking popup loop: it receives the menu that would be shown
  // and returns the chosen id, or 0 for a dismissed menu.
  plat::SetPopupMenuHookForTests([&](const plat::Menu& m) {
    shown.push_back(m.GetMenuString(0, plat::MF_BYPOSITION));
    return answer;
  });
  // Without TPM_RETURNCMD the choice is both returned and sent to the owner, so pings goes from 0
  // to 1.
  EXPECT_EQ(popup->TrackPopupMenu(plat::TPM_RIGHTBUTTON, {10, 10}, view), ID_PING);
  EXPECT_EQ(view->pings, 1);
  // With TPM_RETURNCMD the caller gets the id and nothing is sent, so pings stays at 1.
  EXPECT_EQ(popup->TrackPopupMenu(plat::TPM_RETURNCMD, {10, 10}, view), ID_PING);
  EXPECT_EQ(view->pings, 1);
  answer = ID_GREYED;  // a greyed item cannot be chosen
  EXPECT_EQ(popup->TrackPopupMenu(0, {10, 10}, view), 0u);
  EXPECT_EQ(view->greyedRuns, 0);
  answer = 0;  // dismissed
  EXPECT_EQ(popup->TrackPopupMenu(0, {10, 10}, view), 0u);
  // The hook refers to the locals answer and shown, so it has to be removed before they go out of
  // scope.
  plat::SetPopupMenuHookForTests(nullptr);
  // One entry for each of the four TrackPopupMenu calls: the greyed choice and the dismissal also
  // showed the menu first.
  EXPECT_EQ(shown, std::vector<std::string>(4, "&Ping"));
}

TEST_F(FrameworkTest, RecentFilesFillTheFileMenu) {
  plat::Menu menu;
  ASSERT_TRUE(menu.LoadMenu(kMainFrameId));
  plat::Menu* file = menu.GetSubMenu(0);
  app->frame->OnInitMenuPopup(*file, 0, false);
  // With no recent files the menu resource's own item stays in place, disabled, so the menu keeps
  // a line for the list.
  EXPECT_FALSE(file->FindItem(plat::ID_FILE_MRU_FILE1)->enabled);
  std::string a = MakeNote("m1.note"), b = MakeNote("m2.note");
  Open(a);
  Open(b);
  app->frame->OnInitMenuPopup(*file, 0, false);
  // The newest file comes first: b was opened last and takes number 1, which pushes a to number 2.
  // Two files give two items, so the third lookup finds null.
  EXPECT_EQ(file->GetMenuString(plat::ID_FILE_MRU_FILE1), "&1 " + b);
  EXPECT_EQ(file->GetMenuString(plat::ID_FILE_MRU_FILE2), "&2 " + a);
  EXPECT_TRUE(file->FindItem(plat::ID_FILE_MRU_FILE2)->enabled);
  EXPECT_EQ(file->FindItem(plat::ID_FILE_MRU_FILE3), nullptr);
}

// A child frame that shows another menu while its flag is set, as views in
// another mode do.
class ModeFrame : public NoteFrame {
 public:
  // The template creates the frame, so the test sets the flag on the class instead of on an
  // object. It is shared by all ModeFrames, and the test puts it back to false at the end.
  static inline bool alternative = false;
  void OnUpdateFrameMenu(bool activate) override {
    // The base class chooses the normal menu first. That is what brings the template's menu back
    // when the flag is off again.
    NoteFrame::OnUpdateFrameMenu(activate);
    if (alternative) {
      // An item count of 0 means not loaded yet, so repeated updates do not load the menu a second
      // time.
      if (!other.GetMenuItemCount()) other.LoadMenu(kMainFrameId);
      SetFrameMenu(&other);
    }
  }
  // SetFrameMenu is given the address of this member, so the menu lives as long as the frame that
  // shows it.
  plat::Menu other;
};

TEST_F(FrameworkTest, MenuBarFollowsTheActiveFramesChoice) {
  app->AddDocTemplate(plat::DocTemplate::Make<NoteDoc, ModeFrame, NoteView>(kNoteTemplateId));
  ModeFrame::alternative = false;
  // Opened through the template just added, since that is the one whose frame is a ModeFrame.
  auto* doc = app->GetDocManager().GetTemplates().back()->OpenDocumentFile(MakeNote("mode.note"));
  ASSERT_NE(doc, nullptr);
  // Reads the titles from the Qt menu bar itself, so the test checks what is displayed and not
  // just which Menu object is current.
  auto titles = [&] {
    QStringList t;
    for (QAction* a : app->frame->impl()->window->menuBar()->actions()) t << a->text();
    return t;
  };
  EXPECT_EQ(titles(), (QStringList{"&File", "&Note", "&Window"}));
  ModeFrame::alternative = true;
  // Changing the flag tells nobody. DrawMenuBar makes the main frame ask the active frame for its
  // menu again, which ends in OnUpdateFrameMenu.
  app->frame->DrawMenuBar();
  EXPECT_EQ(app->frame->GetMenu()->GetResourceId(), kMainFrameId);
  EXPECT_EQ(titles(), (QStringList{"&File", "&Window"}));
  ModeFrame::alternative = false;
  app->frame->DrawMenuBar();
  EXPECT_EQ(titles(), (QStringList{"&File", "&Note", "&Window"}));
}

// A view that counts notifications from combo boxes sitting on a tool bar, outside its own window.
// The mappings pair a control id with a notification code.
class ComboView : public NoteView {
 public:
  ComboView() {
    MapNotify(7001, plat::CBN_SELCHANGE, &ComboView::OnSel);
    // 7100 is not the id of a box but the id under which the edit box is told to report Enter, see
    // SetReturnNotifyId in the test.
    MapNotify(7100, plat::NM_RETURN, &ComboView::OnEnter);
  }
  int selections = 0, enters = 0;

 private:
  void OnSel() { ++selections; }
  void OnEnter() { ++enters; }
};

TEST_F(FrameworkTest, BarComboNotificationsReachTheActiveView) {
  app->AddDocTemplate(plat::DocTemplate::Make<NoteDoc, NoteFrame, ComboView>(29012));
  plat::ToolBar* bar = app->frame->GetToolBar(29002);
  bar->SetButtonInfo(1, 7001, 160);
  plat::BarComboBox* list = bar->CreateComboBox(1, 7001, 10, 60, 200, false);
  plat::BarComboBox* edit = bar->CreateComboBox(1, 7002, 80, 70, 200, true);
  ASSERT_TRUE(list && edit);
  for (const char* s : {" 1 ", " 2 ", " 3 "}) list->AddString(s);
  // From here on Enter in box 7002 is reported as 7100, the id that ComboView maps.
  edit->SetReturnNotifyId(7100);
  EXPECT_EQ(bar->GetComboBox(7002), edit);
  // A start of -1 searches from the first entry. The blanks are part of the string to match, and "
  // 2 " was added second, hence index 1.
  EXPECT_EQ(list->FindStringExact(-1, " 2 "), 1);

  // Unclaimed ".txt" goes to the first template, so open through the combo template directly.
  auto* doc = app->GetDocManager().GetTemplates().back()->OpenDocumentFile(MakeNote("combo.note"));
  ASSERT_NE(doc, nullptr);
  auto* view = static_cast<ComboView*>(doc->GetFirstView());
  // Selects as a user would, so the notification is sent. Index 2 is the third entry, " 3 ".
  list->UserSelect(2);
  EXPECT_EQ(list->GetCurSel(), 2);
  EXPECT_EQ(view->selections, 1);
  edit->UserEnter("http://example.org/");
  EXPECT_EQ(view->enters, 1);
  EXPECT_EQ(edit->GetWindowText(), "http://example.org/");
  EXPECT_EQ(edit->GetCount(), 0);  // Enter does not add to the list
}

TEST_F(FrameworkTest, StatusPanesAndProgressBand) {
  plat::StatusBar* sb = app->frame->GetStatusBar();
  ASSERT_NE(sb, nullptr);
  ASSERT_EQ(sb->GetCount(), 3);
  EXPECT_EQ(sb->GetPaneText(0), "For Help, press F1");
  EXPECT_EQ(sb->CommandToIndex(ID_PANE), 1);
  app->frame->paneText = "12,34";
  // The new paneText reaches the label through the pane's update handler, which runs in the idle
  // pass.
  app->OnIdle(0);
  // The pane labels carry the object name "pane" plus their command id, which lets the test find
  // them in the window.
  auto* label = app->frame->impl()->window->findChild<QLabel*>(QString("pane%1").arg(ID_PANE));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "12,34");
  // No handler: the pane is disabled and shows nothing.
  auto* other = app->frame->impl()->window->findChild<QLabel*>("pane29104");
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->text(), "");
  // The pane is as wide as its sizing text (the string of its id).
  EXPECT_GT(sb->GetPaneWidth(1), label->fontMetrics().horizontalAdvance("9999,9999"));

  // Progress borrows pane 0 for its text, so the idle message has to come back when it ends.
  sb->BeginProgress("Working");
  EXPECT_EQ(sb->GetPaneText(0), "Working");
  EXPECT_EQ(sb->GetProgress(), 0);
  sb->SetProgress(50);
  EXPECT_EQ(sb->GetProgress(), 50);
  // Values beyond the range are clamped: 150 reads back as 100.
  sb->SetProgress(150);
  EXPECT_EQ(sb->GetProgress(), 100);
  sb->EndProgress();
  // -1 says that no progress is running, as distinct from 0, which is a band that has just begun.
  EXPECT_EQ(sb->GetProgress(), -1);
  EXPECT_EQ(sb->GetPaneText(0), "For Help, press F1");
}

}  // namespace
}  // namespace fwtest

namespace fwtest {
namespace {

// A bar that draws its own button and sends its command when clicked.
class ButtonStrip : public plat::Window {
 public:
  bool pingEnabled = false;
  void OnDraw(plat::Dc& dc) override;
  // Capturing the mouse makes the release come to this window even if the pointer has left it by
  // then.
  void OnLButtonDown(unsigned, plat::Point) override { SetCapture(); }
  void OnLButtonUp(unsigned, plat::Point) override {
    // Capture is given up before the command is sent, so a handler that opens a window or a menu
    // does not run with the mouse still held here.
    plat::Window::ReleaseCapture();
    GetParentFrame()->SendCommand(ID_PING);
  }
  // Asks the command route about ID_PING just as a tool-bar button would and keeps the answer,
  // since the strip has no button object to grey.
  void OnIdleUpdateCmdUI(plat::CmdTarget* target) override {
    plat::CmdUI ui(ID_PING);
    ui.DoUpdate(target, true);
    pingEnabled = ui.enabled();
  }
};

// The square covers the points the test uses: the pixel read at 3,3 and the click at 5,5.
void ButtonStrip::OnDraw(plat::Dc& dc) { dc.FillSolidRect({0, 0, 10, 10}, plat::RGB(0, 0, 255)); }

TEST_F(FrameworkTest, WindowBarsDrawHandleAndDockLikeToolBars) {
  ButtonStrip strip;
  plat::ToolBar* bar = app->frame->CreateWindowBar(29020, &strip, "Strip", {60, 24});
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetContent(), &strip);
  EXPECT_EQ(strip.GetParentFrame(), app->frame.get());
  NoteDoc* doc = Open(MakeNote("strip.note"));
  ASSERT_NE(doc, nullptr);
  app->OnIdle(0);
  // ID_PING is handled by the view, so the strip sees it enabled because a document is open and
  // active.
  EXPECT_TRUE(strip.pingEnabled);
  QWidget* vp = strip.host()->viewport();
  EXPECT_EQ(vp->grab().toImage().pixelColor(3, 3), QColor(0, 0, 255));
  QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(ViewOf(doc)->pings, 1);
  EXPECT_EQ(plat::Window::GetCapture(), nullptr);
  app->frame->DockControlBar(bar, plat::CBRS_ALIGN_BOTTOM);
  EXPECT_EQ(bar->GetDockSide(), plat::CBRS_ALIGN_BOTTOM);
  // The strip is a local that the bar merely points to, while the frame belongs to the test object
  // and would outlive it. Destroying the window first ends that use of the strip.
  app->frame->DestroyWindow();   // before the strip goes
}

}  // namespace
}  // namespace fwtest
