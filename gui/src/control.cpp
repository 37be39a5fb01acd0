// The control facade: creation from a kind and style words, and the kind-specific calls.
// Every call resolves the handle on the GUI thread; a dead handle or a call that does not
// fit the kind fails softly.
#include "gui/control.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "control_factory.h"
#include "control_frame.h"
#include "gui/gbk_input.h"
#include "gui/gui_thread.h"
#include "gui/window_styles.h"
#include "window_ops.h"
#include "window_record.h"
#include "gui/qt_interop.h"
#include "window_text.h"
#include "platform/gui_demand.h"
#include "platform/limits.h"

namespace gui {

using detail::onWidget;
using detail::QuietScope;
using detail::WindowRecord;

namespace {

// A combo box reads its sort flag from CBS_SORT; every other kind, tab bars included, reads
// LBS_SORT from the same style word.
bool sortedList(QWidget* widget) {
  WindowRecord* record = WindowRecord::of(widget);
  if (record->kind == ControlKind::ComboBox) return record->style & win::CBS_SORT;
  return record->style & win::LBS_SORT;
}

// The text of a list's, combo box's or tab bar's item; empty for other widgets.
QString itemTextOf(QWidget* widget, int index) {
  // The caller keeps index in range: a list's item() gives null past the end, and itemText checks
  // the range first for that reason.
  if (auto* list = qobject_cast<QListWidget*>(widget)) return list->item(index)->text();
  if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->itemText(index);
  if (auto* tabs = qobject_cast<QTabBar*>(widget)) return tabs->tabText(index);
  return {};
}

// Zero for trees and every other widget, so sortedPosition and addItem treat them as empty.
int itemCountOf(QWidget* widget) {
  if (auto* list = qobject_cast<QListWidget*>(widget)) return list->count();
  if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->count();
  if (auto* tabs = qobject_cast<QTabBar*>(widget)) return tabs->count();
  return 0;
}

// Where a sorted list puts `text`: after every item that compares equal or less, without
// regard to case. The items are in that order (every one came through addItem), so the
// place is found by halving: filling a list of many items costs no pass over it per item.
int sortedPosition(QWidget* widget, const QString& text) {
  // For items "a", "B", "c" and text "b": middle 1 compares "B" equal, so low becomes 2; middle 2
  // finds "c" greater, so high becomes 2; the result is 2, just after "B".
  int low = 0, high = itemCountOf(widget);
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (QString::compare(itemTextOf(widget, middle), text, Qt::CaseInsensitive) <= 0)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

// Compares as int64_t so a size too large for the signed limit's type still compares correctly;
// longer text is refused, not cut.
bool fitsControl(std::string_view gbk) {
  return static_cast<int64_t>(gbk.size()) <= platform::limits::kControlTextBytes;
}

// Walks every item of the tree in the iterator's order until one's column-0 UserRole data equals
// the number addTreeItem gave it; null when none does.
QTreeWidgetItem* treeItem(QTreeWidget* tree, int item) {
  for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it)
    if ((*it)->data(0, Qt::UserRole).toInt() == item) return *it;
  return nullptr;
}

}  // namespace

// Gives an empty Control (handle 0) when no QApplication exists, the parent handle names no
// widget, the kind has no maker, or the record cannot be attached.
Control Control::create(ControlKind kind, uint32_t style, uint32_t exStyle, int id,
                        int32_t parent, WindowRect rect, std::string_view gbkText) {
  platform::needGuiApplication();  // a host that makes it on demand makes it now
  // The demand call above may still leave no widget application, for instance under a plain core
  // application.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return Control();
  int32_t handle = 0;
  runOnGuiThread([&]() {
    QWidget* parentWidget = WindowRecord::widgetOf(parent);
    if (parentWidget == nullptr) return;
    QWidget* widget = detail::makeControlWidget(kind, style, exStyle, parentWidget);
    if (widget == nullptr) return;
    // WS_CHILD is always added to the recorded style; on a zero handle the new widget is deleted
    // so no unrecorded child stays under the parent.
    handle = WindowRecord::attach(widget, id, style | win::WS_CHILD, exStyle, kind);
    if (handle == 0) {
      delete widget;
      return;
    }
    detail::applyFrame(widget, style, exStyle);
    // Text over the control limit is skipped and the control is made with its default text;
    // QuietScope keeps the setting from counting as a user change.
    if (fitsControl(gbkText)) {
      QuietScope quiet(widget);
      detail::setWidgetText(widget, qtText(gbkText));
    }
    // Placing, enabling and wiring come after the text, so the text set above reaches no
    // notification handler; showing comes last, once the widget is fully set up.
    detail::placeWidget(widget, rect);
    detail::applyEnabled(widget, (style & win::WS_DISABLED) == 0);
    detail::wireControl(kind, style, widget, handle);
    widget->setVisible(style & win::WS_VISIBLE);
  });
  return Control(handle);
}

std::optional<ControlKind> Control::kind() const {
  return onWidget(handle_, std::optional<ControlKind>(),
                  [](QWidget* widget) { return WindowRecord::of(widget)->kind; });
}

// 2 for a partly checked box, 1 for checked, 0 otherwise; any non-button and any dead handle give
// 0.
int Control::check() const {
  return onWidget(handle_, 0, [](QWidget* widget) {
    if (auto* box = qobject_cast<QCheckBox*>(widget))
      return box->checkState() == Qt::PartiallyChecked ? 2 : box->isChecked() ? 1 : 0;
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->isChecked() ? 1 : 0;
    return 0;
  });
}

// State 2 gives the partial state only on a tristate box; a two-state box takes any nonzero state
// as checked.
bool Control::setCheck(int state) {
  return onWidget(handle_, false, [&](QWidget* widget) {
    if (auto* box = qobject_cast<QCheckBox*>(widget)) {
      box->setCheckState(state == 2 && box->isTristate() ? Qt::PartiallyChecked
                         : state != 0                    ? Qt::Checked
                                                         : Qt::Unchecked);
      return true;
    }
    // A plain push button is not checkable, so it reports failure rather than taking the state.
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (button == nullptr || !button->isCheckable()) return false;
    button->setChecked(state != 0);
    return true;
  });
}

bool Control::setGbkOnly(bool on) {
  // A combo box's own line edit replaces the cast above; a drop-down list has none and so fails.
  return onWidget(handle_, false, [on](QWidget* widget) {
    QLineEdit* line = qobject_cast<QLineEdit*>(widget);
    if (auto* combo = qobject_cast<QComboBox*>(widget)) line = combo->lineEdit();
    // Only the multi-line edit that makeEdit builds can switch; another QPlainTextEdit falls
    // through and fails.
    if (auto* lines = dynamic_cast<GbkPlainTextEdit*>(widget)) {
      lines->setGbkOnly(on);
      return true;
    }
    if (line == nullptr) return false;
    if (on) keepGbk(line);
    else acceptAnyLetter(line);
    return true;
  });
}

// Only single- and multi-line edits select; every other widget reports failure.
bool Control::selectAll() {
  return onWidget(handle_, false, [](QWidget* widget) {
    if (auto* line = qobject_cast<QLineEdit*>(widget)) line->selectAll();
    else if (auto* lines = qobject_cast<QPlainTextEdit*>(widget)) {
      lines->selectAll();
      lines->ensureCursorVisible();
    } else {
      return false;
    }
    return true;
  });
}

bool Control::selectNone() {
  return onWidget(handle_, false, [](QWidget* widget) {
    if (auto* line = qobject_cast<QLineEdit*>(widget)) line->deselect();
    else if (auto* lines = qobject_cast<QPlainTextEdit*>(widget)) {
      QTextCursor cursor = lines->textCursor();
      cursor.clearSelection();
      lines->setTextCursor(cursor);
      lines->ensureCursorVisible();
    } else {
      return false;
    }
    return true;
  });
}

// Returns the index the item went to, or -1 for text over the limit, a widget that holds no items,
// a full tab bar or a dead handle.
int Control::addItem(std::string_view gbk) {
  if (!fitsControl(gbk)) return -1;
  return onWidget(handle_, -1, [&](QWidget* widget) {
    QString text = qtText(gbk);
    QuietScope quiet(widget);
    // The place is found before inserting, under the quiet scope, so a list's selection change
    // from the insert is not notified.
    const int at = sortedList(widget) ? sortedPosition(widget, text) : itemCountOf(widget);
    if (auto* list = qobject_cast<QListWidget*>(widget)) {
      auto* item = new QListWidgetItem(text);
      // In a check list each new item can be checked and starts unchecked.
      if (list->property("yub.checkList").toBool()) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
      }
      list->insertItem(at, item);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
      QString edited = combo->currentText();  // an insert leaves the edit field alone
      combo->insertItem(at, text);
      if (combo->isEditable()) combo->setEditText(edited);
    } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
      if (tabs->count() >= platform::limits::kTabBarTabs) return -1;
      tabs->insertTab(at, text);
    } else {
      return -1;
    }
    return at;
  });
}

