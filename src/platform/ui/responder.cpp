// The scripted responder that answers dialogs in tests.
#include "platform/ui/responder.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include <QGuiApplication>

#include "platform/ui/dialog.h"

namespace plat {
namespace {

// The newest responder; each one links to the one it replaced through previous_, which makes a
// stack.
Responder* g_current = nullptr;
// Permits add up with each AllowRealDialogOnce, and RefuseUnanswered uses up one per question.
int g_realDialogsAllowed = 0;
bool g_testRules = false;

// A static inside the function exists from the first call on, so a hook can be set even while
// other globals are still being initialised.
std::function<void(const std::string&)>& FailureHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

std::string Describe(const Asked& a) {
  std::string s = AskKindName(a.kind);
  if (a.kind == AskKind::Dialog) s += " " + std::to_string(a.templateId);
  if (!a.caption.empty()) s += " \"" + a.caption + "\"";
  if (!a.text.empty()) s += ": " + a.text;
  return s;
}

}  // namespace

const char* AskKindName(AskKind kind) {
  switch (kind) {
    case AskKind::MessageBox: return "message box";
    case AskKind::FileOpen: return "file open dialog";
    case AskKind::FileSave: return "file save dialog";
    case AskKind::Folder: return "folder picker";
    case AskKind::Color: return "colour chooser";
    case AskKind::Font: return "font chooser";
    case AskKind::Dialog: return "dialog";
    case AskKind::Print: return "print dialog";
    case AskKind::PrintSetup: return "print setup dialog";
  }
  return "?";
}

Responder::Responder() : previous_(g_current) { g_current = this; }

// Puts back the responder that was current at construction, so nested ones must be destroyed in
// reverse order. This comes before the report, so a failure hook already sees the outer responder.
// Pending() above 0 means that next_ is a valid index.
Responder::~Responder() {
  g_current = previous_;
  if (Pending() > 0) {
    const Entry& e = script_[next_];
    Fail(std::to_string(Pending()) + " scripted answer(s) never asked for, the first for a " +
         AskKindName(e.kind) + (e.kind == AskKind::Dialog ? " " + std::to_string(e.templateId) : ""));
  }
}

Responder* Responder::Current() { return g_current; }

void Responder::SetFailureHook(std::function<void(const std::string&)> hook) { FailureHook() = std::move(hook); }

// Returns only when a hook is set, so callers still need a result to give after it; without a hook
// the process ends here.
void Responder::Fail(const std::string& message) {
  if (FailureHook()) {
    FailureHook()(message);
    return;
  }
  std::fprintf(stderr, "scripted responder: %s\n", message.c_str());
  std::abort();
}

void Responder::UseTestRules() { g_testRules = true; }

void Responder::AllowRealDialogOnce() { ++g_realDialogsAllowed; }

// False lets the caller show the real window. A permit is used up only when the test rules are on
// and the platform is offscreen; elsewhere the count stays as it is.
bool Responder::RefuseUnanswered(const Asked& asked) {
  if (!g_testRules || QGuiApplication::platformName() != QLatin1String("offscreen")) return false;
  if (g_realDialogsAllowed > 0) {
    --g_realDialogsAllowed;
    return false;
  }
  Fail("no responder answers the " + Describe(asked) + " (the offscreen platform would wait forever)");
  return true;
}

// Cannot wrap below zero: next_ moves on only in Next, and only while it is less than the script's
// size.
size_t Responder::Pending() const { return script_.size() - next_; }

// The question is recorded even when it fails. The returned pointer is into script_, so it holds
// only until another entry is added.
const Responder::Entry* Responder::Next(const Asked& asked) {
  asked_.push_back(asked);
  if (next_ >= script_.size()) {
    Fail("unscripted " + Describe(asked));
    return nullptr;
  }
  const Entry& e = script_[next_];
  // A mismatch leaves next_ where it is: the entry stays next for a later question and, if never
  // matched, is reported again by the destructor.
  if (e.kind != asked.kind || (e.kind == AskKind::Dialog && e.templateId != asked.templateId)) {
    Fail(std::string("the script expected a ") + AskKindName(e.kind) +
         (e.kind == AskKind::Dialog ? " " + std::to_string(e.templateId) : "") + " but was asked " +
         Describe(asked));
    return nullptr;
  }
  ++next_;
  return &e;
}

Responder& Responder::Add(Entry entry) {
  script_.push_back(std::move(entry));
  return *this;
}

Responder& Responder::MessageBox(int button) {
  Entry e;
  e.kind = AskKind::MessageBox;
  e.button = button;
  return Add(std::move(e));
}

Responder& Responder::FileOpen(std::string path, FileDialogAction action) {
  std::vector<std::string> paths;
  // An empty path becomes an empty list, which the overload below turns into a cancel.
  if (!path.empty()) paths.push_back(std::move(path));
  return FileOpen(std::move(paths), std::move(action));
}

Responder& Responder::FileOpen(std::vector<std::string> paths, FileDialogAction action) {
  Entry e;
  e.kind = AskKind::FileOpen;
  // Read before the move on the next line, which would leave paths empty or unspecified.
  e.cancel = paths.empty();
  e.paths = std::move(paths);
  e.fileAction = std::move(action);
  return Add(std::move(e));
}

Responder& Responder::FileSave(std::string path, FileDialogAction action) {
  Entry e;
  e.kind = AskKind::FileSave;
  e.cancel = path.empty();
  if (!path.empty()) e.paths.push_back(std::move(path));
  e.fileAction = std::move(action);
  return Add(std::move(e));
}

Responder& Responder::Folder(std::string path) {
  Entry e;
  e.kind = AskKind::Folder;
  e.cancel = path.empty();
  if (!path.empty()) e.paths.push_back(std::move(path));
  return Add(std::move(e));
}

Responder& Responder::Color(ColorRef color) {
  Entry e;
  e.kind = AskKind::Color;
  e.color = color;
  e.cancel = false;
  return Add(std::move(e));
}

Responder& Responder::Color(ColorRef color, std::array<ColorRef, 16> customColors) {
  Entry e;
  e.kind = AskKind::Color;
  e.color = color;
  e.cancel = false;
  e.setCustomColors = true;
  e.customColors = customColors;
  return Add(std::move(e));
}

Responder& Responder::Font(FontChoice font) {
  Entry e;
  e.kind = AskKind::Font;
  e.font = std::move(font);
  e.cancel = false;
  return Add(std::move(e));
}

Responder& Responder::Print(std::string pdfPath, int fromPage, int toPage) {
  Entry e;
  e.kind = AskKind::Print;
  e.cancel = pdfPath.empty();
  if (!pdfPath.empty()) e.paths.push_back(std::move(pdfPath));
  e.fromPage = fromPage;
  e.toPage = toPage;
  return Add(std::move(e));
}

Responder& Responder::PrintSetup(bool landscape) {
  Entry e;
  e.kind = AskKind::PrintSetup;
  e.cancel = false;
  e.landscape = landscape;
  return Add(std::move(e));
}

Responder& Responder::Cancel(AskKind kind) {
  Entry e;
  e.kind = kind;
  e.cancel = true;
  // Message boxes are answered by their button and the common dialogs by the cancel flag, so both
  // are set.
  e.button = IDCANCEL;
  return Add(std::move(e));
}

Responder& Responder::Dialog(int templateId, DialogAction action) {
  Entry e;
  e.kind = AskKind::Dialog;
  e.templateId = templateId;
  e.dialogAction = std::move(action);
  return Add(std::move(e));
}

// Runs a built, initialised dialog through its scripted answers until it ends.
int AnswerScriptedDialog(plat::Dialog& dialog, Responder& responder) {
  // One answer may leave the dialog open, so each round takes another. If the first action returns
  // ID_APPLY_NOW and the dialog stays open, the next entry must be a Dialog answer for the same
  // template, perhaps returning IDOK.
  while (!dialog.IsEnded()) {
    Asked asked;
    asked.kind = AskKind::Dialog;
    asked.caption = dialog.GetWindowText();
    asked.templateId = dialog.templateId();
    const Responder::Entry* e = responder.Next(asked);
    if (!e) {
      // Nothing in the script fits, so the dialog is ended directly and the loop left; asking
      // again would only repeat the failure.
      dialog.EndDialog(IDCANCEL);
      break;
    }
    // An entry with no action presses Cancel. The action may also have ended the dialog itself,
    // and then its return value is ignored.
    const int press = e->dialogAction ? e->dialogAction(dialog) : IDCANCEL;
    if (press != 0 && !dialog.IsEnded()) dialog.ClickButton(press);
  }
  return dialog.Result();
}

}  // namespace plat
