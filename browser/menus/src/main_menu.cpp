// Popping menu 128's sub-menus under the menu bar's buttons and sliding between them.
#include "browser/menus/main_menu.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <vector>

#include "gui/chooser.h"
#include "gui/lock_retry.h"
#include "gui/qt_interop.h"
#include "gui/qt_window.h"
#include "gui/window.h"
#include "browser/menus/menu_model.h"
#include "objmodel/named_call.h"
#include "objmodel/proxies.h"
#include "platform/script_lock.h"

namespace browser::menus {
namespace {

// Popups a slide closes at most: the sub-menu and the pop-ups open below it.
constexpr int kMaxOpenPopups = 16;

// True only when the call answers 1, its result is an int and the int reads; `out` is used only
// then.
bool intOf(YUB_IEntry* object, const char* method, int32_t& out) {
  YUB_X result;
  return objmodel::sendCall(object, method, &result) == 1 && result.isInt() &&
         result.getInt(out) == 1;
}

// A brick's menu index: its int property "popMainMenu" when >= 0, else -1.
int buttonIndex(YUB_IEntry* brick) {
  // Asks the brick's "get" for the property; a failed call, a non-int or a negative value all give
  // -1.
  YUB_X key("popMainMenu"), value;
  int32_t index = -1;
  if (objmodel::sendCall(brick, "get", &value, {&key}) != 1 || !value.isInt() ||
      value.getInt(index) != 1)
    return -1;
  return index >= 0 ? index : -1;
}

// The value holds the brick, so the raw object handed out by the lookups below stays valid while
// the list exists.
struct Button {
  YUB_X brick;  // held while it is used
  int index;
};

// The menu buttons of the bar's page, in the page's brick order.
std::vector<Button> menuButtons(YUB_X& bar) {
  // Empty when the bar holds no "$$I" object or its "enumSBs" fails; list entries that are not
  // objects or have no index are skipped.
  std::vector<Button> buttons;
  YUB_X rootName("$$I"), root, bricks;
  if (Wrapper_YUB_IContainer(bar).get(&rootName, &root) != 1 || !root.isObject()) return buttons;
  if (objmodel::sendCall(root.getObject(), "enumSBs", &bricks) != 1) return buttons;
  Wrapper_YUB_IContainer list(bricks);
  const int32_t size = list.getSize();
  for (int32_t i = 0; i < size; ++i) {
    YUB_X at(i), brick;
    if (list.get(&at, &brick) != 1 || !brick.isObject()) continue;
    const int index = buttonIndex(brick.getObject());
    if (index >= 0) buttons.push_back({brick, index});
  }
  return buttons;
}

// With duplicate indexes the first in page order wins.
YUB_IEntry* buttonWithIndex(const std::vector<Button>& buttons, int index) {
  for (const Button& b : buttons)
    if (b.index == index) return b.brick.getObject();
  return nullptr;
}

// Used for wrapping left from index 0; ties keep the first in page order (strict >).
YUB_IEntry* buttonWithGreatestIndex(const std::vector<Button>& buttons) {
  const Button* best = nullptr;
  for (const Button& b : buttons)
    if (best == nullptr || b.index > best->index) best = &b;
  return best != nullptr ? best->brick.getObject() : nullptr;
}

gui::Window barWindow(YUB_X& bar) { return gui::Window(Wrapper_YUB_IScadaWnd(bar).getWndHandle()); }

// doEvent takes the brick as a value, so the raw object is wrapped first.
void sendBrickEvent(YUB_X& bar, YUB_IEntry* brick, const char* event) {
  YUB_X object;
  object.setObject(brick);
  Wrapper_YUB_IScadaWnd(bar).doEvent(event, &object);
}

void addItems(QMenu* menu, const MenuItem& from, MenuHost& host) {
  // Separators stay as the model places them, not merged or dropped by Qt.
  menu->setSeparatorsCollapsible(false);
  for (const MenuItem& item : from.items) {
    switch (item.kind) {
      case MenuItem::Kind::Separator:
        menu->addSeparator();
        break;
      case MenuItem::Kind::Popup:
        addItems(menu->addMenu(gui::qtText(item.text)), item, host);
        break;
      case MenuItem::Kind::Command: {
        QAction* action = menu->addAction(gui::qtText(item.text));
        // The command id travels in the action's data; actions of sub-menus carry none and read
        // back as 0.
        action->setData(item.id);
        action->setEnabled(host.isEnabled(item.id));
        // Only checked items become checkable, so unchecked commands show no check box.
        if (host.isChecked(item.id)) {
          action->setCheckable(true);
          action->setChecked(true);
        }
        break;
      }
    }
  }
}

}  // namespace

MainMenu::MainMenu(MenuHost& host, QObject* parent) : QObject(parent), host_(host) {}

// Pending slide work holds `this`: it is dropped so it never runs after the menu object has gone.
MainMenu::~MainMenu() { gui::cancelRetries(this); }

uint8_t MainMenu::popMainMenu(YUB_CallRecord* record) {
  if (record == nullptr || record->argc != 2 || record->argv[0] == nullptr ||
      record->argv[1] == nullptr)
    return 0;
  // deref follows a reference argument to the value it names.
  YUB_IX* brick = record->argv[0]->deref();
  YUB_IX* index = record->argv[1]->deref();
  int32_t n = 0;
  if (!brick->isObject() || brick->getObject() == nullptr || !index->isInt() ||
      index->getInt(n) != 1)
    return 0;
  return popMainMenu(brick->getObject(), n);
}

uint8_t MainMenu::popMainMenu(YUB_IEntry* brick, int index) {
  if (brick == nullptr) return 0;
  int32_t x = 0, y = 0, height = 0;
  // Missing geometry answers 1 (handled, no menu) before the index is checked.
  if (!intOf(brick, "getScreenX", x) || !intOf(brick, "getScreenY", y) ||
      !intOf(brick, "getHeight", height))
    return 1;
  std::vector<MenuItem> menu = mainMenu128();
  if (index < 0 || index >= static_cast<int>(menu.size())) return 0;
  // A second request while one is open is answered 1 and does nothing.
  if (popped_ != nullptr) return 1;  // one pop-up at a time
  MenuItem& subMenu = menu[static_cast<std::size_t>(index)];
  FrameModel& model = host_.frameModel();
  fillDynamicMenus(subMenu, index, model.cmds(), model.navigateTree());

  // Keeps the button alive while the menu loop runs, since its scripts may run meanwhile.
  YUB_X held;  // the popped button lives while its menu is open
  held.setObject(brick);
  popped_ = brick;
  lastMouse_.reset();
  pendingClick_.reset();
  int chosen = 0;
  // Just below the button: a button at screen (100, 20), 24 high, pops at (100, 44).
  const QPoint at(x, y + height);
  if (std::shared_ptr<gui::Chooser> chooser = gui::currentChooser()) {
    const std::vector<gui::MenuLine> lines =
        menuLines(subMenu, [this](int id) { return host_.isChecked(id); },
                  [this](int id) { return host_.isEnabled(id); });
    // Lets other threads' scripts run while the chooser answers.
    platform::ScriptLock::ModalLoop loop;  // as the menu's own loop below
    chosen = chooser->choosePopupMenu(lines, {at.x(), at.y()});
  } else if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
    QMenu popup(host_.mainWindow());
    addItems(&popup, subMenu, host_);
    popup.installEventFilter(this);
    // Every sub-menu gets the filter too, so Ctrl+Left/Right and mouse moves work at any depth.
    for (QMenu* below : popup.findChildren<QMenu*>()) below->installEventFilter(this);
    // Set for closeMenus, which may be called from the filter while exec runs.
    menu_ = &popup;
    QAction* picked = nullptr;
    {
      // The menu bar's script asked for the menu (holding the script lock): other threads'
      // scripts go on while it is open.
      platform::ScriptLock::ModalLoop loop;
      picked = popup.exec(at);
    }
    menu_ = nullptr;
    if (picked != nullptr) chosen = picked->data().toInt();
  }
  // Cleared before the kept click is posted, so the click reaching the bar afterwards meets no
  // open pop-up.
  popped_ = nullptr;
  lastMouse_.reset();
  // Queued: the command runs after this call returns, outside the menu loop, as runCommand
  // requires.
  if (chosen != 0)
    QMetaObject::invokeMethod(this, [this, chosen] { host_.runCommand(chosen); },
                              Qt::QueuedConnection);
  // The click a slide kept is posted only now, after the closed menu's loop has ended.
  if (pendingClick_) postClick(*pendingClick_);
  pendingClick_.reset();
  return 1;
}