int Control::itemCount() const {
  return onWidget(handle_, 0, [](QWidget* widget) { return itemCountOf(widget); });
}

// The range is checked here because a list's item() gives null for an index outside it.
std::string Control::itemText(int index) const {
  return onWidget(handle_, std::string(), [&](QWidget* widget) {
    return index >= 0 && index < itemCountOf(widget) ? gbkText(itemTextOf(widget, index))
                                                     : std::string();
  });
}

// Clearing is quiet; a tab bar has no clear call, so tabs go one at a time from the front.
bool Control::clearItems() {
  return onWidget(handle_, false, [](QWidget* widget) {
    QuietScope quiet(widget);
    if (auto* list = qobject_cast<QListWidget*>(widget)) list->clear();
    else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
      QString edited = combo->currentText();
      combo->clear();
      if (combo->isEditable()) combo->setEditText(edited);
    } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
      while (tabs->count() > 0) tabs->removeTab(0);
    } else if (auto* tree = qobject_cast<QTreeWidget*>(widget)) {
      tree->clear();
    } else {
      return false;
    }
    return true;
  });
}

// A list can have a current row with nothing selected; that counts as no selection, -1.
int Control::currentIndex() const {
  return onWidget(handle_, -1, [](QWidget* widget) {
    if (auto* list = qobject_cast<QListWidget*>(widget)) {
      QListWidgetItem* item = list->currentItem();
      return item != nullptr && item->isSelected() ? list->row(item) : -1;
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->currentIndex();
    if (auto* tabs = qobject_cast<QTabBar*>(widget)) return tabs->currentIndex();
    return -1;
  });
}

// Quiet, so changing the selection from code posts no LBN_SELCHANGE.
bool Control::setCurrentIndex(int index) {
  return onWidget(handle_, false, [&](QWidget* widget) {
    QuietScope quiet(widget);
    if (auto* list = qobject_cast<QListWidget*>(widget)) {
      // Any index outside the list clears the selection, but only a negative one, the request to
      // clear, reports success.
      if (index < 0 || index >= list->count()) {
        list->clearSelection();
        list->setCurrentItem(nullptr);
        return index < 0;
      }
      list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
      list->scrollToItem(list->item(index));
      return true;
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
      if (index >= combo->count()) return false;
      // Every negative index becomes -1, which leaves the combo with no current item.
      combo->setCurrentIndex(index < 0 ? -1 : index);
      return true;
    }
    if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
      // A tab bar always has a current tab while it has tabs, so no index clears it.
      if (index < 0 || index >= tabs->count()) return false;
      tabs->setCurrentIndex(index);
      return true;
    }
    return false;
  });
}

