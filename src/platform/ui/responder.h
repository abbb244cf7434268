#pragma once
// The scripted responder: while one is installed, every message box, common
// dialog and Dialog::DoModal is answered from its script, in order, instead
// of being shown. What was asked is recorded. A question nobody scripted, or
// one of another kind than the next answer, is reported through the failure
// hook (tests set it to ADD_FAILURE) and answered with Cancel.
//
//   plat::Responder r;
//   r.Dialog(159, [](plat::Dialog& d) { d.SetDlgItemText(1010, "x"); return plat::IDOK; })
//    .MessageBox(plat::IDYES)
//    .FileOpen("/tmp/a.gif")
//    .Print("/tmp/out.pdf");   // the print dialog: print to this PDF file
//   ... code under test ...
//   EXPECT_TRUE(r.Done());
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/geometry.h"
#include "platform/ui/common_dialogs.h"

namespace plat {

class Dialog;

enum class AskKind { MessageBox, FileOpen, FileSave, Folder, Color, Font, Dialog, Print, PrintSetup };
const char* AskKindName(AskKind kind);

// One question as it was asked.
struct Asked {
  AskKind kind = AskKind::MessageBox;
  std::string caption;    // window caption (message box, file dialog title, dialog caption)
  std::string text;       // message text; file dialogs: the initial file name; folder: initial folder
  unsigned type = 0;      // message box MB_* flags
  int templateId = 0;     // dialogs (and file dialogs with extra controls)
  int minPage = 0, maxPage = 0;   // print dialog: the pages it offers
};

class Responder {
 public:
  // Acts on the live dialog (built, initialised, not shown). Returns the id of
  // the button to press (IDOK, IDCANCEL or any other, pressed as a click), or
  // 0 when the callback pressed what it wanted itself. When the dialog is
  // still open afterwards, the next scripted answer must be another Dialog
  // answer for the same template.
  using DialogAction = std::function<int(plat::Dialog&)>;
  // For file dialogs: runs on the live file dialog after the selection was
  // set (its OnFileNameChange has run), before OK is pressed.
  using FileDialogAction = std::function<void(FileDialog&)>;

  Responder();    // installs itself; responders nest (the newest answers)
  ~Responder();   // uninstalls; unanswered script entries are a failure
  Responder(const Responder&) = delete;
  Responder& operator=(const Responder&) = delete;

  Responder& MessageBox(int button);
  // Files: an empty path (or list) cancels the dialog.
  Responder& FileOpen(std::string path, FileDialogAction action = {});
  Responder& FileOpen(std::vector<std::string> paths, FileDialogAction action = {});
  Responder& FileSave(std::string path, FileDialogAction action = {});
  Responder& Folder(std::string path);   // empty: cancel
  // Colour: the chosen colour and, optionally, new custom colours.
  Responder& Color(ColorRef color);
  Responder& Color(ColorRef color, std::array<ColorRef, 16> customColors);
  Responder& Font(FontChoice font);
  // Print dialog: print to this PDF file (empty: cancel), pages fromPage to
  // toPage (0, 0: all of them).
  Responder& Print(std::string pdfPath, int fromPage = 0, int toPage = 0);
  // Print setup: OK with this page orientation (Cancel(AskKind::PrintSetup) cancels).
  Responder& PrintSetup(bool landscape);
  // Cancels a question of the given kind (any kind but Dialog).
  Responder& Cancel(AskKind kind);
  Responder& Dialog(int templateId, DialogAction action);

  const std::vector<Asked>& asked() const { return asked_; }
  size_t Pending() const;     // script entries not used yet
  bool Done() const { return Pending() == 0; }

  // How failures are reported (default: print to stderr and abort).
  static void SetFailureHook(std::function<void(const std::string&)> hook);

  // Test programs only, once at start: under the offscreen platform a
  // question nobody answers would wait forever, so it is then reported
  // through the failure hook and cancelled. The program itself never calls
  // this and shows its dialogs on every platform, offscreen included.
  static void UseTestRules();
  // A test that drives the next real window itself (a timer presses its
  // keys) calls AllowRealDialogOnce before asking.
  static void AllowRealDialogOnce();
  // Platform code, before showing a real window for `asked`: true (after
  // reporting it) when it must be cancelled instead.
  static bool RefuseUnanswered(const Asked& asked);

  struct Entry;
  // Platform code: the installed responder, or null.
  static Responder* Current();
  // Platform code: takes the next entry, records `asked`; null (after
  // reporting a failure) when the script has nothing or something else next.
  const Entry* Next(const Asked& asked);
  static void Fail(const std::string& message);

 private:
  Responder& Add(Entry entry);
  std::vector<Entry> script_;
  size_t next_ = 0;
  std::vector<Asked> asked_;
  Responder* previous_ = nullptr;
};

struct Responder::Entry {
  AskKind kind = AskKind::MessageBox;
  int button = IDCANCEL;                  // message box
  bool cancel = false;                    // common dialogs
  std::vector<std::string> paths;         // file dialogs, folder
  ColorRef color = 0;
  bool setCustomColors = false;
  std::array<ColorRef, 16> customColors{};
  FontChoice font;
  int fromPage = 0, toPage = 0;           // print dialog
  bool landscape = false;                 // print setup
  int templateId = 0;
  DialogAction dialogAction;
  FileDialogAction fileAction;
};

}  // namespace plat
