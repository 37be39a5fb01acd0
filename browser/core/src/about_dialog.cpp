// The about box.
#include "browser/core/about_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "browser/core/gbk_texts.h"
#include "gui/qt_interop.h"

namespace browser {

// The label and list are created as children of the dialog, so Qt deletes them with it; the OK
// button's accepted signal closes the box through QDialog::accept.
AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent), firstLine_(new QLabel(this)), list_(new QListWidget(this)) {
  setWindowTitle(gui::qtText(texts::kAboutCaption));
  firstLine_->setText(gui::qtText(texts::kAboutFirstLine));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(firstLine_);
  layout->addWidget(list_);
  layout->addWidget(buttons);
}

void AboutDialog::showEvent(QShowEvent* event) {
  // Filled as the box opens, every time it opens.
  list_->clear();
  list_->addItems({QStringLiteral("test1"), QStringLiteral("test2")});
  QDialog::showEvent(event);
}

void showAboutBox(QWidget* parent) {
  // The box lives on the stack and exec runs a modal event loop until it closes, so this returns
  // only after the user dismisses it.
  AboutDialog box(parent);
  box.exec();
}

}  // namespace browser
