#pragma once
// Changing the rows and cells of the table at the caret, moving between its
// cells, and removing a table or only its markup. No span attribute is read
// or written: splitting and merging only write and remove cell tags. Each
// returns false, changing nothing, when its scan does not find what it needs
// (a caret outside any table among them).

#include "page/commands/command_context.h"

bool NewCell(const CommandContext& ctx);
bool SplitCell(const CommandContext& ctx);
bool NewRow(const CommandContext& ctx);
bool NextCell(const CommandContext& ctx);
bool NextRow(const CommandContext& ctx);
bool DeleteCell(const CommandContext& ctx);
bool DeleteRow(const CommandContext& ctx);
bool DeleteTable(const CommandContext& ctx);
bool MergeCellWithNext(const CommandContext& ctx);
bool RemoveTableFormatting(const CommandContext& ctx);

// Deletes the text from `start` to `end` as it stands, as one undo step,
// marking the page modified; the caret goes to `start`.
bool DeleteRangeRaw(const CommandContext& ctx, int start, int end);
