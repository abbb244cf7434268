#pragma once
// Tables: New Table, and the property routines of tables and cells in the
// Navigator and Internet Explorer variants. A table is never held as a
// structure: everything is found by scanning the page text at the caret.

#include <string>

#include "page/commands/command_context.h"

// New Table; false when nothing was inserted (Cancel, a stale position).
// Row and column counts are held within 1..1000.
bool NewTable(const CommandContext& ctx);

// Property routines (the caret at the tag's '<'); the variant follows the
// context's browser mode, the result is in g_LastDialogResult.
void EditTableProperties(const CommandContext& ctx, const std::string& attrs);
// `name` is "td" or "th".
void EditCellProperties(const CommandContext& ctx, const std::string& name, const std::string& attrs);

// The rows and columns a new table gets from their dialog texts.
int TableCountOf(const std::string& typed);
