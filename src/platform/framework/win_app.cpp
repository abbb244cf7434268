#include "platform/framework/win_app.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/files/in_place_save.h"
#include "platform/framework/keyboard_warm_up.h"
#include "platform/framework/command_ids.h"
#include "platform/framework/document.h"
#include "platform/framework/main_frame.h"
#include "platform/framework/termination_signals.h"
#include "platform/framework/view.h"
#include "platform/framework/window_host.h"
#include "platform/os/limited_child.h"
#include "platform/os/temp_file.h"
#include "platform/os/user_folders.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/print_dialogs.h"

namespace plat {

namespace fs = std::filesystem;

namespace {

// Set while the application runs, from start-up (which may wait, e.g. behind
// the splash screen) to the end of the event loop. Qt ends the process with
// exit(1) when the display connection breaks; the application object is a
// static whose destructor would then take the windows down after Qt's own
// statics are gone, and crash. Such an exit ends the process at once instead
// (handlers registered later, such as the temporary folder's, still run first).
std::atomic<bool> g_appRunning{false};

void EndAtOnceIfAppRunning() {
  if (g_appRunning.load()) std::_Exit(1);
}

WinApp* g_app = nullptr;

}  // namespace

// Marks that input arrived, so idle work runs once the queue is empty.
class IdleWatcher : public QObject {
 public:
  bool dirty = true;
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::KeyPress:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::FocusIn:
      case QEvent::WindowActivate:
      case QEvent::Timer:
        dirty = true;
        break;
      default:
        break;
    }
    return false;
  }
};

IdleProcessing::IdleProcessing(WinApp& app) : watcher_(std::make_unique<IdleWatcher>()) {
  qApp->installEventFilter(watcher_.get());
  QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, watcher_.get(),
                   [&app, &watcher = *watcher_] {
                     // A timer due at once, and a repaint a window asked for
                     // while it painted, are work still queued: the pass
                     // comes after them, and shows what that work changed.
                     if (!watcher.dirty || TimerDueAtOnce() || RepaintAskedWhilePainting()) return;
                     watcher.dirty = false;
                     for (long n = 0; app.OnIdle(n); ++n) {
                     }
                   });
}

IdleProcessing::~IdleProcessing() { qApp->removeEventFilter(watcher_.get()); }

WinApp* GetApp() { return g_app; }

WinApp::WinApp(std::string appName) : appName_(std::move(appName)) {
  g_app = this;
  SetKeptCopyFolder((fs::path(UserDataFolder()) / appName_ / "kept copies").string());
  SetRecoveredCopyFolder(GetWorkingFolder());
  std::error_code ec;
  programPath_ = fs::read_symlink("/proc/self/exe", ec).string();
  MapCommand(ID_FILE_NEW, &WinApp::OnFileNew);
  MapCommand(ID_APP_EXIT, &WinApp::OnAppExit);
  MapCommand(ID_FILE_PRINT_SETUP, &WinApp::OnFilePrintSetup);
  MapCommandRange(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, &WinApp::OnOpenRecentFile);
  MapUpdateRange(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, &WinApp::OnUpdateRecentFileMenu);
}

WinApp::~WinApp() {
  ownedMainWnd_.reset();
  if (g_app == this) g_app = nullptr;
}

void WinApp::SetMainWnd(std::unique_ptr<MainFrame> frame) {
  ownedMainWnd_ = std::move(frame);
  mainWnd_ = ownedMainWnd_.get();
}

bool WinApp::InitInstance() { return true; }

int WinApp::ExitInstance() {
  docManager_.SaveRecentFiles();
  return exitCode_;
}

int WinApp::Run(int argc, char** argv) {
  static const bool exitGuard = std::atexit(EndAtOnceIfAppRunning) == 0;
  (void)exitGuard;
  std::unique_ptr<QApplication> own;
  if (!qApp) own = std::make_unique<QApplication>(argc, argv);
  args_.clear();
  for (int i = 1; i < argc; ++i) args_.emplace_back(argv[i]);
  if (!qApp->applicationFilePath().isEmpty()) programPath_ = qApp->applicationFilePath().toStdString();
  // Folders of killed runs go; ours is made now so it is locked as in use
  // from the start and removed at the end however the loop ends.
  RemoveStaleTempFolders();
  PrivateTempFolder();
  QuitOnTerminationSignals();

  g_appRunning = true;
  if (!InitInstance()) {
    g_appRunning = false;
    ExitInstance();
    if (mainWnd_ == ownedMainWnd_.get()) mainWnd_ = nullptr;
    ownedMainWnd_.reset();
    // Asked to end during start-up (a termination signal while the first
    // file was read): the status asked for, as when the loop ends.
    if (quitRequested_) return exitCode_;
    return exitCode_ ? exitCode_ : 1;
  }
  {
    IdleProcessing idle(*this);
    if (!quitRequested_) exitCode_ = QApplication::exec();
  }
  g_appRunning = false;
  int code = ExitInstance();
  // The frame's windows go while Qt is still there.
  if (ownedMainWnd_) {
    if (mainWnd_ == ownedMainWnd_.get()) mainWnd_ = nullptr;
    ownedMainWnd_.reset();
  }
  // Windows and menus whose deletion waited for the loop go now, once.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return code;
}

