// The application object `$$main`: its 34 names with their argument checks, the extension
// container, the deferred page commands and calls from other threads.
#include <QTest>
#include <atomic>
#include <thread>

#include "frame_fixture.h"
#include "browser/core/frame_model.h"
#include "objmodel/proxies.h"
#include "platform/thread_stop.h"

namespace frame_test {
namespace {

// Each test gets a fresh model, recording window and application object over the runtime that
// RuntimeTest loaded; nothing is shared between tests except the global type-to-search flag, which
// SetUp resets.
class AppObjectTest : public RuntimeTest {
protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // A failed runtime load in the base SetUp is an assertion, so nothing is built and TearDown
    // resets null pointers.
    if (HasFatalFailure()) return;
    model = std::make_unique<browser::FrameModel>(host, programFolder());
    window = std::make_unique<RecordingWindow>(journal);
    app = std::make_unique<browser::AppObject>(*model, *window);
    // The smart-keyboard test expects state 0 first; without this reset a previous test's switch
    // would leak into it.
    browser::setTypeToSearch(false);
  }
  void TearDown() override {
    // Reverse order of construction: the application object, built over the model and the window,
    // goes first.
    app.reset();
    window.reset();
    model.reset();
    RuntimeTest::TearDown();
  }
  RecordingView& view() { return window->recordingView(); }

  // An argument described as "s:text" (string), "i:n" (int), "o" (an object), "-" (a missing
  // argument).
  uint8_t call(const char* name, const std::vector<std::string>& args, YUB_X* result) {
    // Sized once before any pointer is taken, so the addresses pushed below stay valid; growing
    // the vector afterwards would leave them dangling.
    std::vector<YUB_X> values(args.size());
    std::vector<YUB_X*> pointers;
    for (size_t i = 0; i < args.size(); ++i) {
      const std::string& a = args[i];
      if (a == "-") {
        // A null pointer stands for the missing argument, unlike "s:" which passes an empty
        // string.
        pointers.push_back(nullptr);
        continue;
      }
      if (a.rfind("s:", 0) == 0) values[i].setString(a.substr(2));
      if (a.rfind("i:", 0) == 0) values[i].setInt(std::stoi(a.substr(2)));
      // A description matching none of the forms leaves an empty value that is still passed by
      // pointer.
      if (a == "o") values[i] = newObject();
      pointers.push_back(&values[i]);
    }
    return yubtest::call(app.get(), name, result, pointers);
  }

