// Answering a dialog, message box or menu in a test as a user would, once it is up: the work
// runs when the next window of type T is shown (its Show event), on the next turn of the
// event loop that window runs (so exec() has started and done() ends it). No polling of the
// modal stack: a poll on a loaded machine may find the window before or after things the test
// did not mean to race (focus arriving, a second showing of the same dialog), and a chain of
// polls can end up answering nothing, leaving the dialog open for good.
//
// One window, once: a dialog shown again (asked again after a refusal) needs a whenShown of
// its own, armed before it shows. The work gets the window; it may arm the next whenShown.
#pragma once
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>

namespace gui::testing {

namespace detail {

template <typename T>
class ShowWatch final : public QObject {
public:
  // Owned by the application until it fires (a watch that never fires goes with it).
  explicit ShowWatch(std::function<void(T&)> work)
      : QObject(QApplication::instance()), work_(std::move(work)) {
    QApplication::instance()->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || fired_) return false;
    T* shown = qobject_cast<T*>(watched);
    if (shown == nullptr || !shown->isWindow()) return false;
    fired_ = true;
    QApplication::instance()->removeEventFilter(this);
    QPointer<T> window(shown);
    QTimer::singleShot(0, shown, [window, work = std::move(work_)] {
      if (window) work(*window);
    });
    deleteLater();
    return false;
  }

private:
  std::function<void(T&)> work_;
  bool fired_ = false;
};

}  // namespace detail

// Runs work on the next window of type T to be shown (see above).
template <typename T>
void whenShown(std::function<void(T&)> work) {
  new detail::ShowWatch<T>(std::move(work));
}

}  // namespace gui::testing
