// The lock keys' states and the panes that show them.
#include "gui/lock_keys.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include "gui/qt_lock_panes.h"
#include "lock_keys_x11.h"

namespace gui {

LockKeys lockKeyStates() {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (app == nullptr) return {};
  auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr) return {};  // offscreen, Wayland: the platform gives no answer
  const x11::Indicators read = x11::readLockIndicators(x11->display());
  return {read.caps, read.num, read.scroll};
}

std::string lockPaneText(LockKey key, const LockKeys& states) {
  switch (key) {
    case LockKey::Caps: return states.caps.value_or(false) ? "CAP" : "";
    case LockKey::Num: return states.num.value_or(false) ? "NUM" : "";
    case LockKey::Scroll: return states.scroll.value_or(false) ? "SCRL" : "";
  }
  return {};
}

namespace {

// Lives as a child of the first pane: polls, and listens to the application's keys.
class LockPaneFollower final : public QObject {
 public:
  LockPaneFollower(QLabel* caps, QLabel* num, QLabel* scroll)
      : QObject(caps), panes_{caps, num, scroll} {
    connect(&timer_, &QTimer::timeout, this, [this] { refresh(); });
    timer_.start(250);
    QCoreApplication::instance()->installEventFilter(this);
    refresh();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A key goes to several objects on its way; one refresh after the event loop is enough.
    if ((event->type() == QEvent::KeyRelease || event->type() == QEvent::KeyPress) && !queued_) {
      queued_ = true;
      QTimer::singleShot(0, this, [this] { queued_ = false, refresh(); });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void refresh() {
    const LockKeys states = lockKeyStates();
    const LockKey keys[3] = {LockKey::Caps, LockKey::Num, LockKey::Scroll};
    for (int i = 0; i < 3; ++i) {
      if (panes_[i].isNull()) continue;
      const QString text = QString::fromLatin1(lockPaneText(keys[i], states).c_str());
      if (panes_[i]->text() != text) panes_[i]->setText(text);
    }
  }

  QPointer<QLabel> panes_[3];
  QTimer timer_;
  bool queued_ = false;
};

}  // namespace

void followLockKeys(QLabel* caps, QLabel* num, QLabel* scroll) {
  if (caps == nullptr || QCoreApplication::instance() == nullptr) return;
  new LockPaneFollower(caps, num, scroll);
}

}  // namespace gui
