#include "platform/framework/keyboard_warm_up.h"

#include <QKeyEvent>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatforminputcontext.h>
#include <qpa/qplatformintegration.h>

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

}  // namespace

bool WarmUpKeyboardInput() {
  QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
  static const bool translated = integration && (TranslateOneKey(*integration), true);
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
