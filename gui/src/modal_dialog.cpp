/*
 * Builds a modal dialog on the GUI thread, records it with WindowRecord to get its handle, and
 * lets the owner's WindowEvents hear its messages and sizes. run shows it modally, or lets the
 * current Chooser answer, and returns its code. end closes it with a code. The destructor deletes
 * the widget. The widget is held through a QPointer, so later calls find null once its owner's
 * destruction has taken it.
 */
#include "gui/modal_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

#include "gui/chooser.h"
#include "gui/gui_thread.h"
#include "modal_dialog_widget.h"
#include "window_record.h"
#include "gui/qt_interop.h"
#include "window_text.h"
#include "platform/gui_demand.h"
#include "platform/script_lock.h"

namespace gui {

// handle stays 0 and widget null when no dialog could be made.
struct ModalDialog::Impl {
  QPointer<detail::DialogWidget> widget;
  int32_t handle = 0;
};

ModalDialog::ModalDialog(int32_t owner, WindowRect rect, std::string_view gbkTitle,
                         WindowEvents* events)
    : impl_(std::make_unique<Impl>()) {
  platform::needGuiApplication();  // a host that makes it on demand makes it now
  // Without a QApplication nothing is built: handle() answers 0 and run() answers kCancelled.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  runOnGuiThread([&]() {
    QWidget* ownerWidget = owner != 0 ? detail::WindowRecord::widgetOf(owner) : nullptr;
    auto* widget = new detail::DialogWidget(ownerWidget, events);
    widget->setWindowTitle(qtText(gbkTitle));
    widget->setGeometry(rect.x, rect.y, rect.width, rect.height);
    impl_->handle = detail::WindowRecord::attach(widget, 0, 0, 0, std::nullopt);
    // A refused record leaves no widget behind, so every later call finds null and does nothing.
    if (impl_->handle == 0) {
      delete widget;
      return;
    }
    detail::WindowRecord::of(widget)->events = events;
    detail::WindowRecord::of(widget)->text = widget->windowTitle();
    impl_->widget = widget;
  });
}

ModalDialog::~ModalDialog() {
  runOnGuiThread([&]() { delete impl_->widget.data(); });
}

int32_t ModalDialog::handle() const { return impl_->handle; }

int ModalDialog::run() {
  int code = kCancelled;
  runOnGuiThread([&]() {
    detail::DialogWidget* widget = impl_->widget;
    if (widget == nullptr) return;
    // Other threads' scripts go on while the dialog is up.
    platform::ScriptLock::ModalLoop loop;
    // A Chooser answers instead of a user: the dialog is only shown, not exec'd.
    if (std::shared_ptr<Chooser> chooser = currentChooser()) {
      widget->show();
      code = chooser->chooseDialog(impl_->handle);
      // The chooser's work may have destroyed the dialog, so the QPointer is checked again before
      // hiding.
      if (!impl_->widget.isNull()) impl_->widget->hide();
      return;
    }
    // exec returns the code given to done(); closing the window goes through reject and yields
    // kCancelled.
    code = widget->exec();
  });
  return code;
}

void ModalDialog::end(int code) {
  runOnGuiThread([&]() {
    // Ends a running exec with this code; once the widget is gone nothing happens.
    if (!impl_->widget.isNull()) impl_->widget->done(code);
  });
}

}  // namespace gui
