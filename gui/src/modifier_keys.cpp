// The live modifier keys, asked of Qt's window system connection.
#include "gui/modifier_keys.h"

#include <QGuiApplication>

namespace gui {

ModifierKeys modifierKeysNow() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return {};
  const Qt::KeyboardModifiers live = QGuiApplication::queryKeyboardModifiers();
  return {live.testFlag(Qt::ShiftModifier), live.testFlag(Qt::ControlModifier),
          live.testFlag(Qt::AltModifier)};
}

}  // namespace gui
