// Forms: the Insert > Form menu, its context-menu twin and the forms bar.
// A bar button runs the command of its menu id; a button dropped on the
// page arrives as the menu id.
#include "page/commands/forms.h"
#include "page/commands/view_commands.h"
#include "page/view/quorin_view.h"
#include "platform/framework/cmd_ui.h"

namespace {

// When a field command is enabled, from the caret's form flags.
enum class FormRule { kAlways, kField, kOption, kInForm, kDeleteElement };

struct FormCommand {
  unsigned menuId;
  unsigned buttonId;  // 0: none
  FormRule rule;
  bool (*run)(const CommandContext&);
};

const FormCommand kFormCommands[] = {
    {34053, 33053, FormRule::kAlways, &NewForm},
    {34054, 33054, FormRule::kField, [](const CommandContext& c) { return InsertFormField(c, FormField::kTextArea); }},
    {34055, 33055, FormRule::kField, [](const CommandContext& c) { return InsertFormField(c, FormField::kSelection); }},
    {34057, 0, FormRule::kOption, &InsertSelectOption},
    {34056, 0, FormRule::kField, [](const CommandContext& c) { return InsertFormField(c, FormField::kInput); }},
    {34059, 33059, FormRule::kInForm, [](const CommandContext& c) { return InsertFormField(c, FormField::kText); }},
    {34060, 33060, FormRule::kInForm, [](const CommandContext& c) { return InsertFormField(c, FormField::kPassword); }},
    {34061, 33061, FormRule::kInForm, [](const CommandContext& c) { return InsertFormField(c, FormField::kCheckbox); }},
    {34062, 33062, FormRule::kInForm, [](const CommandContext& c) { return InsertFormField(c, FormField::kRadio); }},
    {34063, 33063, FormRule::kInForm, [](const CommandContext& c) { return InsertFormField(c, FormField::kSubmit); }},
    {34064, 33064, FormRule::kInForm, [](const CommandContext& c) { return InsertFormField(c, FormField::kReset); }},
    {33165, 0, FormRule::kDeleteElement, &DeleteFormElement},
    {33166, 0, FormRule::kInForm, &DeleteForm},
};

bool Enabled(const PageRecord& p, FormRule rule) {
  switch (rule) {
    case FormRule::kAlways: return true;
    case FormRule::kField: return p.m_bCaretInForm && !p.m_bCaretInSelect && !p.m_bCaretInTextarea;
    case FormRule::kOption: return p.m_bCaretInForm && p.m_bCaretInSelect;
    case FormRule::kInForm: return p.m_bCaretInForm != 0;
    case FormRule::kDeleteElement:
      return p.m_bCaretInForm && (p.m_bCaretInSelect || p.m_bCaretInTextarea || p.m_bItemIsInput);
  }
  return false;
}

}  // namespace

void CQuorinView::MapFormCommands() {
  for (const FormCommand& command : kFormCommands) {
    for (unsigned id : {command.menuId, command.buttonId}) {
      if (id == 0) continue;
      AddEntry(id, id, [this, run = command.run](unsigned) {
        if (!IsEditingLocked()) run(CommandContextOf(*this));
        return true;
      });
      // The New Form menu item has no update rule; its button has the common opening.
      if (command.rule == FormRule::kAlways && id == command.menuId) continue;
      AddUpdate(id, id, [this, rule = command.rule](plat::CmdUI& ui) {
        if (!DisabledForPageState(*this, ui)) ui.Enable(Enabled(m_Page, rule));
      });
    }
  }
}
