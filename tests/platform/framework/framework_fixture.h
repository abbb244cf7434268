// A small document kind for the framework's tests: a note (plain text),
// its views and frames, and an application that records who handled what.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/whole_file.h"
#include "platform/framework/command_ids.h"
#include "platform/framework/doc_template.h"
#include "platform/framework/document.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/main_frame.h"
#include "platform/framework/view.h"
#include "platform/framework/win_app.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/message_box.h"
#include "support/test_support.h"

namespace fwtest {

// Resource ids of the test tables in tests/data/res/ (29000..29099).
constexpr unsigned kMainFrameId = 29001;
constexpr unsigned kNoteTemplateId = 29010;
constexpr unsigned kMemoTemplateId = 29011;
constexpr unsigned ID_PING = 29100;       // handled by the view
constexpr unsigned ID_PING_DOC = 29101;   // handled by the document
constexpr unsigned ID_GREYED = 29102;     // update handler disables it
constexpr unsigned ID_ROUTE = 29150;      // every level has a handler that may pass it on
// None of the classes below maps a handler for this id.
constexpr unsigned ID_UNHANDLED = 29199;
constexpr unsigned ID_PANE = 29103;       // a status pane
constexpr unsigned kCrossCursor = 29050;

// Who saw a routed command, in order.
inline std::vector<std::string>& Log() {
  // A local static in an inline function is a single object for the whole program, so it also
  // outlives each test. SetUp has to clear it, or one test would see the entries of the one
  // before.
  static std::vector<std::string> log;
  return log;
}
// Which level takes ID_ROUTE (the others pass it on).
inline std::string& RouteTaker() {
  static std::string taker;
  return taker;
}

// The name is logged before it is compared, so a level that declines still shows up in the log.
// With the taker set to "view", the view's handler returns true and the document's returns false.
// With no taker set, each of the handlers returns false.
inline bool Take(const std::string& who) {
  Log().push_back(who);
  return RouteTaker() == who;
}

class NoteDoc : public plat::Document {
 public:
  NoteDoc() {
    MapCommand(ID_PING_DOC, &NoteDoc::OnPing);
    MapCommandEx(ID_ROUTE, &NoteDoc::OnRoute);
  }
  std::string text;
  // When set, a save fails before anything is written, so the file on disk keeps its old content.
  bool failSave = false;
  int pings = 0;

  // The base class can refuse first, and then nothing here runs. The text is replaced last, so a
  // failed open leaves the old text in place.
  bool OnOpenDocument(const std::string& path, plat::OpenedBy by) override {
    if (!Document::OnOpenDocument(path, by)) return false;
    // With an error code, exists() reports a failed lookup as false instead of throwing, so it
    // ends in the same message as a missing file.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
      plat::MessageBox("Cannot open " + path, "ERROR", plat::MB_ICONSTOP);
      return false;
    }
    text = pvtest::ReadFile(path);
    return true;
  }
  bool OnSaveDocument(const std::string& path) override {
    if (failSave || !plat::WriteFileAtomically(path, std::string_view(text))) {
      plat::MessageBox("Cannot save " + path, "ERROR", plat::MB_ICONSTOP);
      return false;
    }
    // The base class gets its turn only once the text is on disk, so a failed write never reaches
    // it.
    return Document::OnSaveDocument(path);
  }
  void Edit(const std::string& more) {
    text += more;
    // The flag is set before the views are told, so a view that looks at the document during its
    // update already finds it modified.
    SetModifiedFlag(true);
    // The hint carries the length added and the total after adding. Appending "abc" to "hello"
    // sends {1, 3, 8}.
    UpdateAllViews(nullptr, {1, static_cast<int>(more.size()), static_cast<int>(text.size())});
  }

 private:
  void OnPing() { ++pings; }
  bool OnRoute(unsigned) { return Take("document"); }
};

