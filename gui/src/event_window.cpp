#include "event_window.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QWheelEvent>
#include <QPointer>

#include "gui/window_styles.h"
#include "virtual_keys.h"
#include "window_record.h"

namespace gui::detail {

namespace {

int keyStateOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  int state = 0;
  if (buttons & Qt::LeftButton) state |= win::MK_LBUTTON;
  if (buttons & Qt::RightButton) state |= win::MK_RBUTTON;
  if (buttons & Qt::MiddleButton) state |= win::MK_MBUTTON;
  if (buttons & Qt::XButton1) state |= win::MK_XBUTTON1;
  if (buttons & Qt::XButton2) state |= win::MK_XBUTTON2;
  if (modifiers & Qt::ShiftModifier) state |= win::MK_SHIFT;
  if (modifiers & Qt::ControlModifier) state |= win::MK_CONTROL;
  return state;
}

}  // namespace

EventWindow::EventWindow(QWidget* parent, WindowEvents* events)
    : QWidget(parent), events_(events) {
  setMouseTracking(true);
  // A page window takes the keyboard focus when clicked or told to, not by Tab.
  setFocusPolicy(Qt::ClickFocus);
}

void EventWindow::setTimer(int id, int ms) {
  QTimer*& timer = timers_[id];
  if (timer == nullptr) {
    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this, id]() {
      if (events_ != nullptr) events_->onTimer(id);
    });
  }
  timer->start(qMax(ms, 0));
}

bool EventWindow::killTimer(int id) {
  auto found = timers_.find(id);
  if (found == timers_.end()) return false;
  delete found->second;
  timers_.erase(found);
  return true;
}

void EventWindow::setTip(const QString& text, const QRect& area) {
  tip_ = text;
  tipArea_ = area;
  if (tip_.isEmpty()) QToolTip::hideText();
}

bool EventWindow::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    if (!tip_.isEmpty() && tipArea_.contains(help->pos()))
      QToolTip::showText(help->globalPos(), tip_, this, tipArea_);
    else
      QToolTip::hideText();
    return true;
  }
  return QWidget::event(event);
}

void EventWindow::key(KeyAction action, QKeyEvent* event) {
  int virtualKey = virtualKeyOf(event);
  // A window hears only its own keys: not those a focused child control passes up, and
  // not the system keys (Alt combinations, F10) that go to the menu.
  if (!hasFocus() || isSystemKey(event, virtualKey)) virtualKey = 0;
  if (events_ != nullptr && virtualKey != 0)
    events_->onKey(action, virtualKey, qMax(1, event->count()), keyFlagsOf(event, virtualKey));
  event->accept();  // a window's keys are its own: they do not travel to its parent
}

void EventWindow::keyPressEvent(QKeyEvent* event) { key(KeyAction::Down, event); }
void EventWindow::keyReleaseEvent(QKeyEvent* event) { key(KeyAction::Up, event); }

void EventWindow::wheelEvent(QWheelEvent* event) {
  if (events_ != nullptr) {
    QPoint at = event->position().toPoint();
    events_->onWheel(event->angleDelta().y(), keyStateOf(event->buttons(), event->modifiers()),
                     WindowPoint{at.x(), at.y()});
  }
  event->accept();
}

void EventWindow::focusInEvent(QFocusEvent*) {
  if (events_ != nullptr) events_->onFocus(true);
}

void EventWindow::focusOutEvent(QFocusEvent*) {
  if (events_ != nullptr) events_->onFocus(false);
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
  events_->onMouse(action, keyStateOf(event->button(), Qt::NoModifier),
                   keyStateOf(event->buttons(), event->modifiers()), WindowPoint{at.x(), at.y()});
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
  events_->onMouse(MouseAction::Enter, 0, 0, WindowPoint{at.x(), at.y()});
}

void EventWindow::leaveEvent(QEvent*) {
  if (events_ != nullptr) events_->onMouse(MouseAction::Leave, 0, 0, WindowPoint{});
}

EnterKeyFilter* EnterKeyFilter::instance() {
  // One per application; parented to it so it goes with it.
  static QPointer<EnterKeyFilter> filter;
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
  // event: the pages are asked once. The memory lasts until the event loop runs again. Qt
  // passes an event up only, never to the same widget twice: a press reaching the widget
  // that was offered the remembered one is a new press that happens to sit at the same
  // address (two presses sent before the event loop runs).
  auto* widget = static_cast<QWidget*>(watched);
  if (key == offered_ && !offeredOn_.isNull() && widget != offeredOn_.data() &&
      widget->isAncestorOf(offeredOn_))
    return false;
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
    if (page->events()->onEnterKey(focused)) return true;
    if (target.isNull()) return true;  // the control went away while a page answered
  }
  return false;
}

}  // namespace gui::detail
