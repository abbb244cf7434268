#pragma once
// The commands' tag writing lives with the scanner, where the mouse editing
// of image maps uses it too. Beside it, the two protocols every element
// command follows: the insert command's dialog and the property routine's
// rewrite of the start tag at the caret.
#include <string>

#include "page/commands/command_context.h"
#include "page/engine/tag_text.h"

class CElementDialog;

// The insert-command protocol: no Parent button, the dialog unless the
// setting says to insert with the defaults. True when the element goes in.
bool RunInsertDialog(CElementDialog& dlg);

// Whether a property dialog's result changes the page (OK or Parent).
bool Applies(int result);

// The property protocol's rewrite: the old start tag at the caret goes, the
// new one takes its place; the caret stays at its '<' and, when `select`,
// the selection covers it.
void RewriteTagAtCaret(const CommandContext& ctx, const std::string& tag, bool select);
