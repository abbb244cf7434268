#pragma once
// Message boxes and the beep, with the Windows constants the application uses.
#include <string>
#include <string_view>

namespace plat {

constexpr unsigned MB_OK = 0, MB_OKCANCEL = 1, MB_YESNOCANCEL = 3, MB_YESNO = 4,
  MB_ICONSTOP = 0x10, MB_ICONQUESTION = 0x20, MB_ICONEXCLAMATION = 0x30, MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7;

// Shows `text` (plain text) with `caption`; returns the id of the button pressed.
// Escape or the close box give IDCANCEL where there is a Cancel button, else IDNO
// for Yes/No and IDOK for OK alone.
int MessageBox(std::string_view text, std::string_view caption, unsigned type = MB_OK);
void Beep();   // MessageBeep(-1)

// The caption of the messages the platform itself shows (data exchange
// failures): the application's title, set once at start-up.
void SetApplicationTitle(std::string_view title);
std::string ApplicationTitle();

}  // namespace plat