// Only a fully checked item gives 1; 0 also comes back for a list that is not a check list, an
// index out of range or a non-list.
int Control::itemCheck(int index) const {
  return onWidget(handle_, 0, [&](QWidget* widget) {
    auto* list = qobject_cast<QListWidget*>(widget);
    if (list == nullptr || index < 0 || index >= list->count()) return 0;
    return list->item(index)->checkState() == Qt::Checked ? 1 : 0;
  });
}

// Refused unless the list was made as a check list, the same property makeList sets and addItem
// reads.
bool Control::setItemCheck(int index, int state) {
  return onWidget(handle_, false, [&](QWidget* widget) {
    auto* list = qobject_cast<QListWidget*>(widget);
    if (list == nullptr || !list->property("yub.checkList").toBool() || index < 0 ||
        index >= list->count())
      return false;
    list->item(index)->setCheckState(state != 0 ? Qt::Checked : Qt::Unchecked);
    return true;
  });
}

// QAbstractSlider covers both scroll bars and sliders; the progress bar is handled apart because
// it is not one.
bool Control::setRange(int minimum, int maximum) {
  return onWidget(handle_, false, [&](QWidget* widget) {
    if (auto* range = qobject_cast<QAbstractSlider*>(widget)) range->setRange(minimum, maximum);
    else if (auto* bar = qobject_cast<QProgressBar*>(widget)) bar->setRange(minimum, maximum);
    else return false;
    return true;
  });
}

