#pragma once
// Preformatted and Address turn the paragraph at the caret, or the
// selection, into a paragraph of their kind; Blockquote indents it and
// RemoveBlockquote takes the indent away. Each is one undo step.

#include "page/commands/command_context.h"

enum class ParagraphKind { kPreformatted, kAddress };

// False when nothing was done (the caret already in the kind, or a refused step).
bool SetParagraphKind(const CommandContext& ctx, ParagraphKind kind);
bool Blockquote(const CommandContext& ctx);
bool RemoveBlockquote(const CommandContext& ctx);
