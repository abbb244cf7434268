#pragma once
// Forms: New Form, the field insert commands, Select Option, the property
// routines of inputs, text areas and selects, and deleting a field or a
// whole form. The field names proposed come from one counter per document
// (PageDocumentState::m_nFieldNameCounter), counted up for every name
// proposed, whether or not the dialog is confirmed.

#include <string>

#include "page/commands/command_context.h"

enum class FormField { kTextArea, kSelection, kInput, kText, kPassword, kCheckbox, kRadio, kSubmit, kReset };

// The insert commands; false when nothing was inserted.
bool NewForm(const CommandContext& ctx);
bool InsertFormField(const CommandContext& ctx, FormField field);
bool InsertSelectOption(const CommandContext& ctx);

// Property routines (the caret at the tag's '<'); result in g_LastDialogResult.
void EditInputProperties(const CommandContext& ctx, const std::string& attrs);
void EditTextAreaProperties(const CommandContext& ctx, const std::string& attrs);
void EditSelectProperties(const CommandContext& ctx, const std::string& attrs);

bool DeleteFormElement(const CommandContext& ctx);
bool DeleteForm(const CommandContext& ctx);

// The next proposed name for a field: the counter goes up first.
std::string ProposeFieldName(const CommandContext& ctx, const char* stem);
