#pragma once
// Lists, rules and breaks: the insert commands, the property routines of
// lists, list items and rules, and the removal of list formatting.

#include <string>

#include "page/commands/command_context.h"

// Insert commands; false when nothing was inserted (Cancel, or a stale position).
bool NewList(const CommandContext& ctx, bool ordered);
bool InsertListItem(const CommandContext& ctx);
bool NewDefinitionList(const CommandContext& ctx);
// Definition Data ("dd") and Definition Term ("dt").
bool InsertDefinitionPart(const CommandContext& ctx, bool term);
// Line Break and Paragraph Break (a line feed or two inside a text area).
bool InsertBreak(const CommandContext& ctx, bool paragraph);
bool InsertClearBreak(const CommandContext& ctx);
bool InsertHorizontalRule(const CommandContext& ctx);

// Property routines (the caret at the tag's '<'); the result is in g_LastDialogResult.
void EditOrderedListProperties(const CommandContext& ctx, const std::string& attrs, bool item);
void EditBulletedListProperties(const CommandContext& ctx, const std::string& attrs, bool item);
void EditRuleProperties(const CommandContext& ctx, const std::string& attrs);

// Text > Lists > Remove List Formatting from Entire List / from Item.
bool RemoveListFormatting(const CommandContext& ctx);
bool RemoveListItemFormatting(const CommandContext& ctx);

// The type attribute text of a list type choice, and the choice of a type value.
std::string ListTypeAttribute(bool ordered, int choice);
int ListTypeChoice(bool ordered, const std::string& value);
