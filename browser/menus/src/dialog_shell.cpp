#include "dialog_shell.h"

#include "gui/qt_window.h"

namespace browser::menus {

DialogShell::DialogShell(QWidget* owner, QRect rect, const std::string& gbkTitle,
                         const QFont& font)
    : modal_(owner != nullptr ? gui::windowHandleOf(owner) : 0,
             {rect.x(), rect.y(), rect.width(), rect.height()}, gbkTitle) {
  widget_ = qobject_cast<QDialog*>(gui::qtWidget(modal_.handle()));
  if (widget_ == nullptr) return;
  // A main window the window layer did not make still owns the dialog.
  if (owner != nullptr && widget_->parentWidget() == nullptr) {
    widget_->setParent(owner, widget_->windowFlags());
    widget_->setGeometry(rect);
  }
  widget_->setFont(font);
}

}  // namespace browser::menus
