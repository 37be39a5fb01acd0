// Operations shared by the window and control facades.
#pragma once
#include <QString>
#include <cstdint>

#include "gui/gui_thread.h"
#include "gui/window.h"
#include "window_record.h"

class QWidget;

namespace gui::detail {

// Runs `work` with the widget behind `handle` on the GUI thread; `fallback` for a dead
// handle, no application or a stopped caller.
template <typename R, typename F>
R onWidget(int32_t handle, R fallback, F&& work) {
  R result = fallback;
  if (handle == 0) return result;
  runOnGuiThread([&]() {
    QWidget* widget = WindowRecord::widgetOf(handle);
    if (widget != nullptr && WindowRecord::of(widget) != nullptr) result = work(widget);
  });
  return result;
}

// The widget's own enabled flag (not its parent's).
bool ownEnabled(const QWidget* widget);
// Enables or disables; a disabled control, and every static, lets the mouse through.
void applyEnabled(QWidget* widget, bool enabled);
// Moves a window; a combo box keeps its field height and takes the rest as its list.
void placeWidget(QWidget* widget, WindowRect rect);

// The window text of any kind (CR LF line breaks for multi-line edits).
QString widgetText(const QWidget* widget);
void setWidgetText(QWidget* widget, const QString& text);

// Delivers a message to a window now (GUI thread): its WindowEvents, else its invokable
// onWindowMessage. Nothing for a dead handle.
void deliverMessage(int32_t window, uint32_t message, uint64_t wParam, int64_t lParam);

// Posts WM_COMMAND(id, code, control) from the control `source` to its parent; both are
// resolved at delivery, so nothing arrives once either is gone.
void postNotification(int32_t source, int code);

}  // namespace gui::detail
