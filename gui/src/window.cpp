// Window handles: every operation resolves the handle on the GUI thread and fails softly
// for a dead one.
#include "gui/window.h"

#include <QApplication>
#include <QToolTip>
#include <QWidget>

#include "event_window.h"
#include "gui/gui_thread.h"
#include "gui/qt_window.h"
#include "gui/window_styles.h"
#include "window_ops.h"
#include "window_record.h"
#include "gui/qt_interop.h"
#include "window_text.h"
#include "platform/gui_demand.h"
#include "platform/limits.h"

namespace gui {

using detail::WindowRecord;

// Window handles are plain integers, and each operation passes its handle to onWidget, which
// resolves it to the widget on the GUI thread, runs a short lambda there and otherwise returns a
// fallback such as false, 0 or an empty value. Creation makes an EventWindow, registers it through
// WindowRecord::attach to get the handle, and only then applies title, geometry, enabled state and
// visibility. Style words live in the record, except WS_VISIBLE and WS_DISABLED, which are read
// back from the widget on each query. Destruction releases every record at and below the widget
// before the widget goes, and defers the delete while any widget of the same top-level window is
// being painted. Posted messages are resolved by handle only at delivery, so a window gone in
// between receives nothing.
Window Window::create(int32_t parent, int id, WindowRect rect, uint32_t style,
                      WindowEvents* events, std::string_view gbkTitle) {
  // Stays 0 whenever the lambda returns early (dead parent handle, registry out of handles), so
  // the caller gets a Window with handle 0.
  int32_t handle = 0;
  platform::needGuiApplication();  // a host that makes it on demand makes it now
  // Widgets need a QApplication; with only a QCoreApplication, or none, creation gives up here
  // without touching the GUI thread.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return Window();
  runOnGuiThread([&]() {
    QWidget* parentWidget = nullptr;
    if (parent != 0) {
      // A nonzero parent that no longer resolves ends creation instead of making a top-level
      // window.
      parentWidget = WindowRecord::widgetOf(parent);
      if (parentWidget == nullptr) return;
    }
    auto* widget = new detail::EventWindow(parentWidget, events);
    if (parentWidget == nullptr) widget->setWindowFlag(Qt::Window);
    // WS_CHILD is added only when a parent widget exists, so style() reports a child as a child
    // even when the caller left the bit out; created windows get exStyle 0 and no control kind.
    handle = WindowRecord::attach(widget, id, style | (parentWidget ? win::WS_CHILD : 0), 0,
                                  std::nullopt);
    // A widget whose registration failed has no record yet, so deleting the widget is all the
    // undoing needed.
    if (handle == 0) {
      delete widget;
      return;
    }
    WindowRecord::of(widget)->events = events;
    widget->setWindowTitle(qtText(gbkTitle));
    // The record keeps the title as the widget holds it after conversion, since widgetText answers
    // a window without a control kind from record->text.
    WindowRecord::of(widget)->text = widget->windowTitle();
    widget->setGeometry(rect.x, rect.y, rect.width, rect.height);
    // For a window without a control kind applyEnabled only sets the enabled flag; mouse
    // transparency is reserved for controls.
    detail::applyEnabled(widget, (style & win::WS_DISABLED) == 0);
    // Shown last, after the geometry is set, so the window first appears in its place.
    if (style & win::WS_VISIBLE) widget->show();
  });
  return Window(handle);
}

bool Window::alive() const {
  // True exactly when the handle still resolves to a widget that carries a record.
  return detail::onWidget(handle_, false, [](QWidget*) { return true; });
}

namespace {

// True while Qt delivers a paint event to a widget of the window holding this one (or
// grabs one of them): Qt goes on using the painted widget, and the list of its siblings,
// after the event returns. The widgets being painted are the few the paint watch saw a paint
// event reach that are still inside it; a page closing destroys each of its controls, and
// walking every widget of the window for each of them was quadratic in the controls.
bool paintUnderway(QWidget* widget) {
  // Any paint under the same top-level window counts: destroying a button while another widget of
  // its dialog is painting still defers the delete.
  QWidget* top = widget->window();
  for (QWidget* painting : detail::PaintWatch::painting())
    for (QObject* o = painting; o != nullptr; o = o->parent())
      if (o == top) return true;
  return false;
}

}  // namespace

bool Window::destroy() {
  return detail::onWidget(handle_, false, [](QWidget* widget) {
    // Every handle below dies before the widgets do, so nothing can reach them meanwhile.
    for (WindowRecord* record : widget->findChildren<WindowRecord*>(
             QStringLiteral("yub.windowRecord")))
      record->release();
    // Child records are released first (findChildren searches every level), then this one; each
    // release frees its handle and its id count in the parent record.
    WindowRecord::of(widget)->release();
    if (!paintUnderway(widget)) {
      delete widget;
      return true;
    }
    // A window ended by a script of its own paint goes once the paint has returned; until
    // then it hears nothing (its owners may go at once).
    for (auto* w : widget->findChildren<detail::EventWindow*>()) w->forgetEvents();
    if (auto* w = qobject_cast<detail::EventWindow*>(widget)) w->forgetEvents();
    // Deleted once control returns to the event loop, after the paint; the caller sees true either
    // way because the handle is already gone.
    widget->deleteLater();
    return true;
  });
}

bool Window::move(WindowRect rect) {
  return detail::onWidget(handle_, false, [&](QWidget* widget) {
    detail::placeWidget(widget, rect);
    return true;
  });
}

std::optional<WindowRect> Window::rect() const {
  return detail::onWidget(handle_, std::optional<WindowRect>(), [](QWidget* widget) {
    WindowRecord* record = WindowRecord::of(widget);
    QRect r = widget->geometry();
    // A combo box reports the height last given to move (field plus list), not its field height,
    // so rect() gives back what move() was given; for example, moved with height 200, its geometry
    // is only the field but rect() says 200.
    int height = record != nullptr && record->dropHeight > 0 ? record->dropHeight : r.height();
    return std::optional<WindowRect>(WindowRect{r.x(), r.y(), r.width(), height});
  });
}

bool Window::show(bool visible) {
  return detail::onWidget(handle_, false, [&](QWidget* widget) {
    widget->setVisible(visible);
    return true;
  });
}

bool Window::enable(bool enabled) {
  return detail::onWidget(handle_, false, [&](QWidget* widget) {
    detail::applyEnabled(widget, enabled);
    return true;
  });
}

bool Window::setFocus() {
  return detail::onWidget(handle_, false, [](QWidget* widget) {
    widget->setFocus(Qt::OtherFocusReason);
    return true;
  });
}

bool Window::isVisible() const {
  // isHidden reads the widget's own flag, so a child shown under a hidden parent still counts as
  // visible, as WS_VISIBLE does.
  return detail::onWidget(handle_, false, [](QWidget* widget) { return !widget->isHidden(); });
}

bool Window::isEnabled() const {
  return detail::onWidget(handle_, false, [](QWidget* widget) { return detail::ownEnabled(widget); });
}

uint32_t Window::style() const {
  return detail::onWidget(handle_, uint32_t{0}, [](QWidget* widget) {
    // The stored VISIBLE and DISABLED bits are cleared and set again from the widget's current
    // state, so show(), enable() and Qt's own changes are all reflected.
    uint32_t word = WindowRecord::of(widget)->style & ~(win::WS_VISIBLE | win::WS_DISABLED);
    if (!widget->isHidden()) word |= win::WS_VISIBLE;
    if (!detail::ownEnabled(widget)) word |= win::WS_DISABLED;
    return word;
  });
}

uint32_t Window::exStyle() const {
  return detail::onWidget(handle_, uint32_t{0},
                          [](QWidget* widget) { return WindowRecord::of(widget)->exStyle; });
}

int Window::id() const {
  return detail::onWidget(handle_, 0, [](QWidget* widget) { return WindowRecord::of(widget)->id; });
}

int32_t Window::parent() const {
  return detail::onWidget(handle_, int32_t{0}, [](QWidget* widget) {
    WindowRecord* above = WindowRecord::of(widget->parentWidget());
    // Only the direct parent widget is checked: a top-level window, or one whose Qt parent has no
    // record (such as a scroll area's inner widget), reports 0.
    return above != nullptr ? above->handle : 0;
  });
}

bool Window::hasChildWithId(int id) const {
  return detail::onWidget(handle_, false,
                          [&](QWidget* widget) { return WindowRecord::of(widget)->hasChildWithId(id); });
}

int Window::firstFreeChildId(int from) const {
  // A dead handle answers with `from` itself, the fallback.
  return detail::onWidget(handle_, from, [&](QWidget* widget) {
    return WindowRecord::of(widget)->firstFreeChildId(from);
  });
}

std::optional<WindowPoint> Window::clientToScreen(WindowPoint point) const {
  return detail::onWidget(handle_, std::optional<WindowPoint>(), [&](QWidget* widget) {
    QPoint at = widget->mapToGlobal(QPoint(point.x, point.y));
    return std::optional<WindowPoint>(WindowPoint{at.x(), at.y()});
  });
}

std::optional<WindowPoint> Window::screenToClient(WindowPoint point) const {
  return detail::onWidget(handle_, std::optional<WindowPoint>(), [&](QWidget* widget) {
    QPoint at = widget->mapFromGlobal(QPoint(point.x, point.y));
    return std::optional<WindowPoint>(WindowPoint{at.x(), at.y()});
  });
}

std::string Window::text() const {
  return detail::onWidget(handle_, std::string(), [](QWidget* widget) {
    return gbkText(detail::widgetText(widget));
  });
}

bool Window::setText(std::string_view gbk) {
  // The limit is in bytes of the given text, checked before any work on the GUI thread; a longer
  // text fails for every handle.
  if (static_cast<int64_t>(gbk.size()) > platform::limits::kControlTextBytes) return false;
  return detail::onWidget(handle_, false, [&](QWidget* widget) {
    detail::setWidgetText(widget, qtText(gbk));
    return true;
  });
}

bool Window::update() {
  return detail::onWidget(handle_, false, [](QWidget* widget) {
    widget->update();
    return true;
  });
}

bool Window::update(WindowRect part) {
  return detail::onWidget(handle_, false, [&](QWidget* widget) {
    widget->update(part.x, part.y, part.width, part.height);
    return true;
  });
}

std::optional<WindowRect> Window::clientRect() const {
  return detail::onWidget(handle_, std::optional<WindowRect>(), [](QWidget* widget) {
    return std::optional<WindowRect>(WindowRect{0, 0, widget->width(), widget->height()});
  });
}

bool Window::setTimer(int id, int ms) {
  return detail::onWidget(handle_, false, [&](QWidget* widget) {
    auto* window = qobject_cast<detail::EventWindow*>(widget);
    // Timers exist only on EventWindows; a control's handle gets false.
    if (window == nullptr) return false;
    window->setTimer(id, ms);
    return true;
  });
}

bool Window::killTimer(int id) {
  return detail::onWidget(handle_, false, [&](QWidget* widget) {
    auto* window = qobject_cast<detail::EventWindow*>(widget);
    return window != nullptr && window->killTimer(id);
  });
}

bool Window::captureMouse() {
  return detail::onWidget(handle_, false, [](QWidget* widget) {
    widget->grabMouse();
    return true;
  });
}

bool Window::releaseMouse() {
  return detail::onWidget(handle_, false, [](QWidget* widget) {
    // Fails unless this widget holds the mouse grab, so another window's capture can't be released
    // through this handle.
    if (QWidget::mouseGrabber() != widget) return false;
    widget->releaseMouse();
    return true;
  });
}

bool Window::hasMouseCapture() const {
  return detail::onWidget(handle_, false,
                          [](QWidget* widget) { return QWidget::mouseGrabber() == widget; });
}

bool Window::hasFocus() const {
  return detail::onWidget(handle_, false, [](QWidget* widget) { return widget->hasFocus(); });
}

bool Window::isActive() const {
  return detail::onWidget(handle_, false, [](QWidget* widget) { return widget->isActiveWindow(); });
}

bool Window::activate() {
  return detail::onWidget(handle_, false, [](QWidget* widget) {
    // Activates the top-level window holding the widget, so activating a control brings its whole
    // window forward.
    widget->window()->activateWindow();
    return true;
  });
}

bool Window::setToolTip(std::string_view gbkText, WindowRect area) {
  return detail::onWidget(handle_, false, [&](QWidget* widget) {
    auto* window = qobject_cast<detail::EventWindow*>(widget);
    if (window == nullptr) return false;
    window->setTip(qtText(gbkText), QRect(area.x, area.y, area.width, area.height));
    return true;
  });
}

bool Window::hideToolTip() {
  // Hides whatever tool tip the application shows; the handle only has to be alive.
  return detail::onWidget(handle_, false, [](QWidget*) {
    QToolTip::hideText();
    return true;
  });
}

bool postWindowMessage(int32_t window, uint32_t message, uint64_t wParam,
                       int64_t lParam) noexcept {
  // Handle 0 is refused at once; any other handle is resolved only when the message is delivered
  // on the GUI thread, and the result only tells whether the post was made.
  if (window == 0) return false;
  return postToGuiThread([=]() { detail::deliverMessage(window, message, wParam, lParam); });
}

int32_t focusedWindow() {
  int32_t handle = 0;
  runOnGuiThread([&]() {
    // The focus widget can be an inner part of a control (a combo box's line edit) that has no
    // record; owning walks up to the control, whose handle is returned.
    WindowRecord* record = WindowRecord::owning(QApplication::focusWidget());
    if (record != nullptr) handle = record->handle;
  });
  return handle;
}

}  // namespace gui

namespace gui {

// Resolves directly without a hop to the GUI thread, so it carries widgetOf's GUI-thread-only
// rule.
QWidget* qtWidget(int32_t window) { return detail::WindowRecord::widgetOf(window); }

int32_t windowHandleOf(const QWidget* widget) {
  detail::WindowRecord* record = detail::WindowRecord::owning(widget);
  return record != nullptr ? record->handle : 0;
}

}  // namespace gui
