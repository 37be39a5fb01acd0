// The user-selection dialog.
#include "browser/menus/user_dialog.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include "dialog_shell.h"
#include "gui/message_box.h"
#include "gui/qt_interop.h"
#include "browser/menus/dialog_units.h"

namespace browser::menus {
namespace {

constexpr char kFace[] = "MS Shell Dlg";
constexpr int kPoints = 8;
// 请选择要切换的用户:
constexpr char kCaption[] =
    "\xc7\xeb\xd1\xa1\xd4\xf1\xd2\xaa\xc7\xd0\xbb\xbb\xb5\xc4\xd3\xc3\xbb\xa7:";
constexpr char kOk[] = "\xc8\xb7\xb6\xa8";      // 确定
constexpr char kCancel[] = "\xc8\xa1\xcf\xfb";  // 取消

// Centred on the owner (or the screen), as a dialog without a placement of its own shows.
QRect centred(QWidget* owner, QSize size) {
  // Splits the spare room in integer halves: an 800-pixel area and a 300-pixel dialog give an x
  // offset of 250. A dialog larger than the area gets a negative offset.
  QRect area;
  if (owner != nullptr) area = owner->frameGeometry();
  else if (QScreen* screen = QGuiApplication::primaryScreen()) area = screen->availableGeometry();
  return QRect(area.x() + (area.width() - size.width()) / 2,
               area.y() + (area.height() - size.height()) / 2, size.width(), size.height());
}

}  // namespace

std::optional<std::string> chooseUser(QWidget* owner, const std::vector<std::string>& users,
                                      const std::string& current) {
  // Sizes are given in dialog units and converted through the font's base, so the layout scales
  // with the font.
  const QFont font = dialogFont(kFace, kPoints);
  const DialogBase base = dialogBaseOf(font);
  const QSize size(dluToPixelsX(base, 231), dluToPixelsY(base, 122));
  DialogShell shell(owner, centred(owner, size), kCaption, font);
  QDialog* dialog = shell.widget();
  if (dialog == nullptr) return std::nullopt;

  auto* list = new QListWidget(dialog);
  list->setObjectName("list6000");
  list->setGeometry(dluRect(base, 1, 1, 173, 119));
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  for (const std::string& name : users) list->addItem(gui::qtText(name));
  // Only the first byte-for-byte match with current starts selected. With no match, nothing is
  // selected.
  for (std::size_t i = 0; i < users.size(); ++i)
    if (users[i] == current) {
      list->setCurrentRow(static_cast<int>(i));
      break;
    }
  auto* ok = new QPushButton(gui::qtText(kOk), dialog);
  ok->setObjectName("button1");
  ok->setGeometry(dluRect(base, 174, 7, 50, 14));
  ok->setDefault(true);
  auto* cancel = new QPushButton(gui::qtText(kCancel), dialog);
  cancel->setObjectName("button2");
  cancel->setGeometry(dluRect(base, 174, 24, 50, 14));

  std::string chosen;
  // Reads the selection, not the current row. OK with nothing selected therefore still ends with
  // IDOK and answers an empty string rather than no value.
  auto accept = [&] {
    QList<QListWidgetItem*> selected = list->selectedItems();
    const int row = selected.isEmpty() ? -1 : list->row(selected.front());
    chosen = row >= 0 ? users[static_cast<std::size_t>(row)] : std::string();
    shell.end(gui::IDOK);
  };
  QObject::connect(ok, &QPushButton::clicked, dialog, accept);
  QObject::connect(cancel, &QPushButton::clicked, dialog, [&] { shell.end(gui::IDCANCEL); });
  // A double-click acts only on a selected item, through the same accept path as OK.
  QObject::connect(list, &QListWidget::itemDoubleClicked, dialog, [&](QListWidgetItem* item) {
    if (item != nullptr && item->isSelected()) accept();
  });
  list->setFocus();
  // Cancel, or any other result, answers no value; chosen is set only inside accept.
  if (shell.run() != gui::IDOK) return std::nullopt;
  return chosen;
}

}  // namespace browser::menus