bool Control::setPosition(int position) {
  return onWidget(handle_, false, [&](QWidget* widget) {
    if (auto* range = qobject_cast<QAbstractSlider*>(widget)) range->setValue(position);
    else if (auto* bar = qobject_cast<QProgressBar*>(widget)) bar->setValue(position);
    else return false;
    return true;
  });
}

int Control::position() const {
  return onWidget(handle_, 0, [](QWidget* widget) {
    if (auto* range = qobject_cast<QAbstractSlider*>(widget)) return range->value();
    if (auto* bar = qobject_cast<QProgressBar*>(widget)) return bar->value();
    return 0;
  });
}

// Numbers come from the tree's yub.lastItem property: first item 1, next 2, and so on; clearItems
// leaves the property, so numbers are not reused after a clear. 0 means failure or an unknown
// parent, and leaves the counter as it was.
int Control::addTreeItem(int parentItem, std::string_view gbk) {
  if (!fitsControl(gbk)) return 0;
  return onWidget(handle_, 0, [&](QWidget* widget) {
    auto* tree = qobject_cast<QTreeWidget*>(widget);
    if (tree == nullptr) return 0;
    QTreeWidgetItem* above = nullptr;
    // A parent item of 0 puts the node at the top level; the lookup runs only for other numbers.
    if (parentItem != 0 && (above = treeItem(tree, parentItem)) == nullptr) return 0;
    int item = tree->property("yub.lastItem").toInt() + 1;
    tree->setProperty("yub.lastItem", item);
    auto* node = new QTreeWidgetItem(QStringList{qtText(gbk)});
    node->setData(0, Qt::UserRole, item);
    if (above != nullptr) above->addChild(node);
    else tree->addTopLevelItem(node);
    return item;
  });
}

// Fails for a non-tree or an item number no node carries.
bool Control::expandTreeItem(int item) {
  return onWidget(handle_, false, [&](QWidget* widget) {
    auto* tree = qobject_cast<QTreeWidget*>(widget);
    QTreeWidgetItem* node = tree != nullptr ? treeItem(tree, item) : nullptr;
    if (node == nullptr) return false;
    node->setExpanded(true);
    return true;
  });
}

bool Control::isTreeItemExpanded(int item) const {
  return onWidget(handle_, false, [&](QWidget* widget) {
    auto* tree = qobject_cast<QTreeWidget*>(widget);
    QTreeWidgetItem* node = tree != nullptr ? treeItem(tree, item) : nullptr;
    return node != nullptr && node->isExpanded();
  });
}

// Empty for a non-tree or an unknown item number, the same as for an item whose text is empty.
std::string Control::treeItemText(int item) const {
  return onWidget(handle_, std::string(), [&](QWidget* widget) {
    auto* tree = qobject_cast<QTreeWidget*>(widget);
    QTreeWidgetItem* node = tree != nullptr ? treeItem(tree, item) : nullptr;
    return node != nullptr ? gbkText(node->text(0)) : std::string();
  });
}

}  // namespace gui
