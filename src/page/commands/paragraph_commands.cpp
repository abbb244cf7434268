// Paragraph alignment: Align Left, Center, Right, Text > Centered and Text > Division.
#include "page/commands/view_commands.h"
#include "page/view/quorin_view.h"

void CQuorinView::MapParagraphCommands() {}
