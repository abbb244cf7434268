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

}  // namespace

bool WarmUpKeyboardInput() {
  QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
  QPlatformInputContext* context = integration ? integration->inputContext() : nullptr;
  // Other contexts (an input method's) would pass the key on to their server.
  if (!context || std::strcmp(context->metaObject()->className(), "QComposeInputContext") != 0) return true;
  if (!context->inputMethodAccepted()) return false;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier, 0, kShiftLeftKeysym, 0);
  context->filterEvent(&press);
  return true;
}

}  // namespace plat
