// Text > Header Type: Normal Text and the six heading levels, and the
// paragraph style box of the formatting bar that runs the same commands.
#include "page/commands/char_paragraph_kinds.h"
#include "page/commands/headings.h"
#include "page/commands/view_commands.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/framework/cmd_ui.h"
#include "platform/ui/message_box.h"

namespace {

constexpr unsigned ID_TEXT_NORMAL = 32794;
constexpr unsigned kHeadingIds[6] = {32796, 32798, 32800, 32802, 32804, 32805};
constexpr unsigned IDC_PARA_STYLE_BOX = 1093;

// The box follows a command that was not started from it: its index moves
// unless the box shows "Normal", and the remembered index moves with it.
void ShowStyleInBox(int index) {
  PageCommandServices& s = GetPageCommandServices();
  if (!s.paraStyleSelection || !s.showParaStyle) return;
  if (s.paraStyleSelection() != 0) s.showParaStyle(index);
}

}  // namespace

void CQuorinView::MapHeadingCommands() {
  for (int level = 1; level <= 6; ++level) {
    const unsigned id = kHeadingIds[level - 1];
    AddEntry(id, id, [this, level](unsigned) {
      if (IsEditingLocked()) return true;
      ShowStyleInBox(level);
      if (!SetHeadingLevel(CommandContextOf(*this), level)) plat::Beep();
      return true;
    });
    AddUpdate(id, id, [this, level](plat::CmdUI& ui) {
      if (DisabledForPageState(*this, ui)) return;
      ui.Enable(true);
      ui.SetCheck(FormatAtCaret(m_Page).headingLevel == level ? 1 : 0);
    });
  }
  AddEntry(ID_TEXT_NORMAL, ID_TEXT_NORMAL, [this](unsigned) {
    if (IsEditingLocked()) return true;
    ShowStyleInBox(0);
    SetNormalText(CommandContextOf(*this));
    return true;
  });
  AddUpdate(ID_TEXT_NORMAL, ID_TEXT_NORMAL, [this](plat::CmdUI& ui) {
    if (DisabledForPageState(*this, ui)) return;
    ui.Enable(true);
    const int style = ParagraphStyleIndexAtCaret(m_Page);
    ui.SetCheck(style == 0 ? 1 : 0);
    // The box shows what the caret is in; showing it runs no command.
    PageCommandServices& s = GetPageCommandServices();
    if (s.rememberedParaStyle && s.showParaStyle && s.rememberedParaStyle() != style) s.showParaStyle(style);
  });
  AddNotify(IDC_PARA_STYLE_BOX, plat::CBN_SELCHANGE, [this] {
    PageCommandServices& s = GetPageCommandServices();
    const int index = s.paraStyleSelection ? s.paraStyleSelection() : -1;
    if (index < 0 || IsEditingLocked()) return;
    // The box shows the user's choice: the remembered index follows it, so
    // that the box comes back to the caret's style when the command could not
    // give the caret that style, and when another page becomes active.
    if (s.showParaStyle) s.showParaStyle(index);
    if (index == 0) SetNormalText(CommandContextOf(*this));
    else if (index <= 6 && !SetHeadingLevel(CommandContextOf(*this), index)) plat::Beep();
    else if (index == 7) SetParagraphKind(CommandContextOf(*this), ParagraphKind::kAddress);
    else if (index == 8) SetParagraphKind(CommandContextOf(*this), ParagraphKind::kPreformatted);
    SetFocus();
  });
}
