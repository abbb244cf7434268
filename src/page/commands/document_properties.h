#pragma once
// Document Properties: the body tag's background and colours, the title
// and, in the Internet Explorer mode, the page's background sounds.

#include <string>

#include "page/commands/command_context.h"

// Edit > Document Properties: makes sure the page has a body element, selects
// its start tag and runs the property routine of the view's browser mode.
void RunDocumentProperties(const CommandContext& ctx);

// Inserts "\r\n<body>\r\n" and "\r\n</body>\r\n" into a page without a body
// tag (inside its noframes or html element when it has one). False when the
// page has one already or the text could not be changed.
bool InsertBodyElement(const CommandContext& ctx);

// The property routine, with the body start tag at the caret; the result is
// in g_LastDialogResult.
void EditDocumentProperties(const CommandContext& ctx, const std::string& attrs);
