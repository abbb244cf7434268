// Lists, rules and breaks: the Text > Lists and Insert commands and the
// elements bar's buttons (a button dropped on the page arrives as its id
// plus 1000, which is the menu command of the same element).
#include "page/commands/lists.h"
#include "page/commands/view_commands.h"
#include "page/view/quorin_view.h"
#include "platform/framework/cmd_ui.h"

namespace {

// `run` is a plain function pointer, so the lambdas in the table must not capture anything.
struct ListCommand {
  unsigned id;
  bool (*run)(const CommandContext&);
};

// The flag passed by the lambdas selects an ordered list for NewList, a term for
// InsertDefinitionPart and a paragraph for InsertBreak.
const ListCommand kListCommands[] = {
    {34037, [](const CommandContext& c) { return NewList(c, true); }},
    {34039, [](const CommandContext& c) { return NewList(c, false); }},
    {34052, &InsertListItem},
    {34071, &NewDefinitionList},
    {34058, [](const CommandContext& c) { return InsertDefinitionPart(c, false); }},
    {34070, [](const CommandContext& c) { return InsertDefinitionPart(c, true); }},
    {34041, &InsertHorizontalRule},
    {33826, [](const CommandContext& c) { return InsertBreak(c, false); }},
    {33827, [](const CommandContext& c) { return InsertBreak(c, true); }},
    {33066, &InsertClearBreak},
    {33156, &RemoveListFormatting},
    {33155, &RemoveListItemFormatting},
    // The elements bar: Ordered List, Bulleted List, Horizontal Rule, Line Break, Paragraph.
    {33037, [](const CommandContext& c) { return NewList(c, true); }},
    {33039, [](const CommandContext& c) { return NewList(c, false); }},
    {33041, &InsertHorizontalRule},
    {32826, [](const CommandContext& c) { return InsertBreak(c, false); }},
    {32827, [](const CommandContext& c) { return InsertBreak(c, true); }},
};

}  // namespace

void CQuorinView::MapListCommands() {
  for (const ListCommand& command : kListCommands) {
    // The handler copies `run` and returns true even when editing is locked and nothing was done.
    AddEntry(command.id, command.id, [this, run = command.run](unsigned) {
      if (!IsEditingLocked()) run(CommandContextOf(*this));
      return true;
    });
  }
  AddUpdate(33156, 33156, [this](plat::CmdUI& ui) {
    if (DisabledForPageState(*this, ui)) return;
    const PageRecord& p = m_Page;
    ui.Enable(p.m_bCaretInOrderedList || p.m_bCaretInBulletList || p.m_bCaretInDl);
  });
  AddUpdate(33155, 33155, [this](plat::CmdUI& ui) {
    if (DisabledForPageState(*this, ui)) return;
    const PageRecord& p = m_Page;
    // An item can be removed only when the kind of its list is known too, since
    // RemoveListItemFormatting picks the tags it writes from these same three flags.
    ui.Enable(p.m_bCaretInListItem && (p.m_bCaretInOrderedList || p.m_bCaretInBulletList || p.m_bCaretInDl));
  });
  // `checkedWhen` points to the page record field that shows the button as pressed; null means the
  // button is never checked.
  struct Button {
    unsigned id;
    int PageRecord::*checkedWhen;
  };
  for (const Button& b : {Button{33037, &PageRecord::m_bCaretInOrderedList}, Button{33039, &PageRecord::m_bCaretInBulletList},
                          Button{33041, nullptr}, Button{32826, nullptr}, Button{32827, nullptr}}) {
    // `b` is captured by value because the loop's list is gone by the time the update runs. Button
    // 33037, for example, is checked while m_bCaretInOrderedList is set.
    AddUpdate(b.id, b.id, [this, b](plat::CmdUI& ui) {
      if (DisabledForPageState(*this, ui)) return;
      ui.Enable(true);
      ui.SetCheck(b.checkedWhen && m_Page.*b.checkedWhen ? 1 : 0);
    });
  }
}
