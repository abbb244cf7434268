// Lists, rules and breaks: the Text > Lists and Insert commands, the
// elements bar's buttons and the property routines of lists, items and rules.
#include "page/commands/view_commands.h"
#include "page/view/quorin_view.h"

void CQuorinView::MapListCommands() {}
