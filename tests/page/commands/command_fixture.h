#pragma once
// A laid-out page in marked notation ("a|b" caret, "a[b]c" selection) run
// through page commands, with the dialogs they ask for answered by a script.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "marked_text.h"
#include "page/commands/command_context.h"
#include "page/dialogs/element_dialog.h"

namespace cmdtest {

// Answers dialogs in order: each entry checks the template id, may change
// the dialog's members and returns the result.
class ScriptedDialogs : public ElementDialogRunner {
 public:
  ScriptedDialogs();
  ~ScriptedDialogs() override;
  using Answer = std::function<int(plat::Dialog&)>;
  ScriptedDialogs& Expect(int templateId, Answer answer);
  int Run(plat::Dialog& dialog) override;
  bool Done() const { return script_.empty(); }

 private:
  std::deque<std::pair<int, Answer>> script_;
};

struct CommandPage : edittest::LaidOut {
  explicit CommandPage(const std::string& marked, int browserMode = 1);
  CommandContext Context();
  // The page laid out (and painted) again, caret and selection kept.
  void Refresh() { Relayout(); }
  int undoTop() const { return p.doc.m_nUndoTop; }
};

}  // namespace cmdtest
