/*
 * Implements the input-test fixture: pages are built from LDL text in which each event line runs a
 * script appending a token to "$$log.s", and they are loaded with "$$log" and "$$main" (the
 * recording host) in the given context. The host keeps the text of each "onCmd" call and then runs
 * its hook. Control bricks are added to the loaded root directly, their event scripts set on their
 * property objects.
 */
#include "events_fixture.h"

#include <QTest>
#include <cstring>

#include "objmodel/named_call.h"
#include "objmodel/stubs.h"

namespace pw_test {

// Answers 0 for any name but "onCmd", leaving the call unanswered.
uint8_t RecordingHost::entry(YUB_CallRecord* record) noexcept {
  if (record == nullptr || record->name == nullptr || std::strcmp(record->name, "onCmd") != 0)
    return 0;
  // One argument is recorded as its text; any other count is recorded as a marker such as "<argc
  // 2>".
  std::string text = record->argc == 1 && record->argv[0] != nullptr
                         ? textOf(*record->argv[0]->deref())
                         : "<argc " + std::to_string(record->argc) + ">";
  commands.push_back(text);
  if (onCommand) onCommand();
  return 1;
}

// Each token is followed by a space, so logging "a" then "b" leaves "a b " in the log.
std::string logs(const std::string& token) { return "$$log.s = $$log.s + \"" + token + " \";"; }

std::string brickLdl(const std::string& name, int x, int y, int w, int h,
                     const std::vector<std::pair<std::string, std::string>>& events) {
  std::string out = "%\t" + name + "\n[type]\tbrick\n(x)\t" + std::to_string(x) + "\n(y)\t" +
                    std::to_string(y) + "\n(width)\t" + std::to_string(w) + "\n(height)\t" +
                    std::to_string(h) + "\n[bgn.color]\tRed\n";
  // Each event becomes a line "[event]\t" followed by the logging script for its token.
  for (const auto& [event, token] : events) out += "[" + event + "]\t" + logs(token) + "\n";
  return out;
}

void EventsTest::createWindow() {
  parent = gui::Window::create(0, 0, {0, 0, 300, 200}, gui::win::WS_VISIBLE, nullptr);
  ASSERT_TRUE(window.createWnd(parent.handle(), 100,
                               gui::win::WS_CLIPCHILDREN | gui::win::WS_VISIBLE));
  gui::Window(window.windowHandle()).move({0, 0, 200, 100});
  (void)QTest::qWaitFor([&] { return gui::Window(window.windowHandle()).clientRect().value_or(gui::WindowRect{}).width == 200; });
  EXPECT_EQ(gui::Window(window.windowHandle()).clientRect().value_or(gui::WindowRect{}).width, 200);
}

void EventsTest::load(const std::string& script, const std::vector<std::string>& names,
                      const std::string& bricksLdl) {
  std::string ldl = "%\t$$I\n[type]\tbrick_combination\n%\t$$I.sons\n";
  for (const std::string& name : names) ldl += "[]\t" + name + "\n";
  ldl += bricksLdl;
  folder.write("page.sca", pageText(script, ldl));
  // A new log object for each load, so nothing logged before this load remains; clearLog gives it
  // an empty "s" for the first append.
  log_ = newObject();
  clearLog();
  YUB_X given = newObject(), logKey("$$log"), mainKey("$$main"), main;
  main.setObject(&host);
  call(given.getObject(), "set", nullptr, {&logKey, &log_});
  call(given.getObject(), "set", nullptr, {&mainKey, &main});
  window.loadPage(folder.sys("page.sca").c_str(), given.getObject());
}

void EventsTest::clearLog() {
  YUB_X key("s"), empty("");
  call(log_.getObject(), "set", nullptr, {&key, &empty});
}

ControlBrick* EventsTest::addControlBrick(
    int type, int ctrlId, int32_t child, gui::WindowRect box,
    const std::vector<std::pair<std::string, std::string>>& events) {
  auto* brick = new ControlBrick(type, ctrlId, child);
  brick->x = box.x;
  brick->y = box.y;
  brick->width = box.width;
  brick->height = box.height;
  brick->parent = window.rootGroup();
  // The property object must exist before the event scripts are set into it.
  objmodel::sendUtil_assureObject(&brick->properties);
  for (const auto& [event, token] : events) {
    YUB_X key(event), script(logs(token));
    call(brick->properties.getObject(), "set", nullptr, {&key, &script});
  }
  window.rootGroup()->sons.push_back(brick);
  return brick;
}

}  // namespace pw_test
