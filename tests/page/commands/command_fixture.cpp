#include "command_fixture.h"

#include "page/commands/view_commands.h"
#include "support/responder_gtest.h"

namespace cmdtest {

// Every view of these tests carries the command families, as in the program.
const bool kCommandsInstalled = (InstallPageCommands(), true);

ScriptedDialogs::ScriptedDialogs() { SetElementDialogRunner(this); }
ScriptedDialogs::~ScriptedDialogs() {
  SetElementDialogRunner(nullptr);
  EXPECT_TRUE(script_.empty()) << script_.size() << " dialog answers unused";
}

ScriptedDialogs& ScriptedDialogs::Expect(int templateId, Answer answer) {
  script_.emplace_back(templateId, std::move(answer));
  return *this;
}

int ScriptedDialogs::Run(plat::Dialog& dialog) {
  if (script_.empty()) {
    ADD_FAILURE() << "unexpected dialog " << dialog.templateId();
    return plat::IDCANCEL;
  }
  auto [id, answer] = std::move(script_.front());
  script_.pop_front();
  EXPECT_EQ(dialog.templateId(), id);
  return answer(dialog);
}

CommandPage::CommandPage(const std::string& marked, int browserMode) : edittest::LaidOut(marked) {
  p.view.m_Display.m_nBrowserMode = browserMode;
  if (browserMode != 1) Relayout();
}

CommandContext CommandPage::Context() {
  CommandContext ctx = CommandContextOf(p.view);
  // Every update also paints, so the caret's text style is current.
  ctx.updateAllViews = [this] { Relayout(); };
  return ctx;
}

}  // namespace cmdtest
