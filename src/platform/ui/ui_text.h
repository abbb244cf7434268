#pragma once
// Platform-internal text rules shared by the dialog code.
#include <string>
#include <string_view>

namespace plat {

// Multi-line edits hand out CR LF line ends, as on Windows, and take either.
std::string ToCrLf(std::string_view text);
std::string FromCrLf(std::string_view text);
// An integer as typed in a dialog field: spaces around, an optional sign
// (a minus only when signed) and at least one digit, nothing else, in range.
bool ParseDialogInt(std::string_view text, bool isSigned, int& value);

}  // namespace plat
