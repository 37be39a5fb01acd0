/*
 * Hands Qt input on a page widget to its owner's WindowEvents, and offers Return and Enter on a
 * control to the pages above it before the control sees them. EventWindow drops every event when
 * it has no events object. EnterKeyFilter, one per application, finds the control's record, asks
 * each enclosing EventWindow innermost first, and swallows the key at the first page that takes
 * it.
 */
#include "event_window.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

#include "window_record.h"

namespace gui::detail {

EventWindow::EventWindow(QWidget* parent, WindowEvents* events)
    : QWidget(parent), events_(events) {
  // Without tracking, Qt sends moves only while a button is held; with it, pages also get hover
  // moves.
  setMouseTracking(true);
}

void EventWindow::onWindowMessage(uint message, qulonglong wParam, qlonglong lParam) {
  if (events_ != nullptr) events_->onMessage(message, wParam, lParam);
}

void EventWindow::resizeEvent(QResizeEvent*) {
  if (events_ != nullptr) events_->onSize(width(), height());
}

void EventWindow::mouse(MouseAction action, QMouseEvent* event) {
  if (events_ == nullptr) return;
  QPoint at = event->position().toPoint();
  int buttons = 0;
  // On release buttons() no longer holds the released button, so button() is added in: releasing
  // the left button still reports LeftButton.
  Qt::MouseButtons held = event->buttons() | event->button();
  if (held & Qt::LeftButton) buttons |= LeftButton;
  if (held & Qt::RightButton) buttons |= RightButton;
  if (held & Qt::MiddleButton) buttons |= MiddleButton;
  events_->onMouse(action, buttons, WindowPoint{at.x(), at.y()});
}

void EventWindow::mousePressEvent(QMouseEvent* event) { mouse(MouseAction::Press, event); }
void EventWindow::mouseReleaseEvent(QMouseEvent* event) { mouse(MouseAction::Release, event); }
void EventWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  mouse(MouseAction::DoubleClick, event);
}
void EventWindow::mouseMoveEvent(QMouseEvent* event) { mouse(MouseAction::Move, event); }

void EventWindow::enterEvent(QEnterEvent* event) {
  if (events_ == nullptr) return;
  QPoint at = event->position().toPoint();
  events_->onMouse(MouseAction::Enter, 0, WindowPoint{at.x(), at.y()});
}

void EventWindow::leaveEvent(QEvent*) {
  // A leave event carries no position, so the point is default-built.
  if (events_ != nullptr) events_->onMouse(MouseAction::Leave, 0, WindowPoint{});
}

EnterKeyFilter* EnterKeyFilter::instance() {
  // One per application; parented to it so it goes with it.
  static QPointer<EnterKeyFilter> filter;
  // If the application has deleted the filter, the QPointer reads null and a new filter is made.
  if (filter.isNull()) {
    filter = new EnterKeyFilter;
    filter->setParent(QCoreApplication::instance());
  }
  return filter;
}

bool EnterKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
  // A key a control's part passes up to the control (a combo box's field) is the same
  // event: the pages are asked once. The memory lasts until the event loop runs again.
  auto* widget = static_cast<QWidget*>(watched);
  // The event pointer is only compared, never read: the same event reaching an ancestor of the
  // widget it was first offered on returns false without asking the pages again.
  if (key == offered_ && !offeredOn_.isNull() && widget->isAncestorOf(offeredOn_)) return false;
  offered_ = key;
  offeredOn_ = widget;
  QMetaObject::invokeMethod(
      this, [this]() { offered_ = nullptr; }, Qt::QueuedConnection);
  WindowRecord* control = WindowRecord::owning(static_cast<QWidget*>(watched));
  if (control == nullptr) return false;
  int32_t focused = control->handle;
  QPointer<QObject> target = watched;
  QList<QPointer<EventWindow>> pages;  // collected first: a page's answer may change the tree
  for (QWidget* above = control->widget()->parentWidget(); above != nullptr;
       above = above->parentWidget())
    if (auto* page = qobject_cast<EventWindow*>(above)) pages.append(page);
  for (const QPointer<EventWindow>& page : pages) {
    if (page.isNull() || page->events() == nullptr) continue;
    // A page that takes the key ends the walk, and returning true keeps the key from the control.
    if (page->events()->onEnterKey(focused)) return true;
    if (target.isNull()) return true;  // the control went away while a page answered
  }
  // No page took it, so Qt delivers it to the control as usual.
  return false;
}

}  // namespace gui::detail