class NoteView : public plat::ScrollView {
 public:
  NoteView() {
    MapCommand(ID_PING, &NoteView::OnPing);
    MapCommandEx(ID_ROUTE, &NoteView::OnRoute);
    MapUpdate(ID_GREYED, &NoteView::OnUpdateGreyed);
    MapCommand(ID_GREYED, &NoteView::OnGreyed);
  }
  // The cast is unchecked. It holds because the templates pair this view with NoteDoc; a view
  // attached to another document class must not use it.
  NoteDoc* GetDoc() const { return static_cast<NoteDoc*>(GetDocument()); }

  int pings = 0, greyedRuns = 0, initialUpdates = 0;
  std::vector<plat::UpdateHint> hints;
  std::vector<std::string> events;   // mouse and key handlers, as text
  std::vector<bool> activations;

  void OnInitialUpdate() override {
    ++initialUpdates;
    SetScrollSizes({1000, 2000});
    ScrollView::OnInitialUpdate();
  }
  void OnUpdate(plat::View* sender, const plat::UpdateHint& hint, void* object) override {
    // The vector keeps its own copy, so tests can read the hint after the update call has ended.
    hints.push_back(hint);
    ScrollView::OnUpdate(sender, hint, object);
  }
  // Records the change without calling the base class, so whatever the base does on activation
  // does not happen for this view.
  void OnActivateView(bool activate, plat::View* a, plat::View* d) override { activations.push_back(activate); }
  void OnDraw(plat::Dc& dc) override;
  void OnLButtonDown(unsigned flags, plat::Point p) override { Note("ldown", flags, p); }
  void OnLButtonUp(unsigned flags, plat::Point p) override { Note("lup", flags, p); }
  void OnLButtonDblClk(unsigned flags, plat::Point p) override { Note("ldbl", flags, p); }
  void OnRButtonDown(unsigned flags, plat::Point p) override { Note("rdown", flags, p); }
  void OnKeyDown(unsigned key, unsigned, unsigned) override { events.push_back("key " + std::to_string(key)); }
  void OnChar(unsigned code, unsigned, unsigned) override { events.push_back("char " + std::to_string(code)); }
  void OnTimer(unsigned id) override { events.push_back("timer " + std::to_string(id)); }

 private:
  // Builds one line for each mouse event: flags 1 at point (10, 20) on a left press gives "ldown 1
  // 10,20".
  void Note(const char* what, unsigned flags, plat::Point p) {
    events.push_back(std::string(what) + " " + std::to_string(flags) + " " + std::to_string(p.x) + "," +
                     std::to_string(p.y));
  }
  void OnPing() { ++pings; }
  bool OnRoute(unsigned) { return Take("view"); }
  void OnUpdateGreyed(plat::CmdUI& ui) { ui.Enable(false); }
  // The update handler keeps the command disabled, so a count above zero means it ran all the
  // same.
  void OnGreyed() { ++greyedRuns; }
};

class NoteFrame : public plat::ChildFrame {
 public:
  NoteFrame() { MapCommandEx(ID_ROUTE, &NoteFrame::OnRoute); }

 private:
  bool OnRoute(unsigned) { return Take("child frame"); }
};

class TestMainFrame : public plat::MainFrame {
 public:
  TestMainFrame() {
    MapCommandEx(ID_ROUTE, &TestMainFrame::OnRoute);
    MapUpdate(ID_PANE, &TestMainFrame::OnUpdatePane);
  }
  // Creation stops at the first bar that cannot be made and returns -1. Docking is enabled only
  // after both tool bars and the status bar exist.
  int OnCreate() override {
    if (!CreateToolBar(plat::AFX_IDW_TOOLBAR, kMainFrameId, "Standard")) return -1;
    if (!CreateToolBar(29002, 29002, "Notes")) return -1;
    if (!CreateStatusBar({plat::ID_SEPARATOR, ID_PANE, 29104})) return -1;
    EnableDocking(plat::CBRS_ALIGN_ANY);
    return 0;
  }
  // Read each time the pane's update handler runs, so a test may change it and see the new text
  // after the next update.
  std::string paneText = "pane";
  std::vector<unsigned> timerTicks;
  void OnTimer(unsigned id) override { timerTicks.push_back(id); }

