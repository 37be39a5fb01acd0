// The search dialog: its layout, key routing and the search on every change of the text.
#include "browser/menus/search_dialog.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>

#include "dialog_shell.h"
#include "gui/gbk_input.h"
#include "gui/qt_interop.h"
#include "gui/message_box.h"
#include "browser/menus/dialog_units.h"
#include "objmodel/proxies.h"
#include "objmodel/stubs.h"

namespace browser::menus {
namespace {

constexpr char kFace[] = "\xcb\xce\xcc\xe5";  // 宋体
constexpr int kPoints = 10;
constexpr int kMatchKeyWidth = 10;  // bytes the match key is padded to

bool isListKey(int key) {
  switch (key) {
    case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_End: case Qt::Key_Home:
    case Qt::Key_Up: case Qt::Key_Down:
      return true;
    default:
      return false;
  }
}

// The dialog's rectangle: its template size less one pixel each way, in the bottom-right
// corner of the main window one pixel in from its right and bottom edges.
QRect placement(QWidget* main, const DialogBase& base) {
  const QSize size(dluToPixelsX(base, 169) - 1, dluToPixelsY(base, 138) - 1);
  QRect area;
  if (main != nullptr) area = main->frameGeometry();
  else if (QScreen* screen = QGuiApplication::primaryScreen()) area = screen->availableGeometry();
  const int right = area.x() + area.width() - 1, bottom = area.y() + area.height() - 1;
  return QRect(right - size.width(), bottom - size.height(), size.width(), size.height());
}

// The edit box: the text is never selected when it takes the focus, whatever the reason
// (a dialog that shows gives its first control the focus as if by Tab, which selects all).
class SearchEdit final : public QLineEdit {
public:
  using QLineEdit::QLineEdit;

protected:
  void focusInEvent(QFocusEvent* event) override {
    QLineEdit::focusInEvent(event);
    deselect();
    end(false);
  }
};

// The dialog's font: 宋体 10 points. 宋体 gives every ASCII character half the width of a
// Chinese one, which lines the padded match keys up in columns; the monospaced cut of the
// installed CJK face keeps that.
QFont searchFont() {
  QFont font = dialogFont(kFace, kPoints);
  font.setFamilies({QStringLiteral("WenQuanYi Micro Hei Mono"), font.family()});
  return font;
}

class SearchDialog final : public QObject {
public:
  SearchDialog(MenuHost& host, const std::string& text)
      : host_(host), font_(searchFont()), base_(dialogBaseOf(font_)),
        shell_(host.mainWindow(), placement(host.mainWindow(), base_), "Search", font_) {
    QDialog* dialog = shell_.widget();
    if (dialog == nullptr) return;
    edit_ = new SearchEdit(dialog);
    edit_->setObjectName("edit1000");
    gui::keepGbk(edit_);  // the typed text is matched and opened as GBK
    edit_->setGeometry(dluRect(base_, 0, 0, 169, 17));
    list_ = new QListWidget(dialog);
    list_->setObjectName("list6000");
    list_->setGeometry(dluRect(base_, 0, 19, 168, 117));
    list_->setFocusPolicy(Qt::NoFocus);  // the caret stays in the edit box
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (QObject* watched : {static_cast<QObject*>(dialog), static_cast<QObject*>(edit_),
                             static_cast<QObject*>(list_)})
      watched->installEventFilter(this);
    QObject::connect(list_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    edit_->setText(gui::qtText(text));
    QObject::connect(edit_, &QLineEdit::textChanged, this, [this] { search(); });
    search();
    edit_->deselect();
    edit_->end(false);
    edit_->setFocus();
  }

  // The dialog's code; on OK, chosenRow() is the row to open.
  int run() { return shell_.widget() != nullptr ? shell_.run() : gui::IDCANCEL; }
  int chosenRow() const { return chosen_; }
  YUB_X& results() { return results_; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::KeyPress &&
        (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      accept();
      return true;
    }
    if (event->type() == QEvent::KeyPress && key->key() == Qt::Key_Escape) {
      shell_.end(gui::IDCANCEL);
      return true;
    }
    // Keys a control left unhandled rise to the dialog: they stay there.
    QWidget* target = isListKey(key->key()) ? static_cast<QWidget*>(list_) : edit_;
    if (watched == target || watched == shell_.widget()) return false;
    QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                   static_cast<ushort>(key->count()));
    QCoreApplication::sendEvent(target, &copy);
    return true;
  }

private:
  void accept() {
    chosen_ = list_->currentRow();
    if (chosen_ < 0) chosen_ = 0;
    shell_.end(gui::IDOK);
  }

  // The rows whose keys begin with the text, or one made-up row standing for the text.
  void search() {
    const std::string text = gui::gbkText(edit_->text());
    list_->clear();
    host_.frameModel().matchCmds(text, results_);
    Wrapper_YUB_IContainer rows(results_);
    if (rows.getSize() == 0) {
      objmodel::sendUtil_assureObject(&results_);
      YUB_X row;
      objmodel::sendUtil_newObject(&row);
      Wrapper_YUB_IContainer made(row);
      YUB_X matchKey("matchKey"), cmd("cmd"), note("note"), typed(text), empty("");
      made.set(&matchKey, &typed);
      made.set(&cmd, &typed);
      made.set(&note, &empty);
      Wrapper_YUB_IContainer(results_).add(&row);
    }
    const int32_t size = Wrapper_YUB_IContainer(results_).getSize();
    for (int32_t i = 0; i < size; ++i) {
      YUB_X at(i), row;
      Wrapper_YUB_IContainer(results_).get(&at, &row);
      std::string key, note;
      Wrapper_YUB_IContainer(row).getString("matchKey", key);
      Wrapper_YUB_IContainer(row).getString("note", note);
      list_->addItem(gui::qtText(searchLine(key, note)));
    }
    list_->doItemsLayout();  // keys typed before the next paint move over the new rows
  }

  MenuHost& host_;
  YUB_X results_;  // outlives the widgets, whose last signals may still search
  QFont font_;
  DialogBase base_;
  DialogShell shell_;
  SearchEdit* edit_ = nullptr;
  QListWidget* list_ = nullptr;
  int chosen_ = -1;
};

}  // namespace

std::string searchLine(const std::string& matchKey, const std::string& note) {
  std::string line = matchKey;
  if (line.size() < kMatchKeyWidth) line.append(kMatchKeyWidth - line.size(), ' ');
  return line + " " + note;
}

void openSearch(MenuHost& host, char typed) {
  SearchDialog dialog(host, typed == ' ' ? std::string() : std::string(1, typed));
  if (dialog.run() != gui::IDOK) return;
  Wrapper_YUB_IContainer rows(dialog.results());
  const int32_t chosen = dialog.chosenRow();
  if (chosen < 0 || chosen >= rows.getSize()) return;
  YUB_X at(chosen), row;
  if (rows.get(&at, &row) == 1) host.openCmd(row);
}

}  // namespace browser::menus
