/*
 * Implements the per-widget work behind the window and control facades, always on the GUI thread:
 * enabled state, placement, window text by control kind, and message delivery. Text goes through
 * the WindowRecord's kind to the matching Qt widget API, falling back to the record's stored text
 * for windows without a text of their own. Messages reach an EventWindow directly, or any other
 * widget through an invokable onWindowMessage found by Qt's meta-object system. Notifications from
 * a control try the parent window's onNotification synchronously before falling back to a posted
 * WM_COMMAND.
 */
#include "window_ops.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QWidget>

#include "event_window.h"
#include "gui/gbk_input.h"
#include "gui/window_styles.h"
#include "static_control.h"
#include "window_text.h"

namespace gui::detail {

bool ownEnabled(const QWidget* widget) {
  // isEnabledTo(parent) ignores the parent's own state, so a control disabled only through its
  // window still reads as enabled here.
  return widget->parentWidget() == nullptr ? widget->isEnabled()
                                           : widget->isEnabledTo(widget->parentWidget());
}

void applyEnabled(QWidget* widget, bool enabled) {
  widget->setEnabled(enabled);
  WindowRecord* record = WindowRecord::of(widget);
  bool isStatic = record != nullptr && record->kind == ControlKind::Static;
  bool isControl = record != nullptr && record->kind.has_value();
  // Only controls change mouse handling: a static always lets clicks through, others only while
  // disabled; plain windows keep the default.
  if (isControl) widget->setAttribute(Qt::WA_TransparentForMouseEvents, isStatic || !enabled);
}

void placeWidget(QWidget* widget, WindowRect rect) {
  WindowRecord* record = WindowRecord::of(widget);
  if (record != nullptr && record->kind == ControlKind::ComboBox) {
    auto* combo = static_cast<QComboBox*>(widget);
    int field = combo->sizeHint().height();
    record->dropHeight = rect.height;
    int row = qMax(1, combo->fontMetrics().height() + 2);
    // For example a requested height of 200 with a 24-pixel field and 16-pixel font lines (18 per
    // row) gives (200 - 24) / 18 = 9 visible items; a height below the field still shows at least
    // 1.
    combo->setMaxVisibleItems(qMax(1, (rect.height - field) / row));
    widget->setGeometry(rect.x, rect.y, rect.width, field);
    return;
  }
  widget->setGeometry(rect.x, rect.y, rect.width, rect.height);
}

QString widgetText(const QWidget* widget) {
  WindowRecord* record = WindowRecord::of(widget);
  if (record == nullptr) return widget->windowTitle();
  // Windows without a control kind, such as those made by Window::create, answer from the record's
  // stored text.
  if (!record->kind) return record->text;
  switch (*record->kind) {
    case ControlKind::Button:
      if (auto* group = qobject_cast<const QGroupBox*>(widget)) return group->title();
      return static_cast<const QAbstractButton*>(widget)->text();
    case ControlKind::Static: return static_cast<const StaticControl*>(widget)->text();
    case ControlKind::Edit:
      if (auto* lines = qobject_cast<const QPlainTextEdit*>(widget))
        return toCrLf(lines->toPlainText());
      return static_cast<const QLineEdit*>(widget)->text();
    case ControlKind::ComboBox: return static_cast<const QComboBox*>(widget)->currentText();
    default: return record->text;
  }
}

void setWidgetText(QWidget* widget, const QString& text) {
  WindowRecord* record = WindowRecord::of(widget);
  if (record == nullptr) return;
  // The record's text is kept for every kind, so kinds that answer from record->text read back
  // what was set.
  record->text = text;
  if (!record->kind) {
    widget->setWindowTitle(text);
    return;
  }
  switch (*record->kind) {
    case ControlKind::Button:
      if (auto* group = qobject_cast<QGroupBox*>(widget)) group->setTitle(text);
      else static_cast<QAbstractButton*>(widget)->setText(text);
      break;
    case ControlKind::Static: static_cast<StaticControl*>(widget)->setText(text); break;
    case ControlKind::Edit:
      if (auto* lines = qobject_cast<QPlainTextEdit*>(widget)) lines->setPlainText(fromCrLf(text));
      else {
        // Shown from its start, as the system's edits show a given text (Qt leaves the
        // caret at the end, which scrolls a long text's first characters out of the box).
        auto* line = static_cast<QLineEdit*>(widget);
        allowGbkLacking(line, text);  // the program's text is never refused
        line->setText(text);
        line->setCursorPosition(0);
      }
      break;
    case ControlKind::ComboBox: {
      auto* combo = static_cast<QComboBox*>(widget);
      if (combo->isEditable()) {
        allowGbkLacking(combo->lineEdit(), text);
        combo->setEditText(text);
      }
      else combo->setCurrentIndex(combo->findText(text));
      break;
    }
    default: break;
  }
}

void deliverMessage(int32_t window, uint32_t message, uint64_t wParam, int64_t lParam) {
  QWidget* target = WindowRecord::widgetOf(window);
  if (target == nullptr) return;
  if (auto* events = qobject_cast<EventWindow*>(target)) {
    events->onWindowMessage(message, wParam, lParam);
    return;
  }
  // Any other widget class gets the message only if it declares an invokable onWindowMessage with
  // these argument types; others are skipped silently, and the signature is normalised once for
  // all calls.
  static const QByteArray signature =
      QMetaObject::normalizedSignature("onWindowMessage(uint,qulonglong,qlonglong)");
  const QMetaObject* meta = target->metaObject();
  int index = meta->indexOfMethod(signature.constData());
  if (index < 0) return;
  // DirectConnection calls the method at once on this thread, so the message is handled before
  // deliverMessage returns.
  meta->method(index).invoke(target, Qt::DirectConnection, Q_ARG(uint, message),
                             Q_ARG(qulonglong, wParam), Q_ARG(qlonglong, lParam));
}

void postNotification(int32_t source, int code) {
  // Posted, it would reach its window after input that came later (the rest of an X event
  // batch read at once): a window that keeps its input takes it now, in its place.
  if (WindowRecord* control = WindowRecord::recordOf(source)) {
    if (auto* parent = qobject_cast<EventWindow*>(control->widget()->parentWidget())) {
      WindowEvents* events = parent->events();
      // onNotification returning true consumes the notification; false, or a parent that isn't an
      // EventWindow, falls through to the posted WM_COMMAND.
      if (events != nullptr && events->onNotification(control->id, code, source)) return;
    }
  }
  postToGuiThread([source, code]() {
    // Source and parent are looked up again at delivery, since either may have been destroyed
    // after the post.
    WindowRecord* control = WindowRecord::recordOf(source);
    if (control == nullptr) return;
    WindowRecord* parent = WindowRecord::of(control->widget()->parentWidget());
    // A parent without a record, or whose handle was already released to 0, gets nothing.
    if (parent == nullptr || parent->handle == 0) return;
    deliverMessage(parent->handle, win::WM_COMMAND, win::commandWParam(control->id, code),
                   source);
  });
}

}  // namespace gui::detail
