// The key filter and the order in which a key press is offered around.
#include "browser/menus/key_pipeline.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QWidget>
#include <QWindow>

#include "gui/lock_retry.h"
#include "gui/qt_keys.h"
#include "objmodel/proxies.h"
#include "platform/script_lock.h"
#include "browser/menus/accelerators.h"
#include "browser/menus/search_dialog.h"
#include "browser/menus/shortcut.h"

namespace browser::menus {
namespace {

constexpr int kF10 = vk::kF1 + 9;

// An editing accelerator's action done by the focused widget when it is an editor (line
// and text edits have these slots): the keys of the table work whatever the platform's own
// bindings are (Qt binds Alt+Backspace to undo on Windows only). False when the focused
// widget has no such action: the key then goes to it unchanged.
bool editFocused(int command) {
  const char* action = command == 57634   ? "copy"
                       : command == 57635 ? "cut"
                       : command == 57637 ? "paste"
                       : command == 57643 ? "undo"
                                          : nullptr;
  QWidget* focus = QApplication::focusWidget();
  if (action == nullptr || focus == nullptr ||
      focus->metaObject()->indexOfMethod(QByteArray(action) + "()") < 0)
    return false;
  return QMetaObject::invokeMethod(focus, action);
}

// Characters that open the search box: a space, an ASCII letter or a digit.
bool startsSearch(int c) {
  return c == ' ' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

KeyPress keyPressOf(const QKeyEvent* event) {
  KeyPress press;
  const Qt::KeyboardModifiers m = event->modifiers();
  press.mods = {(m & Qt::ControlModifier) != 0, (m & Qt::ShiftModifier) != 0,
                (m & Qt::AltModifier) != 0, (m & Qt::MetaModifier) != 0};
  switch (event->key()) {
    case Qt::Key_Super_L: press.key = vk::kLWin; break;
    case Qt::Key_Super_R: press.key = vk::kRWin; break;
    default: press.key = gui::virtualKeyOfEvent(event); break;
  }
  if (press.mods.alt) return press;
  if (press.mods.ctrl) {
    if (press.key >= 'A' && press.key <= 'Z') press.character = press.key - 'A' + 1;
    return press;
  }
  const QString text = event->text();
  if (text.size() == 1 && text[0].unicode() < 0x80) press.character = text[0].unicode();
  return press;
}

KeyPipeline::KeyPipeline(MenuHost& host, QObject* parent) : QObject(parent), host_(host) {}

KeyPipeline::~KeyPipeline() {
  // The shortcuts read hold the bar page's values: they go under the lock (every worker
  // was asked to stop by the time the frame goes), with a shortcut's click still kept.
  platform::ScriptLock::HoldWithin hold(gui::kEndPatience);
  gui::cancelRetries(this);
  shortcuts_.reset();
  if (installed_ && QCoreApplication::instance() != nullptr)
    QCoreApplication::instance()->removeEventFilter(this);
}

void KeyPipeline::readShortcuts() {
  platform::ScriptLock::HoldWithin hold(gui::kRetryPatience);
  if (hold.held())
    shortcuts_ = std::make_shared<const std::vector<BarShortcut>>(barShortcuts(host_.menuBarWindow()));
}

void KeyPipeline::install() {
  readShortcuts();
  if (installed_ || QCoreApplication::instance() == nullptr) return;
  QCoreApplication::instance()->installEventFilter(this);
  installed_ = true;
}

KeyResult KeyPipeline::processKey(const KeyPress& press) {
  KeyResult result;
  if (press.key != 0) {
    const bool system = press.mods.alt || press.key == kF10;
    result = processMessage({system ? KeyKind::SysKeyDown : KeyKind::KeyDown, press.key,
                             press.mods});
    if (result.consumed()) return result;
  }
  if (press.character >= 0) {
    KeyResult typed = processMessage({KeyKind::Char, press.character, press.mods});
    if (typed.consumed()) return typed;
  }
  return result;
}

KeyResult KeyPipeline::processMessage(const KeyMessage& message) {
  if (mayBeShortcut(message)) {
    // The bar's shortcuts are read from its page under the script lock when it comes within
    // a short try; while a page's worker keeps it (for long, in native work), the keys are
    // matched against the shortcuts last read, so the key still does what the bar says and
    // the GUI thread never waits.
    readShortcuts();
    const BarShortcut* shortcut =
        shortcuts_ != nullptr ? matchingShortcut(*shortcuts_, message) : nullptr;
    if (shortcut != nullptr) {
      // The brick's click runs the bar page's script: at once when the lock comes within a
      // short try, else kept (behind other work kept for the lock) until it frees. The
      // work keeps the list it was found in (its values are copied under the lock only).
      const std::size_t index = static_cast<std::size_t>(shortcut - shortcuts_->data());
      gui::runUnderLock(this, [this, list = shortcuts_, index] {
        YUB_X clicked = (*list)[index].brick;
        Wrapper_YUB_IScadaWnd(host_.menuBarWindow()).doEvent("onClick", &clicked);
      });
      return {KeyOutcome::Shortcut};
    }
  }
  if (message.kind == KeyKind::Char && host_.typeToSearchOn() && !message.mods.ctrl &&
      !message.mods.alt && startsSearch(message.code)) {
    openSearch(host_, static_cast<char>(message.code));
    return {KeyOutcome::Search};
  }
  std::optional<Accelerator> accelerator = findAccelerator(message);
  if (!accelerator) return {};
  switch (accelerator->use) {
    case AcceleratorUse::Run:
      host_.runCommand(accelerator->command);
      return {KeyOutcome::Command, accelerator->command};
    case AcceleratorUse::LeaveToFocus:
      return {KeyOutcome::LeftToFocus, accelerator->command};
  }
  return {};
}

bool KeyPipeline::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !watched->isWindowType()) return false;
  QWidget* main = host_.mainWindow();
  if (main == nullptr || main->windowHandle() != watched) return false;
  // A menu or modal dialog up has the keyboard: the frame does not translate its keys.
  if (QApplication::activePopupWidget() != nullptr || QApplication::activeModalWidget() != nullptr)
    return false;
  const KeyResult result = processKey(keyPressOf(static_cast<QKeyEvent*>(event)));
  if (result.outcome == KeyOutcome::LeftToFocus) return editFocused(result.command);
  return result.consumed();
}

}  // namespace browser::menus
