// The key pipeline: key presses through the menu bar's shortcuts, type-to-search and the
// accelerators, by the entry point and through the application's key filter.
#include <QKeyEvent>
#include <QLineEdit>
#include <QWindow>

#include "browser/menus/key_pipeline.h"
#include "gui/lock_retry.h"
#include "yubtest/lock_holder.h"
#include "menus_fixture.h"

namespace menus_test {
namespace {

using browser::menus::KeyMods;
using browser::menus::KeyOutcome;
using browser::menus::KeyPipeline;
using browser::menus::KeyPress;
using browser::menus::keyPressOf;

// The aggregates fill KeyMods fields in order; the KeyPressOf test reads the first as ctrl and the
// fourth as win, so kCtrlWin sets exactly those two.
constexpr KeyMods kNone{}, kCtrl{true}, kShift{false, true}, kAlt{false, false, true},
    kCtrlShift{true, true}, kCtrlWin{true, false, false, true};
// Windows virtual-key codes as keyPressOf yields them for the function keys (the KeyPressOf test
// checks Qt::Key_F1 as 0x70).
constexpr int kF1 = 0x70, kF4 = 0x73, kF6 = 0x75;

// One expected press: the outcome and command id processKey must return, and which brick's script,
// if any, must have run.
struct Row {
  const char* what;
  KeyPress press;
  KeyOutcome outcome;
  int command;       // the accelerator's id, 0 for none
  // Turned by runRows into the single call "onCmd(string '<fired>')" expected on the main object;
  // an empty string expects no call at all.
  const char* fired; // the brick whose "archor" ran, "" for none
};

class KeyPipelineTest : public MenusTest {
protected:
  // Each row starts from empty call and command records, so what it checks comes from its own
  // press only; SCOPED_TRACE names the failing row by its text.
  void runRows(KeyPipeline& pipeline, const std::vector<Row>& rows) {
    for (const Row& row : rows) {
      SCOPED_TRACE(row.what);
      mainCalls().clear();
      host.commands.clear();
      browser::menus::KeyResult result = pipeline.processKey(row.press);
      EXPECT_EQ(result.outcome, row.outcome);
      EXPECT_EQ(result.command, row.command);
      // Only a Command outcome runs the id on the host; a LeftToFocus row still reports its id in
      // the result but must leave host.commands empty.
      const bool runs = row.outcome == KeyOutcome::Command;
      EXPECT_EQ(host.commands, runs ? std::vector<int>{row.command} : std::vector<int>{});
      std::vector<std::string> fired;
      // Testing the first character alone tells "" from a name; for "open" the expected record is
      // "onCmd(string 'open')".
      if (*row.fired) fired.push_back(std::string("onCmd(string '") + row.fired + "')");
      EXPECT_EQ(mainCalls(), fired);
    }
  }
};

// Bricks on the bar whose keyboardShortCut matches a press run their archor script instead of the
// accelerator, with modifiers matched exactly.
TEST_F(KeyPipelineTest, MenuBarShortcutsComeBeforeTheAccelerators) {
  // Builds a 10 by 10 brick at x with a keyboardShortCut and an archor property; the bricks sit 10
  // apart so none overlaps another.
  auto shortcut = [](const char* name, int x, const char* keys, const char* archor) {
    return brickLdl(name, x, 0, 10, 10,
                    std::string("[keyboardShortCut]\t") + keys + "\r\n[archor]\t" + archor + "\r\n");
  };
  // $under and $over both name Ctrl+E, and "Ctrl+p" names a lower-case letter whose code 0x70
  // equals kF1, which the rows below rely on.
  loadBar({"$letter", "$ctrl", "$nokey", "$plus", "$open", "$save", "$left", "$print", "$under",
           "$over", "$shiftA"},
          shortcut("$letter", 0, "Q", "letter") + shortcut("$ctrl", 10, "Ctrl", "ctrl") +
              shortcut("$nokey", 20, "Ctrl+Shift", "nokey") +
              shortcut("$plus", 30, "Ctrl++", "plus") + shortcut("$open", 40, "Ctrl+O", "open") +
              shortcut("$save", 50, "Ctrl+Shift+s", "save") +
              shortcut("$left", 60, "Alt+left", "left") + shortcut("$print", 70, "Ctrl+p", "print") +
              shortcut("$under", 80, "Ctrl+E", "under") +
              shortcut("$over", 90, "Ctrl+E", "over") +
              shortcut("$shiftA", 100, "Shift+a", "shiftA"));
  // The pipeline answers shortcuts here without install() or readShortcuts() being called first.
  KeyPipeline pipeline(host);
  runRows(pipeline, {
      {"a letter alone is no shortcut", {'Q', kNone, 'q'}, KeyOutcome::Delivered, 0, ""},
      {"Ctrl alone", {0x11, kCtrl, -1}, KeyOutcome::Delivered, 0, ""},
      {"the brick takes Ctrl+O from the accelerator", {'O', kCtrl, 15}, KeyOutcome::Shortcut, 0,
       "open"},
      {"Ctrl+Shift+S", {'S', kCtrlShift, -1}, KeyOutcome::Shortcut, 0, "save"},
      {"Ctrl+S is not Ctrl+Shift+S", {'S', kCtrl, 19}, KeyOutcome::Command, 32861, ""},
      {"Alt+Left", {0x25, kAlt, -1}, KeyOutcome::Shortcut, 0, "left"},
      {"Alt+Right stays the accelerator", {0x27, kAlt, -1}, KeyOutcome::Command, 32775, ""},
      {"Ctrl+P", {'P', kCtrl, 16}, KeyOutcome::Shortcut, 0, "print"},
      {"Ctrl+F1 shares the byte of p", {kF1, kCtrl, -1}, KeyOutcome::Shortcut, 0, "print"},
      // The page's brick list has the topmost brick (the later son) first.
      {"the first of two equal shortcuts", {'E', kCtrl, 5}, KeyOutcome::Shortcut, 0, "over"},
      {"a plain key never runs a shortcut", {'A', kNone, 'a'}, KeyOutcome::Delivered, 0, ""},
      {"Shift+A", {'A', kShift, 'A'}, KeyOutcome::Shortcut, 0, "shiftA"},
      {"Shift alone", {0x10, kShift, -1}, KeyOutcome::Delivered, 0, ""},
      {"'+' cannot be named", {0xBB, kCtrl, -1}, KeyOutcome::Delivered, 0, ""},
      {"Ctrl+N", {'N', kCtrl, 14}, KeyOutcome::Command, 32792, ""},
  });
}

// Another thread keeps the script lock (a page's worker in long native work): a shortcut
// key is the shortcut's at once and its brick's click is kept, never waited for nor dropped,
// and runs once the lock frees; two such keys run in the order pressed.
TEST_F(KeyPipelineTest, AShortcutPressedWhileAWorkerKeepsTheLockClicksOnceItFrees) {
  // Same brick builder as in the first test.
  auto shortcut = [](const char* name, int x, const char* keys, const char* archor) {
    return brickLdl(name, x, 0, 10, 10,
                    std::string("[keyboardShortCut]\t") + keys + "\r\n[archor]\t" + archor + "\r\n");
  };
  loadBar({"$open", "$save"}, shortcut("$open", 0, "Ctrl+O", "open") +
                                  shortcut("$save", 10, "Ctrl+Shift+s", "save"));
  KeyPipeline pipeline(host);
  // Reads the bar's shortcuts before the worker takes the lock, as install() does.
  pipeline.readShortcuts();  // as installing it does
  // Keeps the script lock from another thread until letGo(), and records whether the GUI thread
  // ever blocked on it.
  yubtest::LockHolder worker;
  // Drops calls made while the bar loaded, so the later check sees only the shortcuts' clicks.
  mainCalls().clear();

  EXPECT_EQ(pipeline.processKey({'S', kCtrlShift, -1}).outcome, KeyOutcome::Shortcut);
  EXPECT_EQ(pipeline.processKey({'O', kCtrl, 15}).outcome, KeyOutcome::Shortcut);
  EXPECT_EQ(pipeline.processKey({'N', kCtrl, 14}).outcome, KeyOutcome::Command)
      << "the accelerators answer meanwhile";
  EXPECT_TRUE(mainCalls().empty()) << "nothing of the bar's page ran while the lock was kept";
  // One retry queued for each of the two shortcut presses; the Ctrl+N accelerator queues none.
  EXPECT_EQ(gui::pendingRetries(), 2u);
  // The presses returned without the GUI thread blocking on the kept lock.
  EXPECT_FALSE(worker.guiThreadWaited());

  worker.letGo();
  // Once the lock is released the queued clicks drain through the event loop; 60 seconds bounds
  // the wait.
  EXPECT_TRUE(QTest::qWaitFor([&] { return gui::pendingRetries() == 0; }, 60000));
  // Save was pressed before open, so its click runs first.
  EXPECT_EQ(mainCalls(), (std::vector<std::string>{"onCmd(string 'save')", "onCmd(string 'open')"}));
}

// No bar is loaded, so every press falls through to the accelerator table alone.
TEST_F(KeyPipelineTest, AcceleratorTableWithoutAMenuBar) {
  KeyPipeline pipeline(host);
  runRows(pipeline, {
      {"no key", {0, kNone, -1}, KeyOutcome::Delivered, 0, ""},
      {"Alt+F4", {kF4, kAlt, -1}, KeyOutcome::Command, 57665, ""},
      {"Ctrl+F4", {kF4, kCtrl, -1}, KeyOutcome::Command, 32867, ""},
      {"Ctrl+C", {'C', kCtrl, 3}, KeyOutcome::LeftToFocus, 57634, ""},
      {"Ctrl+Insert", {0x2D, kCtrl, -1}, KeyOutcome::LeftToFocus, 57634, ""},
      {"Shift+Delete", {0x2E, kShift, -1}, KeyOutcome::LeftToFocus, 57635, ""},
      {"Ctrl+X", {'X', kCtrl, 24}, KeyOutcome::LeftToFocus, 57635, ""},
      {"Ctrl+V", {'V', kCtrl, 22}, KeyOutcome::LeftToFocus, 57637, ""},
      {"Shift+Insert", {0x2D, kShift, -1}, KeyOutcome::LeftToFocus, 57637, ""},
      {"Alt+Backspace", {0x08, kAlt, -1}, KeyOutcome::LeftToFocus, 57643, ""},
      {"Ctrl+Z", {'Z', kCtrl, 26}, KeyOutcome::LeftToFocus, 57643, ""},
      {"Ctrl+O", {'O', kCtrl, 15}, KeyOutcome::Command, 32788, ""},
      {"Ctrl+P", {'P', kCtrl, 16}, KeyOutcome::Command, 57607, ""},
      {"Alt+Left", {0x25, kAlt, -1}, KeyOutcome::Command, 32772, ""},
      {"Alt+Right", {0x27, kAlt, -1}, KeyOutcome::Command, 32775, ""},
      {"Ctrl+N", {'N', kCtrl, 14}, KeyOutcome::Command, 32792, ""},
      {"Ctrl+F6", {kF6, kCtrl, -1}, KeyOutcome::Command, 32910, ""},
      {"Shift+F6", {kF6, kShift, -1}, KeyOutcome::Command, 32911, ""},
      {"Ctrl+S", {'S', kCtrl, 19}, KeyOutcome::Command, 32861, ""},
      {"modifiers are compared exactly", {'N', kCtrlShift, -1}, KeyOutcome::Delivered, 0, ""},
      {"the Windows key is not compared", {'N', kCtrlWin, -1}, KeyOutcome::Command, 32792, ""},
      {"F6 alone", {kF6, kNone, -1}, KeyOutcome::Delivered, 0, ""},
  });
}

// With typeToSearch on, a bare letter, digit or space opens one search dialog and is consumed;
// anything else, or any press while off, is delivered.
TEST_F(KeyPipelineTest, TypeToSearchTakesLettersDigitsAndSpaceWhileOn) {
  // A counting chooser answers the search dialogs, so none is shown and each opening is counted.
  auto chooser = std::make_shared<TestChooser>();
  gui::setChooser(chooser);
  KeyPipeline pipeline(host);
  struct Case {
    const char* what;
    bool on;
    KeyPress press;
    bool searches;
  } cases[] = {
      {"switch off", false, {'W', kNone, 'w'}, false},
      {"a letter", true, {'W', kNone, 'w'}, true},
      {"an upper-case letter", true, {'W', kShift, 'W'}, true},
      {"a digit", true, {'7', kNone, '7'}, true},
      {"a space", true, {0x20, kNone, ' '}, true},
      {"punctuation", true, {'1', kShift, '!'}, false},
      {"Ctrl with a letter", true, {'W', kCtrl, 23}, false},
      {"Alt with a letter types nothing", true, {'W', kAlt, -1}, false},
      {"Enter", true, {0x0D, kNone, '\r'}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The switch is read at each press, so it can be flipped between cases on one pipeline.
    host.typeToSearch = c.on;
    const int before = chooser->dialogs;
    const KeyOutcome outcome = pipeline.processKey(c.press).outcome;
    EXPECT_EQ(outcome, c.searches ? KeyOutcome::Search : KeyOutcome::Delivered);
    // Counting from this case's own start checks one dialog per searching press and none for the
    // others.
    EXPECT_EQ(chooser->dialogs - before, c.searches ? 1 : 0);
  }
  EXPECT_TRUE(host.opened.empty()) << "the dialogs were cancelled";
}

// keyPressOf turns a Qt event into a Windows key code plus the character it types, with -1 when it
// types none (Alt, function keys, non-ASCII text).
TEST(KeyPressOf, QtKeysAsWindowsKeysAndCharacters) {
  struct Case {
    const char* what;
    int key;
    Qt::KeyboardModifiers mods;
    const char* text;
    int vk, character;
    bool ctrl, win;
  } cases[] = {
      {"a letter", Qt::Key_A, Qt::NoModifier, "a", 'A', 'a', false, false},
      {"Ctrl with a letter: its control code", Qt::Key_A, Qt::ControlModifier, "a", 'A', 1, true, false},
      {"Ctrl with a digit types nothing", Qt::Key_1, Qt::ControlModifier, "1", '1', -1, true, false},
      {"Alt with a letter types nothing", Qt::Key_A, Qt::AltModifier, "a", 'A', -1, false, false},
      {"F1", Qt::Key_F1, Qt::NoModifier, "", 0x70, -1, false, false},
      {"Enter", Qt::Key_Return, Qt::NoModifier, "\r", 0x0D, '\r', false, false},
      {"non-ASCII text types nothing", Qt::Key_unknown, Qt::NoModifier, "\xe4\xb8\xad", 0, -1, false, false},
      {"Meta is the Windows key", Qt::Key_E, Qt::MetaModifier, "e", 'E', 'e', false, true},
      {"the left Super key", Qt::Key_Super_L, Qt::MetaModifier, "", 0x5B, -1, false, true},
      {"the right Super key", Qt::Key_Super_R, Qt::MetaModifier, "", 0x5C, -1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A synthetic event carrying the text a real keyboard would give, so the character is taken
    // from that text and the modifiers.
    QKeyEvent event(QEvent::KeyPress, c.key, c.mods, QString::fromUtf8(c.text));
    KeyPress press = keyPressOf(&event);
    EXPECT_EQ(press.key, c.vk);
    EXPECT_EQ(press.character, c.character);
    EXPECT_EQ(press.mods.ctrl, c.ctrl);
    EXPECT_EQ(press.mods.win, c.win);
  }
}

// Keys from the platform reach the main window's window first: a consumed key never reaches
// the focused widget, others do.
TEST_F(KeyPipelineTest, TheFilterSeesTheMainWindowsKeysBeforeItsWidgets) {
  auto chooser = std::make_shared<TestChooser>();
  gui::setChooser(chooser);
  KeyPipeline pipeline(host);
  pipeline.install();
  QWidget* main = host.mainWindow();
  auto* edit = new QLineEdit(main);
  edit->setGeometry(10, 40, 200, 24);
  edit->show();
  main->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main));
  edit->setFocus();
  EXPECT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
  QWindow* window = main->windowHandle();

  // A plain letter is Delivered, so the edit types it.
  QTest::keyClick(window, Qt::Key_A);
  EXPECT_EQ(edit->text(), "a");
  // Ctrl+N is consumed as an accelerator and runs its command on the host.
  QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(host.commands, std::vector<int>{32792});
  host.typeToSearch = true;
  // With search on, the letter opens the counting chooser's dialog and the edit never sees it.
  QTest::keyClick(window, Qt::Key_W);
  EXPECT_EQ(chooser->dialogs, 1);
  EXPECT_EQ(edit->text(), "a") << "the search took the letter";
  // '!' is punctuation, which search leaves alone, so it reaches the edit.
  QTest::keyClick(window, Qt::Key_Exclam, Qt::ShiftModifier);
  EXPECT_EQ(edit->text(), "a!");
}

}  // namespace
}  // namespace menus_test