bool MainMenu::eventFilter(QObject* watched, QEvent* event) {
  // Once a click is kept the menu is closing, so later events go to the menu unchanged.
  if (popped_ == nullptr || pendingClick_ || qobject_cast<QMenu*>(watched) == nullptr)
    return false;
  YUB_X& bar = host_.menuBarWindow();
  gui::Window window = barWindow(bar);
  if (!window.alive()) return false;
  // The bar's bricks are its page's values, read and sent their events under the script
  // lock; while a page's worker keeps it the menu never waits for it.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (!(key->modifiers() & Qt::ControlModifier)) return false;
    const int step = key->key() == Qt::Key_Left ? -1 : key->key() == Qt::Key_Right ? 1 : 0;
    if (step == 0) return false;
    // Kept until the lock frees when it does not come at once: the key is the user's.
    gui::runUnderLock(this, [this, step] {
      if (popped_ != nullptr && !pendingClick_) slide(step);
    });
    return true;
  }
  if (event->type() != QEvent::MouseMove) return false;
  const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
  std::optional<gui::WindowPoint> client = window.screenToClient({global.x(), global.y()});
  if (!client) return false;
  const QPoint point(client->x, client->y);
  // The same point as last time is skipped: no repeated hitTest for a still pointer.
  if (lastMouse_ == point) return false;
  // A move is tried once: the next one comes with the pointer's next place.
  platform::ScriptLock::HoldWithin hold(gui::kRetryPatience);
  // lastMouse_ stays as it was, so a later move to this point is tried again.
  if (!hold.held()) return false;
  lastMouse_ = point;
  YUB_IEntry* hit = Wrapper_YUB_IScadaWnd(bar).hitTest(point.x(), point.y());
  // Only a different menu button starts a move; other bricks and empty space are ignored.
  if (hit != nullptr && hit != popped_ && buttonIndex(hit) >= 0) moveTo(hit, point);
  return false;
}

