// The application's run: start-up, the loop, idle updates and shut-down;
// frame titles; dropped files; the progress band's pixels.
#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QDropEvent>
#include <QMainWindow>
#include <QStatusBar>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <functional>

#include "framework_fixture.h"
#include "platform/framework/main_frame_internal.h"
#include "platform/framework/window_host.h"
#include "platform/gdi/dc.h"
#include "platform/ui/responder.h"

namespace fwtest {
namespace {

// Logs the order in which Run calls its hooks. `path` must be set before Run, since the document
// is opened from inside the loop, and closing the frame there lets Run return with nobody at the
// window.
class RunApp : public TestApp {
 public:
  bool initOk = true;
  std::vector<std::string> steps;
  bool InitInstance() override {
    steps.push_back("init");
    // Leaves before the templates, the frame and the timer exist, so a failed start can never log
    // "loop".
    if (!initOk) return false;
    AddTemplates();
    NewMainFrame();
    // Once the loop runs: open a document, then close the main frame.
    QTimer::singleShot(0, [this] {
      // A zero timer fires only when events are processed, so this entry proves that the loop was
      // entered after InitInstance queued it.
      steps.push_back("loop");
      OpenDocumentFile(path);
      frame->OnClose();
    });
    return true;
  }
  bool OnIdle(long count) override {
    if (count == 0) ++idles;
    return TestApp::OnIdle(count);
  }
  int ExitInstance() override {
    steps.push_back("exit");
    return TestApp::ExitInstance();
  }
  std::string path;
  int idles = 0;
};

TEST(WinAppRun, RunsInitLoopAndExit) {
  pvtest::TempDir dir;
  pvtest::WriteFile(dir / "run.note", "x");
  RunApp app;
  app.path = (dir / "run.note").string();
  // A writable array, because argv holds char* and a string literal does not convert to that. The
  // closing null is not counted in the argc of 1.
  char name[] = "test";
  char* argv[] = {name, nullptr};
  EXPECT_EQ(app.Run(1, argv), 0);
  EXPECT_EQ(app.steps, (std::vector<std::string>{"init", "loop", "exit"}));
  // The frame object is still there after Run, only its window is gone; the recent-file list
  // likewise outlasts the closed document.
  EXPECT_FALSE(app.frame->IsCreated());
  EXPECT_TRUE(app.GetDocManager().GetDocuments().empty());
  EXPECT_EQ(app.GetDocManager().GetRecentFiles().front(), app.path);

  RunApp failing;
  failing.initOk = false;
  EXPECT_NE(failing.Run(1, argv), 0);
  // ExitInstance runs even when InitInstance refused, so clean-up placed there must cope with a
  // start that made no frame.
  EXPECT_EQ(failing.steps, (std::vector<std::string>{"init", "exit"}));
}

// A window's timer set to fire at once stands for input still queued: the
// loop's idle pass comes after it fired (the status bar then shows what its
// work changed), and a pass is not held up by such a timer stopped unfired.
TEST_F(FrameworkTest, TheIdlePassWaitsForATimerDueAtOnce) {
  NoteDoc* doc = Open(MakeNote("idle.note"));
  ASSERT_NE(doc, nullptr);
  NoteView* view = ViewOf(doc);
  // The test pumps events itself instead of calling Run, so this object supplies the idle passes
  // and has to outlive every use of `atNextPass`.
  plat::IdleProcessing idle(*app);
  plat::StatusBar* status = app->frame->GetStatusBar();
  app->frame->paneText = "passed";
  // The view's events at the first idle pass after `start`.
  auto atNextPass = [&](const std::function<void()>& start) {
    // Work left from opening the document is drained first; otherwise its events or its idle pass
    // could be taken for those of `start`.
    QApplication::processEvents();
    // The dash means that no pass has updated the pane yet; the watcher below takes any other text
    // as the sign that one has.
    status->SetPaneText(1, "-");
    view->events.clear();
    start();
    // Tells a timeout apart from a pass that saw no events, which gives an empty list.
    std::vector<std::string> seen{"no pass"};
    bool passed = false, gaveUp = false;
    // Owns the connection and the timeout below. Both capture locals by reference, and this
    // object, declared after those locals, is destroyed before them and so cuts both off when the
    // lambda returns.
    QObject context;
    // Connected after the idle processing: it runs behind each pass.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &context, [&] {
      // The dispatcher can be about to block before any pass has run, and again after the first;
      // only the first pass is recorded.
      if (passed || status->GetPaneText(1) == "-") return;
      passed = true;
      seen = view->events;
      // The dispatcher is about to sleep. Without this wake-up processEvents could wait for some
      // other event before the while loop sees `passed`.
      QAbstractEventDispatcher::instance()->wakeUp();
    });
    // Bounds the wait, so a pass that never comes fails the comparison instead of hanging the
    // test.
    QTimer::singleShot(5000, &context, [&] { gaveUp = true; });
    while (!passed && !gaveUp) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return seen;
  };
  EXPECT_EQ(atNextPass([&] { view->SetTimer(3, 0); }), std::vector<std::string>{"timer 3"});
  // Stopped here so that no later tick of timer 3 lands among the events of the next case.
  view->KillTimer(3);
  EXPECT_EQ(atNextPass([&] {
              view->SetTimer(4, 0);
              view->KillTimer(4);
            }),
            std::vector<std::string>{});
}

