// Without a GUI application (a console program) every window service fails softly: nothing
// is shown, nothing waits, and the answers are those of a program without windows.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QtGlobal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gui/application.h"
#include "gui/control.h"
#include "gui/cursor.h"
#include "gui/gui_thread.h"
#include "gui/host_setup.h"
#include "gui/menu.h"
#include "gui/message_box.h"
#include "gui/modal_dialog.h"
#include "gui/modifier_keys.h"
#include "gui/window_styles.h"
#include "platform/debug.h"
#include "yubtest/temp_folder.h"

using namespace gui;

TEST(NoApplication, WindowServicesFailSoftly) {
  ASSERT_EQ(QCoreApplication::instance(), nullptr);
  EXPECT_FALSE(hasApplication());
  bool ran = false;
  EXPECT_EQ(runOnGuiThread([&] { ran = true; }), GuiRun::NoApplication);
  EXPECT_FALSE(postToGuiThread([&] { ran = true; }));
  EXPECT_FALSE(ran);

  Window window = Window::create(0, 0, {0, 0, 10, 10}, win::WS_VISIBLE, nullptr);
  EXPECT_EQ(window.handle(), 0);
  EXPECT_FALSE(Control::create(ControlKind::Button, 0, 0, 1, window.handle()).alive());
  EXPECT_FALSE(postWindowMessage(1, 0x400, 0, 0));
  EXPECT_EQ(focusedWindow(), 0);
  EXPECT_EQ(modifierKeysNow(), ModifierKeys{});

  EXPECT_EQ(popupMenu(0, {0, 0}, {"a"}), 0);
  EXPECT_FALSE(messageBox(0, "text", "caption", MB_OK).has_value());
  ModalDialog dialog(0, {0, 0, 10, 10}, "d");
  EXPECT_EQ(dialog.handle(), 0);
  EXPECT_EQ(dialog.run(), ModalDialog::kCancelled);

  EXPECT_FALSE(cursorsAvailable());
  EXPECT_EQ(systemCursor(SystemCursor::Arrow), 0);
  EXPECT_EQ(currentCursor(), 0);
  EXPECT_EQ(setCursor(1), 0);
  EXPECT_FALSE(cursorPosition().has_value());
}

TEST(NoApplication, WithACoreApplicationOnlyThereIsStillNoGuiThread) {
  int argc = 1;
  char name[] = "console";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  EXPECT_EQ(runOnGuiThread([] {}), GuiRun::NoApplication);
  EXPECT_EQ(Window::create(0, 0, {}, 0, nullptr).handle(), 0);
}

// After the host set-up Qt's warnings reach the debugger output and its information
// messages do not (the web engine reports a sandbox the user switched off that way).
TEST(NoApplication, QtInformationStaysOffTheDebuggerOutput) {
  prepareQtHost();
  platform::DebugCapture capture;
  qInfo("Sandboxing disabled by user.");
  qWarning("a warning");
  EXPECT_EQ(capture.text().find("Sandboxing"), std::string::npos) << capture.text();
  EXPECT_NE(capture.text().find("a warning"), std::string::npos) << capture.text();
}

// Without a session bus to find or start, the host set-up names the bus's standard socket, so
// that Qt's first look for the bus fails at once instead of the D-Bus library forking the
// program to look for dbus-launch; a bus that is there, can be started or was named is left
// to the D-Bus library.
TEST(NoApplication, AnAbsentSessionBusIsNamedOnlyWhenNoneCanBeFoundOrStarted) {
  struct Saved {
    std::string name;
    std::optional<std::string> value;
  };
  std::vector<Saved> saved;
  for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "PATH"}) {
    const char* value = std::getenv(name);
    saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
  }
  struct Case {
    const char* what;
    bool busSocket, dbusLaunch;
    const char* named;  // the address already set, or null
    bool expectNamed;
  };
  const Case cases[] = {
      {"nothing there", false, false, nullptr, true},
      {"a bus at the standard place", true, false, nullptr, false},
      {"dbus-launch on PATH", false, true, nullptr, false},
      {"an address named by the user", false, false, "unix:path=/somewhere/else", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    yubtest::TempFolder runtime, tools;
    if (c.busSocket) runtime.write("bus", "");
    if (c.dbusLaunch) {
      const std::string launcher = tools.write("dbus-launch", "#!/bin/sh\n");
      std::filesystem::permissions(launcher, std::filesystem::perms::owner_all);
    }
    ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    ::setenv("PATH", tools.path().c_str(), 1);
    if (c.named)
      ::setenv("DBUS_SESSION_BUS_ADDRESS", c.named, 1);
    else
      ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    prepareQtHost();
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (c.expectNamed) {
      ASSERT_NE(address, nullptr);
      EXPECT_EQ(std::string(address), "unix:path=" + runtime.path("bus"));
    } else if (c.named) {
      ASSERT_NE(address, nullptr);
      EXPECT_EQ(std::string(address), c.named);
    } else {
      EXPECT_EQ(address, nullptr) << address;
    }
  }
  for (const Saved& entry : saved) {
    if (entry.value)
      ::setenv(entry.name.c_str(), entry.value->c_str(), 1);
    else
      ::unsetenv(entry.name.c_str());
  }
}
