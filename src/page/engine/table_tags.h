#pragma once
// The tags of tables in the flat page text, recognised in one place for the
// table commands, the editing and the caret's place: a tag is its name
// followed by '>' or a space, compared without regard to case (a name
// followed by a line break is not a tag here).

#include <string_view>

// "<name>" or "<name " (and "</name>" or "</name " with `end`).
bool IsNamedTagAt(std::string_view text, int pos, std::string_view name, bool end);
bool IsCellStartAt(std::string_view text, int pos);
bool IsCellEndAt(std::string_view text, int pos);
bool IsRowStartAt(std::string_view text, int pos);
bool IsRowEndAt(std::string_view text, int pos);
bool IsTableStartAt(std::string_view text, int pos);
bool IsTableEndAt(std::string_view text, int pos);