  // Its call list must stay empty: no row here reaches the host.
  browser_test::RecordingHost host;
  Journal journal;
  std::unique_ptr<browser::FrameModel> model;
  std::unique_ptr<RecordingWindow> window;
  std::unique_ptr<browser::AppObject> app;
};

TEST_F(AppObjectTest, EachNameChecksItsArgumentsAndReachesTheWindowOrView) {
  struct Row {
    const char* name;
    std::vector<std::string> args;
    uint8_t handled;
    std::vector<std::string> lines;
  };
  // Expected lines follow the recorders: popMainMenu with index 9 is recorded yet refused because
  // RecordingWindow answers only 0 to 5, copyToClipBoard joins only its string arguments ("a", 1,
  // "b" gives "ab"), and a non-string caption or note becomes empty.
  const Row rows[] = {
      // Refused: wrong counts, wrong kinds, missing arguments, empty commands.
      {"isType", {}, 0, {}},
      {"isType", {"i:1"}, 0, {}},
      {"openDesktop", {"i:3"}, 0, {}},
      {"openDesktop", {"-"}, 0, {}},
      {"onNewDesktop", {"s:x"}, 0, {}},
      {"onCmd", {}, 0, {}},
      {"onCmd", {"s:"}, 0, {}},
      {"onCmd", {"i:4"}, 0, {}},
      {"onCmd", {"s:a", "s:b", "s:c"}, 0, {}},
      {"onSmartkeyCmd", {"s:"}, 0, {}},
      {"onSmartkeyCmd", {"s:a", "s:b"}, 0, {}},
      {"messageBox", {}, 0, {}},
      {"messageBox", {"s:a", "s:b", "s:c"}, 0, {}},
      {"asynRefreshPage", {}, 0, {}},
      {"asynRefreshPage", {"-"}, 0, {}},
      {"asynReloadPage", {"o"}, 0, {}},
      {"onPageTitleChange", {}, 0, {}},
      {"onPageUrlChange", {"-"}, 0, {}},
      {"requestNewPage", {"s:http://x"}, 0, {}},
      {"requestNewPage", {}, 0, {}},
      {"setStatusbarText", {"i:5"}, 0, {}},
      {"setStatusbarText", {}, 0, {}},
      {"popMainMenu", {"o", "s:1"}, 0, {}},
      {"popMainMenu", {"i:1", "i:1"}, 0, {}},
      {"popMainMenu", {"o", "i:9"}, 0, {"popMainMenu 9"}},
      {"checkBeginDragingBorder", {}, 1, {"beginDrag"}},
      {"noSuchName", {}, 0, {}},
      // Handled.
      {"delete", {"i:1"}, 1, {}},
      {"isType", {"s:anything"}, 1, {}},
      {"popMainMenu", {"o", "i:2"}, 1, {"popMainMenu 2"}},
      {"minSize", {"i:1"}, 1, {"minimize"}},
      {"restoreSize", {}, 1, {"restoreSize"}},
      {"exit", {}, 1, {"postExit"}},
      {"goBack", {}, 1, {"goBack"}},
      {"goNext", {}, 1, {"goForward"}},
      {"refreshPage", {}, 1, {"refresh"}},
      {"showAbout", {}, 1, {"showAbout"}},
      {"switchTB_Nav", {}, 1, {"toggleNavBar"}},
      {"copyToClipBoard", {"s:a", "i:1", "s:b"}, 1, {"clipboard ab"}},
      {"copyToClipBoard", {}, 1, {"clipboard "}},
      {"messageBox", {"s:text"}, 1, {"messageBox text|"}},
      {"messageBox", {"i:12"}, 1, {"messageBox |"}},
      {"messageBox", {"s:text", "s:caption"}, 1, {"messageBox text|caption"}},
      {"onNewDesktop", {}, 1, {"newDesktop '\xc4\xac\xc8\xcf ' default "}},
      {"openDesktop", {"s:Work"}, 1, {"openDesktop Work"}},
      {"onCmd", {"s:cmd://x"}, 1, {"openCmdText cmd://x|"}},
      {"onCmd", {"s:cmd://x", "i:3"}, 1, {"openCmdText cmd://x|"}},
      {"onCmd", {"s:cmd://x", "s:note"}, 1, {"openCmdText cmd://x|note"}},
      {"onPageTitleChange", {"i:1"}, 1, {}},
      {"onPageTitleChange", {"o"}, 1, {"postRefreshTitles"}},
      {"onPageUrlChange", {"o"}, 1, {}},
      {"setStatusbarText", {"s:ready"}, 1, {"status ready"}},
  };
  for (const Row& row : rows) {
    std::string described = row.name;
    for (const std::string& a : row.args) described += " " + a;
    SCOPED_TRACE(described);
    // Cleared per row, so each row's lines are compared alone.
    journal.clear();
    YUB_X result;
    // The refusing drag: the window is maximised.
    window->maximized = std::string(row.name) == "checkBeginDragingBorder";
    // The drag row's handled value is overridden to 0: with the window maximised beginDrag answers
    // false, but it still writes its "beginDrag" line first, so the row's line still matches.
    const uint8_t expected =
        std::string(row.name) == "checkBeginDragingBorder" ? 0 : row.handled;
    EXPECT_EQ(call(row.name, row.args, &result), expected);
    EXPECT_EQ(journal.lines(), row.lines);
    // No name of the table may fall through to the host.
    EXPECT_TRUE(host.calls.empty());
  }
  // Every asynRefreshPage and asynReloadPage row was refused, so nothing was queued.
  EXPECT_EQ(app->queuedCount(), 0);
}

TEST_F(AppObjectTest, AnswersWithValuesAndRefusesWhereNoResultIsTaken) {
  YUB_X result;
  // With hasPage false the view reports no page, and the answer is an empty string.
  EXPECT_EQ(call("getCurPageTitleAndCmd", {}, &result), 1);
  EXPECT_TRUE(result.isString());
  EXPECT_STREQ(result.getCStr(), "") << "no page: not two line breaks";
  view().hasPage = true;
  view().pageTitle = "Home";
  view().pageUrl = "SCADA:///index.sca";
  EXPECT_EQ(call("getCurPageTitleAndCmd", {}, &result), 1);
  // Title and URL are each followed by CR LF.
  EXPECT_STREQ(result.getCStr(), "Home\r\nSCADA:///index.sca\r\n");
  EXPECT_EQ(call("getCurPageCmd", {}, &result), 1);
  EXPECT_STREQ(result.getCStr(), "SCADA:///index.sca");
  int32_t id = 0;
  EXPECT_EQ(call("getCurPageID", {}, &result), 1);
  // 7 is what RecordingView returns while it has a page.
  EXPECT_TRUE(result.getInt(id) && id == 7);
  EXPECT_EQ(call("isType", {"s:x"}, &result), 1);
  EXPECT_TRUE(result.getInt(id) && id == 0);

  // A value-returning name refuses (0) when the caller passes no result to fill.
  EXPECT_EQ(call("getSCADA_Path", {}, nullptr), 0);
  EXPECT_EQ(call("getSCADA_Path", {}, &result), 1);
  EXPECT_STREQ(result.getCStr(), "/yubBrowserData/SCADA");
  EXPECT_EQ(call("getCurrentDesktop_Path", {}, nullptr), 0);
  EXPECT_EQ(call("getCurrentDesktop_Path", {}, &result), 1);
  // desktopKey is unset, so the default desktop's folder is answered.
  EXPECT_EQ(result.getCStr(), model->desktopFolder("default")) << "no desktop: the default";
  view().desktopKey = "work";
  EXPECT_EQ(call("getCurrentDesktop_Path", {}, &result), 1);
  EXPECT_EQ(result.getCStr(), model->desktopFolder("work"));

  EXPECT_EQ(call("getSmartKeyboardState", {}, &result), 1);
  EXPECT_TRUE(result.getInt(id) && id == 0);
  // Flipping the state from 0 to 1 also turns on the global type-to-search flag checked two lines
  // down.
  EXPECT_EQ(call("switchSmartKeyboard", {}, nullptr), 1);
  EXPECT_EQ(call("getSmartKeyboardState", {}, &result), 1);
  EXPECT_TRUE(result.getInt(id) && id == 1);
  EXPECT_TRUE(browser::typeToSearchOn());
  EXPECT_EQ(call("getNavBarState", {}, &result), 1);
  EXPECT_TRUE(result.getInt(id) && id == 1);
  // The answer follows the window's navBarVisible, which starts true.
  window->navVisible = false;
  EXPECT_EQ(call("getNavBarState", {}, &result), 1);
  EXPECT_TRUE(result.getInt(id) && id == 0);
}

TEST_F(AppObjectTest, ScriptsKeepTheirOwnValuesOnTheExtension) {
  YUB_X name("myCounter"), value(41), back;
  // Names that are not application methods go to the extension container, which keeps the value
  // until read back.
  EXPECT_EQ(yubtest::call(app.get(), "set", nullptr, {&name, &value}), 1);
  EXPECT_EQ(yubtest::call(app.get(), "get", &back, {&name}), 1);
  int32_t got = 0;
  EXPECT_TRUE(back.getInt(got) && got == 41);
  YUB_X table("onCmd");
  EXPECT_EQ(yubtest::call(app.get(), "set", nullptr, {&table, &value}), 1)
      << "the container's own set, not a method of the table";
}

TEST_F(AppObjectTest, DeferredCommandsRunOnTheTickInOrderAndDropWhatCannotRun) {
  YUB_X pageA = newObject(), pageB = newObject(), gone = newObject();
  view().pages[pageA.getObject()] = "A";
  view().pages[pageB.getObject()] = "B";
  YUB_X file("/next.sca"), empty(""), number(3);
  // Pushing accepts anything: the unknown page, the number and the empty reload are all queued,
  // giving 8 with the stray value.
  EXPECT_EQ(yubtest::call(app.get(), "asynRefreshPage", nullptr, {&pageA}), 1);
  EXPECT_EQ(yubtest::call(app.get(), "asynRefreshPage", nullptr, {&pageB}), 1);
  EXPECT_EQ(yubtest::call(app.get(), "asynRefreshPage", nullptr, {&gone}), 1);
  EXPECT_EQ(yubtest::call(app.get(), "asynRefreshPage", nullptr, {&number}), 1);
  EXPECT_EQ(yubtest::call(app.get(), "asynReloadPage", nullptr, {&pageA, &empty}), 1);
  EXPECT_EQ(yubtest::call(app.get(), "asynReloadPage", nullptr, {&pageB, &file}), 1);
  EXPECT_EQ(yubtest::call(app.get(), "asynRefreshPage", nullptr, {&pageA}), 1);
  YUB_X stray(5);
  EXPECT_TRUE(app->pushAsyncCmd(stray));
  EXPECT_TRUE(journal.lines().empty()) << "nothing runs before the tick";
  EXPECT_EQ(app->queuedCount(), 8);

  // One tick drains the queue in order; the unknown page, the number, the reload with an empty
  // file and the stray 5 run nothing, leaving four lines, with A refreshed twice.
  app->runAsyncCmd();
  EXPECT_EQ(journal.lines(), (std::vector<std::string>{"refreshPage A", "refreshPage B",
                                                       "reloadPage B /next.sca",
                                                       "refreshPage A"}));
  EXPECT_EQ(app->queuedCount(), 0);
}

TEST_F(AppObjectTest, ANewPageRequestedByWebContentNeverStartsPrograms) {
  browser_test::RecordingWindowObject web;
  // The fake web window answers only getNewPageUrl with a result to fill, refusing every other
  // call.
  web.reply = [](YUB_CallRecord* r) -> uint8_t {
    if (std::string(r->name) != "getNewPageUrl" || r->result == nullptr) return 0;
    r->result->setString("system:calc");
    return 1;
  };
  YUB_X webWindow(static_cast<YUB_IEntry*>(&web));
  EXPECT_EQ(yubtest::call(app.get(), "requestNewPage", nullptr, {&webWindow}), 1);
  EXPECT_EQ(web.calls, std::vector<std::string>{"getNewPageUrl()"});
  // The open is deferred, so nothing reaches the view until the tick; it then opens with programs
  // not allowed.
  app->runAsyncCmd();
  EXPECT_EQ(journal.lines(), std::vector<std::string>{"openCmd system:calc no-programs"});
}

TEST_F(AppObjectTest, ARefreshThatQueuesARefreshRunsItOnTheNextTick) {
  YUB_X page = newObject();
  view().pages[page.getObject()] = "P";
  int refreshes = 0;
  view().onRefresh = [&](YUB_IEntry* window) {
    // After three re-queues the callback stops, so the test cannot loop forever.
    if (++refreshes > 3) return;
    YUB_X again(window);
    yubtest::call(app.get(), "asynRefreshPage", nullptr, {&again});
  };
  yubtest::call(app.get(), "asynRefreshPage", nullptr, {&page});
  // A tick runs only what was queued when it began: the refresh queued from inside the refresh
  // waits, leaving one entry.
  app->runAsyncCmd();
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(app->queuedCount(), 1);
  app->runAsyncCmd();
  EXPECT_EQ(refreshes, 2);
}

TEST_F(AppObjectTest, CallsFromAnotherThreadRunOnTheGuiThreadAndGiveUpWhenStopped) {
  std::atomic<int> answers{-1};
  YUB_X text("from a worker");
  // Each call from this thread waits for the GUI thread; both succeeding gives 1 + 1 = 2.
  std::thread worker([&] {
    YUB_X result;
    const uint8_t status = yubtest::call(app.get(), "setStatusbarText", nullptr, {&text});
    const uint8_t id = yubtest::call(app.get(), "getCurPageID", &result, {});
    answers = status + id;
  });
  // qWaitFor spins the GUI event loop, which is what serves the worker's calls; 5000 ms bounds the
  // wait.
  EXPECT_TRUE(QTest::qWaitFor([&] { return answers.load() == 2; }, 5000));
  worker.join();
  EXPECT_EQ(journal.lines(), std::vector<std::string>{"status from a worker"});
  // Each journal line was written on the GUI thread, not the worker.
  EXPECT_TRUE(journal.allOnGuiThread());

  // A worker asked to stop while it waits for the GUI thread answers 0 and runs nothing.
  journal.clear();
  std::atomic<int> stopped{-1};
  std::thread stopping([&] {
    // The scope installs a stop for this thread, and requesting it before the call makes the wait
    // give up at once.
    platform::ThreadStopScope scope(std::make_shared<platform::ThreadStop>());
    platform::currentThreadStop()->request();
    stopped = yubtest::call(app.get(), "setStatusbarText", nullptr, {&text});
  });
  stopping.join();  // the GUI thread never serves it: the wait gives up by itself
  EXPECT_EQ(stopped.load(), 0);
  // Anything the refused call had left queued would run now; the journal stays empty.
  QCoreApplication::processEvents();
  EXPECT_TRUE(journal.lines().empty());
}

}  // namespace
}  // namespace frame_test
