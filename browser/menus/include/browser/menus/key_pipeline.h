// The browser's one key filter. Every key press for the main window becomes a Windows
// key-down message and is offered, in this order, to the menu bar's shortcut scan, then to
// accelerator table 128; when neither consumes it, the character it types becomes a
// character message offered to the shortcut scan and to type-to-search; what is left is
// delivered to the focused widget as usual. The browser makes no QShortcut: this filter is
// the only place keys become commands. GUI thread only.
#pragma once
#include <QObject>

#include <memory>
#include <vector>

#include "browser/menus/key_message.h"
#include "browser/menus/shortcut.h"
#include "browser/menus/menu_host.h"

class QKeyEvent;

namespace browser::menus {

enum class KeyOutcome {
  Delivered,    // nobody took it: the focused widget gets the key
  Shortcut,     // a menu-bar brick's "onClick" ran
  Search,       // the search dialog ran with the typed character
  Command,      // an accelerator's command went to the frame
  LeftToFocus,  // an editing accelerator: the focused editor does it (else it gets the key)
};

struct KeyResult {
  KeyOutcome outcome = KeyOutcome::Delivered;
  int command = 0;  // the accelerator's command id
  bool consumed() const {
    return outcome != KeyOutcome::Delivered && outcome != KeyOutcome::LeftToFocus;
  }
};

// A key press before translation: its virtual-key code (0: none), the modifiers held and
// the character it types (-1: none).
struct KeyPress {
  int key = 0;
  KeyMods mods;
  int character = -1;
};

// The press a Qt key event stands for: Meta is the Windows key (the Super keys are the left
// and right Windows keys); the character is the typed ASCII text, Ctrl with a letter its
// control code (1 to 26) as Windows makes it, and none while Alt is held (Windows makes a
// system character then, which nothing here examines) or for non-ASCII text.
KeyPress keyPressOf(const QKeyEvent* event);

class KeyPipeline final : public QObject {
public:
  explicit KeyPipeline(MenuHost& host, QObject* parent = nullptr);
  ~KeyPipeline() override;

  // Installs the filter on the application (once); removed again by the destructor. Reads
  // the bar's shortcuts.
  void install();
  // Reads the menu bar's shortcuts from its page when the script lock comes within a short
  // try; else those read last stay. Every key press that may be a shortcut reads them first,
  // so a worker keeping the lock meanwhile leaves the keys matched against the last ones.
  void readShortcuts();

  // One key press through the whole order: its key-down message, then, unless consumed,
  // its character message. The entry point for tests and for the filter.
  KeyResult processKey(const KeyPress& press);
  // One message through the order: shortcut scan, type-to-search (character messages
  // while the switch is on), accelerators.
  KeyResult processMessage(const KeyMessage& message);

protected:
  // Key presses arriving at the main window's platform window (each physical key once,
  // before any widget sees it); a consumed press goes no further.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  MenuHost& host_;
  bool installed_ = false;
  // The bar's shortcuts as last read under the script lock (shared with the clicks kept).
  std::shared_ptr<const std::vector<BarShortcut>> shortcuts_;
};

}  // namespace browser::menus