// The title is the application's name, then " - " and the file's name without its folder; it
// returns to the bare name once no document is open.
TEST_F(FrameworkTest, TitlesNameTheDocument) {
  QMainWindow* w = app->frame->impl()->window;
  EXPECT_EQ(w->windowTitle(), "Framework Test");
  NoteDoc* doc = Open(MakeNote("title.note"));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(w->windowTitle(), "Framework Test - title.note");
  app->GetDocManager().CloseAllDocuments(false);
  EXPECT_EQ(w->windowTitle(), "Framework Test");
}

class DropView : public NoteView {
 public:
  std::vector<std::string> dropped;
  void OnInitialUpdate() override {
    DragAcceptFiles(true);
    NoteView::OnInitialUpdate();
  }
  void OnDropFiles(const std::vector<std::string>& paths, plat::Point) override { dropped = paths; }
};

TEST_F(FrameworkTest, DroppedFilesReachTheView) {
  app->AddDocTemplate(plat::DocTemplate::Make<NoteDoc, NoteFrame, DropView>(29015));
  // Asks the template just added, directly, so the document gets a DropView and not the view of
  // another template.
  auto* doc = app->GetDocManager().GetTemplates().back()->OpenDocumentFile(MakeNote("drop.note"));
  ASSERT_NE(doc, nullptr);
  auto* view = static_cast<DropView*>(doc->GetFirstView());
  EXPECT_TRUE(view->host()->acceptDrops());
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile("/tmp/a b.gif"), QUrl("http://example.org/x.gif")});
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  // sendEvent delivers before it returns, so the accepted flag can be read on the next line and
  // the events may live on the stack.
  QApplication::sendEvent(view->host()->viewport(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view->host()->viewport(), &drop);
  EXPECT_EQ(view->dropped, std::vector<std::string>{"/tmp/a b.gif"});
}

TEST_F(FrameworkTest, ProgressBandIsInvertedAtOnce) {
  plat::StatusBar* sb = app->frame->GetStatusBar();
  plat::Rect pane = sb->GetItemRect(0);
  // Keeps the sampled points well apart. In a pane 100 wide, 50 percent ends the band at 50, with
  // samples at 2 and 75.
  ASSERT_GT(pane.Width(), 50);
  QWidget* bar = app->frame->impl()->window->statusBar();
  sb->BeginProgress("");
  // The colour before any progress is set is the reference for all three comparisons below, so no
  // theme colour is written into the test.
  QColor plain = bar->grab().toImage().pixelColor(pane.left + 2, pane.top + pane.Height() / 2);
  sb->SetProgress(50);
  QImage shot = bar->grab().toImage();
  int y = pane.top + pane.Height() / 2;
  EXPECT_NE(shot.pixelColor(pane.left + 2, y), plain);                       // inside the band
  EXPECT_EQ(shot.pixelColor(pane.left + pane.Width() * 3 / 4, y), plain);    // beyond it
  sb->EndProgress();
  EXPECT_EQ(bar->grab().toImage().pixelColor(pane.left + 2, y), plain);
}

}  // namespace
}  // namespace fwtest

