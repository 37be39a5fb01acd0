// The widget behind Window::create: it hands its size changes, mouse input and messages to
// its owner's WindowEvents.
#pragma once
#include <QPointer>
#include <QWidget>

#include "gui/window.h"

namespace gui::detail {

class EventWindow final : public QWidget {
  Q_OBJECT
public:
  EventWindow(QWidget* parent, WindowEvents* events);
  WindowEvents* events() const { return events_; }

  // The message delivery every window handle understands (postWindowMessage).
  Q_INVOKABLE void onWindowMessage(uint message, qulonglong wParam, qlonglong lParam);

protected:
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  void mouse(MouseAction action, QMouseEvent* event);
  WindowEvents* events_;
};

// Asks the windows above a control, innermost first, whether they take Return or Enter
// before the control sees it (installed on each control's key-receiving widgets).
class EnterKeyFilter final : public QObject {
  Q_OBJECT
public:
  static EnterKeyFilter* instance();
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  const QEvent* offered_ = nullptr;
  QPointer<QWidget> offeredOn_;
};

}  // namespace gui::detail
