// The widget behind Window::create: it hands its size changes, mouse input and messages to
// its owner's WindowEvents.
#pragma once
#include <QTimer>
#include <QPointer>
#include <QRect>
#include <QString>
#include <map>
#include <QWidget>

#include "gui/window.h"

namespace gui::detail {

class EventWindow final : public QWidget {
  Q_OBJECT
public:
  EventWindow(QWidget* parent, WindowEvents* events);
  WindowEvents* events() const { return events_; }
  // From now on no event reaches the owner (a window whose deletion waits for its paint).
  void forgetEvents() { events_ = nullptr; }

  // The message delivery every window handle understands (postWindowMessage).
  Q_INVOKABLE void onWindowMessage(uint message, qulonglong wParam, qlonglong lParam);

  void setTimer(int id, int ms);
  bool killTimer(int id);
  void setTip(const QString& text, const QRect& area);

protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  void mouse(MouseAction action, QMouseEvent* event);
  void key(KeyAction action, QKeyEvent* event);
  WindowEvents* events_;
  std::map<int, QTimer*> timers_;
  QString tip_;
  QRect tipArea_;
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
