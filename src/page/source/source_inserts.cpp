// The source view's Insert commands.
#include "page/source/source_view.h"

void CSourceView::MapInsertCommands() {}
