// The modal window both browser dialogs are built in: a gui::ModalDialog (so that the
// chooser can answer it in tests) owned by the main window, with the Qt dialog behind it
// for the dialog's own widgets.
#pragma once
#include <QDialog>
#include <QFont>
#include <QWidget>
#include <memory>
#include <string>

#include "gui/modal_dialog.h"

namespace browser::menus {

class DialogShell {
public:
  // `rect` in screen coordinates; `gbkTitle` the caption.
  DialogShell(QWidget* owner, QRect rect, const std::string& gbkTitle, const QFont& font);
  // Null without a GUI application.
  QDialog* widget() const { return widget_; }
  int run() { return modal_.run(); }
  void end(int code) { modal_.end(code); }

private:
  gui::ModalDialog modal_;
  QDialog* widget_ = nullptr;
};

}  // namespace browser::menus
