// Makes the widget of each control kind from its style words and wires its notifications.
#pragma once
#include <cstdint>

#include "gui/control.h"

class QWidget;

namespace gui::detail {

// The widget for `kind` under `parent`; behaviour bits of the style words applied.
QWidget* makeControlWidget(ControlKind kind, uint32_t style, uint32_t exStyle, QWidget* parent);

// Connects the widget's user actions to posted notifications from `handle`, and installs
// the Enter-key filter on the parts that receive keys.
void wireControl(ControlKind kind, uint32_t style, QWidget* widget, int32_t handle);

// Changes made by the facade (selection, texts) must not notify: they run under this guard.
class QuietScope {
public:
  explicit QuietScope(QWidget* widget);
  ~QuietScope();
  static bool isQuiet(const QWidget* widget);

private:
  QWidget* widget_;
  bool was_;
};

}  // namespace gui::detail
