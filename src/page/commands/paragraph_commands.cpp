// Paragraph alignment: Align Paragraph Left, Align Center, Align Right,
// Text > Centered (menu and Format bar) and Text > Division.
#include "page/commands/alignment.h"
#include "page/commands/paragraph_engine.h"
#include "page/commands/view_commands.h"
#include "page/view/font_cache.h"
#include "page/view/quorin_view.h"
#include "platform/framework/cmd_ui.h"
#include "platform/ui/message_box.h"

namespace {

// One row per command. The two predicates are separate because a command may act in a state other
// than simply "not checked".
struct AlignCommand {
  unsigned id;
  int alignment;
  // Acts and shows a check by the caret's style bits.
  bool (*acts)(int style);
  bool (*checked)(int style);
};

bool Centred(int s) { return (s & kStyleCenter) != 0; }
bool Right(int s) { return (s & kStyleRight) != 0; }

// Left has no style bit of its own: it is checked when neither centre nor right is set, and acts
// only when one of them is. Both centre commands share the same tests, so their checks agree.
const AlignCommand kAlignCommands[] = {
    {33127, kAlignLeft, [](int s) { return Centred(s) || Right(s); }, [](int s) { return !Centred(s) && !Right(s); }},
    {33128, kAlignCenter, [](int s) { return !Centred(s); }, &Centred},
    {33043, kAlignCenter, [](int s) { return !Centred(s); }, &Centred},
    {33132, kAlignRight, [](int s) { return !Right(s); }, &Right},
};

constexpr unsigned ID_TEXT_DIVISION = 33082;

}  // namespace

void CQuorinView::MapParagraphCommands() {
  for (const AlignCommand& c : kAlignCommands) {
    AddEntry(c.id, c.id, [this, c](unsigned) {
      // A locked page or an alignment already in force is passed over silently; the beep is kept
      // for a SetBlockAlignment that fails.
      if (IsEditingLocked() || !c.acts(m_Page.m_nStyleAtCaret)) return true;
      if (!SetBlockAlignment(CommandContextOf(*this), c.alignment)) plat::Beep();
      return true;
    });
    AddUpdate(c.id, c.id, [this, c](plat::CmdUI& ui) {
      // When this returns true the item's state has been settled, and enabling it below would undo
      // that.
      if (DisabledForPageState(*this, ui)) return;
      ui.Enable(true);
      ui.SetCheck(c.checked(m_Page.m_nStyleAtCaret) ? 1 : 0);
    });
  }
  // Division stands outside the table because it depends on no style bit and shows no check.
  AddEntry(ID_TEXT_DIVISION, ID_TEXT_DIVISION, [this](unsigned) {
    if (!IsEditingLocked()) InsertDivision(CommandContextOf(*this));
    return true;
  });
  AddUpdate(ID_TEXT_DIVISION, ID_TEXT_DIVISION, [this](plat::CmdUI& ui) {
    if (DisabledForPageState(*this, ui)) return;
    ui.Enable(true);
  });
}
