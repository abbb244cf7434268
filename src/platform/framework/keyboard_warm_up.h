#pragma once
// Work Qt leaves for the first key press, done before it.

namespace plat {

// Qt's compose input context (dead keys and Compose sequences on X11) reads
// the locale's compose table at the first key press it sees, a few
// milliseconds the user's first key would wait: here it is handed a key
// press of its own instead, a Shift that composes nothing and goes nowhere
// else. Only while the focus takes input-method text (else the context
// reads nothing yet). The keymap's lookups of a key's symbols and of the
// text it types, bound at their first call, run once on a key no window
// sees. True once the table is read, or when no such context is in use
// (nothing left to do).
bool WarmUpKeyboardInput();

}  // namespace plat
