#pragma once
// Aligning the paragraph at the caret: the block around it is found by
// scanning tokens back and forth, and alignment tags are spliced in at its
// two ends so that the text after it keeps its old alignment.

#include "page/commands/command_context.h"

// Aligns the block around the caret: kAlignLeft, kAlignCenter, kAlignRight
// or kAlignNone. False (a beep is the caller's, nothing is left changed)
// when the block's start or end was not found.
bool SetBlockAlignment(const CommandContext& ctx, int alignment);

// Text > Division: the Alignment dialog, then a div around the caret or the selection.
bool InsertDivision(const CommandContext& ctx);
