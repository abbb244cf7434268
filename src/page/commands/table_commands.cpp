// Tables: New Table (the elements bar's button and Insert > Table > New
// Table) and the structure edits of the Table menu, the Insert > Table
// menu and the page's context menu.
#include "page/commands/table_structure.h"
#include "page/commands/tables.h"
#include "page/commands/view_commands.h"
#include "page/view/quorin_view.h"
#include "platform/framework/cmd_ui.h"
#include "platform/ui/message_box.h"

namespace {

constexpr unsigned ID_NEW_TABLE_BUTTON = 32817, ID_INSERT_NEW_TABLE = 33817;

struct TableCommand {
  unsigned id;
  bool (*run)(const CommandContext&);
};

const TableCommand kStructureCommands[] = {
    {32818, &NewCell},     {32819, &SplitCell},   {32820, &NewRow},
    {32821, &NextCell},    {32822, &NextRow},     {33115, &DeleteCell},
    {33116, &DeleteRow},   {33117, &DeleteTable}, {33179, &MergeCellWithNext},
    {33180, &RemoveTableFormatting},
};

}  // namespace

void CQuorinView::MapTableCommands() {
  for (unsigned id : {ID_NEW_TABLE_BUTTON, ID_INSERT_NEW_TABLE}) {
    AddEntry(id, id, [this](unsigned) {
      if (!IsEditingLocked()) NewTable(CommandContextOf(*this));
      return true;
    });
  }
  AddUpdate(ID_NEW_TABLE_BUTTON, ID_NEW_TABLE_BUTTON, [this](plat::CmdUI& ui) {
    if (!DisabledForPageState(*this, ui)) ui.Enable(true);
  });
  for (const TableCommand& command : kStructureCommands) {
    AddEntry(command.id, command.id, [this, run = command.run](unsigned) {
      // A caret outside any table (or a scan that finds nothing) changes nothing.
      if (!IsEditingLocked() && !run(CommandContextOf(*this))) plat::Beep();
      return true;
    });
    AddUpdate(command.id, command.id, [this](plat::CmdUI& ui) {
      if (!DisabledForPageState(*this, ui)) ui.Enable(m_Page.m_bCaretInCell != 0);
    });
  }
}
