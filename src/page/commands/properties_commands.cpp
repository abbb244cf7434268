// Edit > Element Properties, Parent Properties and Document Properties.
#include "page/commands/view_commands.h"
#include "page/view/quorin_view.h"

void CQuorinView::MapEditPropertiesCommands() {}
