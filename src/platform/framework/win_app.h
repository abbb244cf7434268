// The application base: start-up and shut-down around the message loop,
// idle processing and the folders the program lives in.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/framework/cmd_ui.h"
#include "platform/framework/doc_template.h"
#include "platform/framework/input.h"

namespace plat {

class MainFrame;

// What the command line asks for. Switches are matched whole and without
// regard to case, with '/' or '-' ("/Embedding", "-p"), so an absolute
// path is never taken for one.
struct CommandLineInfo {
  enum ShellCommand { FileNew, FileOpen, FilePrint };
  ShellCommand shellCommand = FileNew;
  std::string fileName;
  bool runEmbedded = false;
  bool runAutomated = false;
};
CommandLineInfo ParseCommandLine(const std::vector<std::string>& args);

class WinApp : public CmdTarget {
 public:
  // `appName`: the application name (title, settings' bar-state sections).
  explicit WinApp(std::string appName);
  ~WinApp() override;

  // Start-up; false ends the program before the loop.
  virtual bool InitInstance();
  // Returns the exit code.
  virtual int ExitInstance();
  // Creates the QApplication (unless one exists), runs InitInstance, the
  // loop and ExitInstance; returns the process exit code.
  int Run(int argc, char** argv);
  // Idle work: update-UI of tool bars and status panes. `count` counts the
  // calls since the last message; return true for more idle calls.
  virtual bool OnIdle(long count);

  const std::string& GetAppName() const { return appName_; }
  MainFrame* GetMainWnd() const { return mainWnd_; }
  void SetMainWnd(MainFrame* frame) { mainWnd_ = frame; }
  // The application keeps the frame and deletes it after ExitInstance.
  void SetMainWnd(std::unique_ptr<MainFrame> frame);
  DocManager& GetDocManager() { return docManager_; }
  void AddDocTemplate(std::unique_ptr<DocTemplate> t) { docManager_.AddDocTemplate(std::move(t)); }
  Document* OpenDocumentFile(const std::string& path, OpenedBy by = OpenedBy::Program) {
    return docManager_.OpenDocumentFile(path, by);
  }

  // The program's own folder and the installation folder (its parent).
  std::string GetProgramFolder() const;
  std::string GetInstallFolder() const;
  // The working folder, where file dialogs start: "myfiles" in the user's
  // data folder under the application's name ($XDG_DATA_HOME/<name>/myfiles),
  // never below the installation folder, which is not the user's; a setting
  // may move it elsewhere (SetWorkingFolder).
  std::string GetWorkingFolder() const;
  void SetWorkingFolder(std::string folder) { workingFolder_ = std::move(folder); }
  // Makes the working folder when it does not exist yet, copying into it
  // what the installation folder's "myfiles" ships, and lets the file dialogs
  // start there. The folder is then fixed for the rest of the run. False
  // when it cannot be made.
  bool PrepareWorkingFolder();
  // Tests and special starts may place the program elsewhere.
  void SetProgramPath(std::string path) { programPath_ = std::move(path); }
  const std::string& GetProgramPath() const { return programPath_; }
  // Command-line arguments after the program name.
  const std::vector<std::string>& GetArguments() const { return args_; }
  void SetArguments(std::vector<std::string> args) { args_ = std::move(args); }
  // FileNew runs File New, FileOpen opens the file, FilePrint opens,
  // prints and closes it; false when the file did not open.
  bool ProcessShellCommand(const CommandLineInfo& info);
  // How the main window is first shown.
  int m_nCmdShow = SW_SHOWNORMAL;

  // Command handlers the application offers: ID_FILE_NEW, ID_FILE_OPEN is
  // the application's, ID_FILE_PRINT_SETUP, ID_APP_EXIT, ID_FILE_MRU_FILE1..4.
  void OnFileNew();
  void OnAppExit();
  // ID_FILE_PRINT_SETUP: paper, orientation and printer for the next print.
  void OnFilePrintSetup();
  void OnOpenRecentFile(unsigned id);
  void OnUpdateRecentFileMenu(CmdUI& ui);

  // Ends the loop (Run returns after ExitInstance).
  void Quit(int code = 0);

 private:
  std::string appName_;
  std::string programPath_;
  std::string workingFolder_;
  std::vector<std::string> args_;
  MainFrame* mainWnd_ = nullptr;
  std::unique_ptr<MainFrame> ownedMainWnd_;
  DocManager docManager_;
  int exitCode_ = 0;
  bool quitRequested_ = false;
  bool keyboardWarmedUp_ = false;
};

// The one application object.
WinApp* GetApp();

class IdleWatcher;

// The loop's idle processing, kept by Run while its loop runs: once input or
// a timer came and the loop is about to wait, the application's OnIdle runs
// (again while it asks for more). A window's timer set to fire at once
// counts as input still queued: the pass waits until it fired.
class IdleProcessing {
 public:
  explicit IdleProcessing(WinApp& app);
  ~IdleProcessing();
  IdleProcessing(const IdleProcessing&) = delete;
  IdleProcessing& operator=(const IdleProcessing&) = delete;

 private:
  std::unique_ptr<IdleWatcher> watcher_;
};

}  // namespace plat