namespace fwtest {
namespace {

class PrintingView : public NoteView {
 public:
  // Routes the print command to the view's own handler, which is how SendCommand on the frame
  // reaches it in the test.
  PrintingView() { MapCommand(plat::ID_FILE_PRINT, &plat::View::OnFilePrint); }
  std::vector<int> pagesPainted;
  std::vector<std::string> steps;
  void OnBeginPrinting(plat::Dc& dc, plat::PrintInfo& info) override {
    steps.push_back(dc.IsPrinting() ? "begin printing" : "begin");
    // Sets the last page, which is why exactly pages 1 and 2 are expected.
    info.maxPage = 2;
  }
  void OnPrint(plat::Dc& dc, plat::PrintInfo& info) override {
    // Lists pages, not calls: painting page 1 twice and then page 2 still gives {1, 2}.
    if (pagesPainted.empty() || pagesPainted.back() != info.curPage) pagesPainted.push_back(info.curPage);
    NoteView::OnPrint(dc, info);
  }
  void OnEndPrinting(plat::Dc&, plat::PrintInfo&) override { steps.push_back("end"); }
};

TEST_F(FrameworkTest, PrintsPagesToTheChosenFile) {
  app->AddDocTemplate(plat::DocTemplate::Make<NoteDoc, NoteFrame, PrintingView>(29017));
  auto* doc = app->GetDocManager().GetTemplates().back()->OpenDocumentFile(MakeNote("print.note"));
  ASSERT_NE(doc, nullptr);
  auto* view = static_cast<PrintingView*>(doc->GetFirstView());
  std::string pdf = (dir / "out.pdf").string();
  plat::Responder r;
  // The answer is queued before the command is sent, because the dialog is asked for while
  // SendCommand runs.
  r.Print(pdf);
  EXPECT_TRUE(app->frame->SendCommand(plat::ID_FILE_PRINT));
  EXPECT_TRUE(r.Done());
  ASSERT_EQ(r.asked().size(), 1u);
  EXPECT_EQ(r.asked()[0].kind, plat::AskKind::Print);
  EXPECT_EQ(r.asked()[0].caption, "Print");
  EXPECT_EQ(view->pagesPainted, (std::vector<int>{1, 2}));
  EXPECT_EQ(view->steps, (std::vector<std::string>{"begin printing", "end"}));
  // Every PDF starts with this signature, so the check shows that real output was written to the
  // chosen path.
  EXPECT_EQ(pvtest::ReadFile(pdf).substr(0, 4), "%PDF");

  // Cancelling the dialog prints nothing.
  plat::Responder cancel;
  // An empty path is how the responder answers as a cancelled dialog.
  cancel.Print("");
  view->pagesPainted.clear();
  app->frame->SendCommand(plat::ID_FILE_PRINT);
  EXPECT_TRUE(view->pagesPainted.empty());
}

}  // namespace
}  // namespace fwtest

namespace fwtest {
namespace {

TEST(CommandLine, SwitchesAndFile) {
  using C = plat::CommandLineInfo;
  struct Case {
    std::vector<std::string> args;
    C::ShellCommand command;
    std::string file;
    bool embedded, automated;
  };
  // Switches come with "-" or "/" and in differing letter case, yet "/home/u/a.htm" also starts
  // with a slash and must stay a file name. A file alone turns FileNew into FileOpen, while the
  // embedding and automation switches set only their flags.
  const Case cases[] = {
      {{}, C::FileNew, "", false, false},
      {{"/home/u/a.htm"}, C::FileOpen, "/home/u/a.htm", false, false},
      {{"-P", "/p.htm"}, C::FilePrint, "/p.htm", false, false},
      {{"/Embedding"}, C::FileNew, "", true, false},
      {{"/AUTOMATION", "x.htm"}, C::FileOpen, "x.htm", false, true},
  };
  for (const Case& c : cases) {
    C info = plat::ParseCommandLine(c.args);
    EXPECT_EQ(info.shellCommand, c.command);
    EXPECT_EQ(info.fileName, c.file);
    EXPECT_EQ(info.runEmbedded, c.embedded);
    EXPECT_EQ(info.runAutomated, c.automated);
  }
}

TEST_F(FrameworkTest, ShellCommandOpensTheNamedFile) {
  std::string path = MakeNote("cmd.note");
  EXPECT_TRUE(app->ProcessShellCommand(plat::ParseCommandLine({path})));
  EXPECT_EQ(app->GetDocManager().GetDocuments().size(), 1u);
  plat::Responder r;
  // The answer is ready before the missing file is tried, for the message box that reports the
  // failure.
  r.MessageBox(plat::IDOK);
  EXPECT_FALSE(app->ProcessShellCommand(plat::ParseCommandLine({(dir / "none.note").string()})));
}

}  // namespace
}  // namespace fwtest

namespace fwtest {
namespace {

// Unlike RunApp, hands its main frame over to the application, which then owns it.
class OwningApp : public plat::WinApp {
 public:
  OwningApp() : WinApp("Owning") {}
  bool InitInstance() override {
    auto frame = std::make_unique<TestMainFrame>();
    if (!frame->LoadFrame(kMainFrameId)) return false;
    SetMainWnd(std::move(frame));
    // Goes through GetMainWnd because the local `frame` is empty after the move.
    QTimer::singleShot(0, [this] { GetMainWnd()->OnClose(); });
    return true;
  }
};

TEST(WinAppRun, OwnedMainFrameGoesAfterExit) {
  OwningApp app;
  char name[] = "test";
  char* argv[] = {name, nullptr};
  EXPECT_EQ(app.Run(1, argv), 0);
  // The application is still alive here, so the frame was let go by Run itself and not by the
  // destructor.
  EXPECT_EQ(app.GetMainWnd(), nullptr);
}

}  // namespace
}  // namespace fwtest