 private:
  bool OnRoute(unsigned) { return Take("main frame"); }
  void OnUpdatePane(plat::CmdUI& ui) { ui.SetText(paneText); }
};

class TestApp : public plat::WinApp {
 public:
  TestApp() : WinApp("Framework Test") { MapCommandEx(ID_ROUTE, &TestApp::OnRoute); }
  std::unique_ptr<TestMainFrame> frame;

  // Both templates make the same document, frame and view classes and differ only in their
  // resource id.
  void AddTemplates(bool withMemo = false) {
    AddDocTemplate(plat::DocTemplate::Make<NoteDoc, NoteFrame, NoteView>(kNoteTemplateId));
    if (withMemo) AddDocTemplate(plat::DocTemplate::Make<NoteDoc, NoteFrame, NoteView>(kMemoTemplateId));
  }
  // A fresh main frame, shown (the old one goes first).
  TestMainFrame& NewMainFrame() {
    // Assigning the new frame directly would build it while the old one was still alive. The reset
    // makes sure that two main frames never exist together.
    frame.reset();
    frame = std::make_unique<TestMainFrame>();
    // A fatal ASSERT needs a function that returns void, so a failed load is only recorded here
    // and the steps below still run.
    EXPECT_TRUE(frame->LoadFrame(kMainFrameId));
    SetMainWnd(frame.get());
    // A fixed 900 by 700 rectangle gives the tests the same starting layout each time.
    frame->SetWindowPlacement({0, plat::SW_SHOWNORMAL, {}, {}, {0, 0, 900, 700}});
    frame->ShowWindow(plat::SW_SHOW);
    // Handles the events queued by showing the window, so the caller gets a frame that has already
    // been through them.
    QApplication::processEvents();
    return *frame;
  }

 private:
  bool OnRoute(unsigned) { return Take("application"); }
};

// Each test gets an application with the note template and a main frame.
class FrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file goes first, and the application is made only after the reset, so it does not start
    // from settings an earlier test saved. A file that does not exist is no error here.
    std::filesystem::remove(plat::UserSettingsPath());
    plat::ResetUserSettingsForTests();
    Log().clear();
    RouteTaker().clear();
    app = std::make_unique<TestApp>();
    // SetUp runs after the fixture is fully constructed, so an override of WithMemo in a derived
    // fixture takes effect.
    app->AddTemplates(WithMemo());
    app->GetDocManager().LoadRecentFiles(4);
    app->NewMainFrame();
  }
  void TearDown() override {
    // The window is destroyed while the application still exists. The check covers a test that has
    // already released its frame.
    if (app->frame) app->frame->DestroyWindow();
    app.reset();
    // Qt objects given to deleteLater() go away only when this event is delivered. Sending it
    // here, for all receivers, keeps them from lasting into the next test.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  virtual bool WithMemo() const { return false; }

  std::string MakeNote(const std::string& name, const std::string& text = "hello") {
    auto path = dir / name;
    pvtest::WriteFile(path, text);
    return path.string();
  }
  NoteDoc* Open(const std::string& path) {
    // A null result stays null through the cast, so callers can test it.
    return static_cast<NoteDoc*>(app->OpenDocumentFile(path));
  }
  static NoteView* ViewOf(plat::Document* doc, size_t i = 0) {
    // An index past the last view throws from at() instead of reading out of range.
    return static_cast<NoteView*>(doc->GetViews().at(i));
  }
  static plat::ChildFrame* FrameOf(plat::View* view) { return static_cast<plat::ChildFrame*>(view->GetParentFrame()); }

  // Declared before the application, so it is destroyed after it.
  pvtest::TempDir dir;
  std::unique_ptr<TestApp> app;
};

}  // namespace fwtest