void MainMenu::slide(int step) {
  YUB_X& bar = host_.menuBarWindow();
  const std::vector<Button> buttons = menuButtons(bar);
  // Wraps both ways: with buttons 0, 1 and 2, Right from 2 finds no 3 and goes to 0, Left from 0
  // goes to 2. Target is null only when the bar has no menu buttons.
  const int n = buttonIndex(popped_);
  YUB_IEntry* target = nullptr;
  if (step < 0) {
    target = n - 1 < 0 ? buttonWithGreatestIndex(buttons) : buttonWithIndex(buttons, n - 1);
  } else {
    target = buttonWithIndex(buttons, n + 1);
    if (target == nullptr) target = buttonWithIndex(buttons, 0);
  }
  if (target == nullptr) {
    sendBrickEvent(bar, popped_, "onMouseOut");
    closeMenus();
    return;
  }
  int32_t x = 0, y = 0, width = 0, height = 0;
  // Failed calls leave zeros; the click point is the centre, e.g. x 200, width 60, y 10, height 24
  // gives screen (230, 22), then bar client coordinates.
  intOf(target, "getScreenX", x);
  intOf(target, "getScreenY", y);
  intOf(target, "getWidth", width);
  intOf(target, "getHeight", height);
  std::optional<gui::WindowPoint> client =
      barWindow(bar).screenToClient({x + width / 2, y + height / 2});
  // Without a conversion the raw screen corner is used as it is.
  moveTo(target, client ? QPoint(client->x, client->y) : QPoint(x, y));
}

void MainMenu::moveTo(YUB_IEntry* target, QPoint client) {
  YUB_X& bar = host_.menuBarWindow();
  YUB_X held;  // the target outlives the events sent before it is used
  held.setObject(target);
  // Order matters: the old button hears onMouseOut, the menus close so exec returns, then the
  // target gets onMouseOn; setting pendingClick_ also stops the filter from acting further.
  sendBrickEvent(bar, popped_, "onMouseOut");
  closeMenus();
  sendBrickEvent(bar, target, "onMouseOn");
  pendingClick_ = client;
}

void MainMenu::closeMenus() {
  // Closes the innermost open pop-ups first, at most 16 of them, then the root menu in case it was
  // not the active pop-up.
  for (int i = 0; i < kMaxOpenPopups; ++i) {
    QWidget* popup = QApplication::activePopupWidget();
    if (popup == nullptr) break;
    popup->close();
  }
  if (menu_ != nullptr) menu_->close();
}

void MainMenu::postClick(QPoint client) {
  QWidget* widget = gui::qtWidget(barWindow(host_.menuBarWindow()).handle());
  if (widget == nullptr) return;
  const QPointF local(client), global(widget->mapToGlobal(client));
  // Posted, not sent: press and release are handled after the menu's loop has unwound, as a real
  // left click on the bar's widget.
  QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonPress, local, global,
                                                      Qt::LeftButton, Qt::LeftButton,
                                                      Qt::NoModifier));
  QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonRelease, local, global,
                                                      Qt::LeftButton, Qt::NoButton,
                                                      Qt::NoModifier));
}

bool runDynamicCommand(MenuHost& host, int id) {
  // Id 10000 is entry 0 of `$$cmds`, 34464 entry 24464.
  if (id < kFirstDynamicId || id > kLastDynamicId) return false;
  YUB_X command;
  if (!host.frameModel().cmdAt(id - kFirstDynamicId, command)) return false;
  host.openCmd(command);
  return true;
}

}  // namespace browser::menus