bool WinApp::OnIdle(long count) {
  if (count > 0) return false;
  if (mainWnd_ && mainWnd_->IsCreated()) {
    mainWnd_->FlushDestroyed();
    mainWnd_->UpdateControlBars();
    // Qt's one-time work for the first key, before the first key.
    if (!keyboardWarmedUp_) keyboardWarmedUp_ = WarmUpKeyboardInput();
  }
  return false;
}

std::string WinApp::GetProgramFolder() const {
  fs::path p(programPath_);
  return p.has_parent_path() ? p.parent_path().string() : std::string("/");
}

std::string WinApp::GetInstallFolder() const {
  fs::path folder(GetProgramFolder());
  return folder.has_parent_path() ? folder.parent_path().string() : folder.string();
}

std::string WinApp::GetWorkingFolder() const {
  if (!workingFolder_.empty()) return workingFolder_;
  return (fs::path(UserDataFolder()) / appName_ / "myfiles").string();
}

bool WinApp::PrepareWorkingFolder() {
  // Decided once at start: a later change of the environment moves nothing.
  workingFolder_ = GetWorkingFolder();
  const fs::path folder = workingFolder_;
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    if (!fs::create_directories(folder, error) && !fs::is_directory(folder, error)) return false;
    // A first start: the samples the program ships become the user's own copies.
    const fs::path shipped = fs::path(GetInstallFolder()) / "myfiles";
    if (fs::is_directory(shipped, error) && !fs::equivalent(shipped, folder, error))
      fs::copy(shipped, folder, fs::copy_options::recursive | fs::copy_options::skip_existing, error);
  }
  SetFileDialogStartFolder(folder.string());
  // A copy of a page that a cut-off save kept and that cannot go back into
  // its file is put where the user's files are found first.
  SetRecoveredCopyFolder(folder.string());
  return true;
}

void WinApp::OnFileNew() { docManager_.OnFileNew(); }

void WinApp::OnFilePrintSetup() { DoPrintSetupDialog(); }

void WinApp::OnAppExit() {
  if (mainWnd_ && mainWnd_->IsCreated())
    mainWnd_->PostClose();
  else
    Quit(0);
}

void WinApp::OnOpenRecentFile(unsigned id) { docManager_.OpenRecentFile(id); }

void WinApp::OnUpdateRecentFileMenu(CmdUI& ui) {
  ui.Enable(ui.m_nID - ID_FILE_MRU_FIRST < docManager_.GetRecentFiles().size());
}

CommandLineInfo ParseCommandLine(const std::vector<std::string>& args) {
  CommandLineInfo info;
  bool print = false;
  for (const std::string& arg : args) {
    std::string a = arg;
    for (char& c : a) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (a == "/embedding" || a == "-embedding") info.runEmbedded = true;
    else if (a == "/automation" || a == "-automation") info.runAutomated = true;
    else if (a == "/p" || a == "-p") print = true;
    else if (info.fileName.empty()) info.fileName = arg;
  }
  if (!info.fileName.empty()) info.shellCommand = print ? CommandLineInfo::FilePrint : CommandLineInfo::FileOpen;
  return info;
}

bool WinApp::ProcessShellCommand(const CommandLineInfo& info) {
  switch (info.shellCommand) {
    case CommandLineInfo::FileNew:
      OnFileNew();
      return true;
    case CommandLineInfo::FileOpen:
      return OpenDocumentFile(info.fileName, OpenedBy::User) != nullptr;
    case CommandLineInfo::FilePrint: {
      Document* doc = OpenDocumentFile(info.fileName, OpenedBy::User);
      if (!doc) return false;
      if (View* v = doc->GetFirstView()) RouteCommandFrom(v, ID_FILE_PRINT);
      doc->OnCloseDocument();
      return true;
    }
  }
  return false;
}

void WinApp::Quit(int code) {
  exitCode_ = code;
  quitRequested_ = true;
  // An outside program the user-interface thread waits for (Ghostscript
  // reading a PostScript picture) ends with the program.
  StopLimitedChildren();
  if (qApp) QApplication::exit(code);
}

}  // namespace plat
