// The QDialog behind ModalDialog: closing it answers IDCANCEL, and its owner's
// WindowEvents hear its messages and size.
#pragma once
#include <QDialog>
#include <QResizeEvent>

#include "gui/modal_dialog.h"
#include "gui/window.h"

namespace gui::detail {

class DialogWidget final : public QDialog {
  Q_OBJECT
public:
  DialogWidget(QWidget* owner, WindowEvents* events) : QDialog(owner), events_(events) {}

  Q_INVOKABLE void onWindowMessage(uint message, qulonglong wParam, qlonglong lParam) {
    if (events_ != nullptr) events_->onMessage(message, wParam, lParam);
  }

  void reject() override { done(ModalDialog::kCancelled); }

protected:
  void resizeEvent(QResizeEvent* event) override {
    QDialog::resizeEvent(event);
    if (events_ != nullptr) events_->onSize(width(), height());
  }

private:
  WindowEvents* events_;
};

}  // namespace gui::detail
