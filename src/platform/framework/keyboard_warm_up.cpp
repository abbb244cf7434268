#include "platform/framework/keyboard_warm_up.h"

#include <QKeyEvent>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatforminputcontext.h>
#include <qpa/qplatformintegration.h>
#include <xkbcommon/xkbcommon.h>

#include <cstring>

namespace plat {

namespace {

// The X keysym of the left Shift key: a modifier, which a compose sequence skips.
constexpr quint32 kShiftLeftKeysym = 0xffe1;
// The X keycode of the A key, and its keysym.
constexpr quint32 kKeyCodeA = 38, kKeysymA = 0x61;

// The keyboard library's lookups of a key's symbols are bound by the
// dynamic linker at their first call, which a program of many libraries
// makes slow: the lookups run once on a key of their own, through Qt's
// query of the keys a press may stand for (which changes no keyboard state).
void TranslateOneKey(QPlatformIntegration& integration) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, kKeyCodeA, kKeysymA, 0);
  (void)integration.possibleKeys(&press);
}

// A keymap of the A key alone, which the library compiles without reading
// any file of the system's keyboard descriptions.
constexpr char kOneKeyKeymap[] = R"(xkb_keymap {
  xkb_keycodes { minimum = 8; maximum = 255; <AC01> = 38; };
  xkb_types { type "ONE_LEVEL" { modifiers = none; level_name[Level1] = "Any"; }; };
  xkb_compat { };
  xkb_symbols { key <AC01> { [ a ] }; };
};)";

// The same for the lookup of the text a key press types, which Qt makes on
// every press before any window sees it: it runs once on a keymap of our own.
void LookUpOneKeysText() {
  xkb_context* context = xkb_context_new(
      static_cast<xkb_context_flags>(XKB_CONTEXT_NO_DEFAULT_INCLUDES | XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
  if (!context) return;
  xkb_keymap* keymap =
      xkb_keymap_new_from_string(context, kOneKeyKeymap, XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (xkb_state* state = keymap ? xkb_state_new(keymap) : nullptr) {
    char text[8];
    (void)xkb_state_key_get_utf8(state, kKeyCodeA, text, sizeof text);
    xkb_state_unref(state);
  }
  xkb_keymap_unref(keymap);
  xkb_context_unref(context);
}

}  // namespace

bool WarmUpKeyboardInput() {
  QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
  static const bool translated = integration && (TranslateOneKey(*integration), LookUpOneKeysText(), true);
  (void)translated;
  QPlatformInputContext* context = integration ? integration->inputContext() : nullptr;
  // Other contexts (an input method's) would pass the key on to their server.
  if (!context || std::strcmp(context->metaObject()->className(), "QComposeInputContext") != 0) return true;
  if (!context->inputMethodAccepted()) return false;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier, 0, kShiftLeftKeysym, 0);
  context->filterEvent(&press);
  return true;
}

}  // namespace plat
