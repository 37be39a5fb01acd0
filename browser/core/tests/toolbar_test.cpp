// The SCADA toolbar bar's script face and window, without a SCADA window object.
#include <QTest>
#include <QThread>
#include <QWidget>
#include <atomic>
#include <thread>

#include "browser/core/testing/browser_fixture.h"
#include "gui/qt_window.h"
#include "gui/window.h"
#include "gui/window_styles.h"
#include "host/screen/toolbar_scada.h"
#include "objmodel/named_call.h"
#include "objmodel/proxies.h"
#include "platform/thread_stop.h"

namespace browser_test {
namespace {

namespace win = gui::win;

// Sends a method to the bar: its answer, and the result's int (or -1 without one).
struct Answer {
  // Nonzero when the bar took the method with those arguments; zero when it refused them.
  int handled;
  int32_t result;
  bool operator==(const Answer&) const = default;
};
// Goes through objmodel::sendCall, so the bar's entry sees the same record a script call would
// build.
Answer call(hostgui::ToolbarSCADA& bar, const char* name, std::initializer_list<YUB_X*> args) {
  YUB_X result;
  int handled = objmodel::sendCall(&bar, name, &result, args);
  int32_t value = -1;
  // A result that is not an int, or that cannot be read, gives -1, so "no int answer" reads the
  // same in every case.
  if (!result.isInt() || !result.getInt(value)) value = -1;
  return {handled, value};
}

// Each test gets a fresh top-level 400 by 300 window to serve as the bar's live parent, and it is
// destroyed afterwards.
class ToolbarTest : public ::testing::Test {
protected:
  void SetUp() override {
    frame = gui::Window::create(0, 0, {0, 0, 400, 300}, 0, nullptr);
    // An assertion failing in SetUp ends the test before its body runs against a dead parent.
    ASSERT_TRUE(frame.alive());
  }
  void TearDown() override { frame.destroy(); }
  gui::Window frame;
};

// Wrong name case ("CreateWnd"), too few or too many arguments, and a string where an int is
// wanted are all refused with 0. The right shapes are handled even though the bar has no window
// and no window object.
TEST_F(ToolbarTest, ScriptFaceRefusesWhatItDoesNotKnow) {
  hostgui::ToolbarSCADA bar;
  EXPECT_TRUE(bar.scadaWindow().isNone()) << "no runtime, no window object";
  YUB_X one(1), text("x");
  struct {
    const char* name;
    std::vector<YUB_X*> args;
    Answer answer;
  } cases[] = {
      {"delete", {}, {0, -1}},
      {"CreateWnd", {}, {0, -1}},
      {"createWnd", {&one, &one}, {0, -1}},
      {"createWnd", {&one, &text, &one}, {0, -1}},
      {"getWndHandle", {&one}, {0, -1}},
      {"modifyStyle", {&one}, {0, -1}},
      {"loadScadaFile", {}, {0, -1}},
      {"loadScadaFile", {&one}, {0, -1}},
      {"getWndHandle", {}, {1, 0}},
      {"loadScadaFile", {&text}, {1, 0}},  // no window object: nothing loaded
      {"redrawWnd", {&one, &text}, {1, -1}},
  };
  // The record is filled by hand here and bar.entry is called directly, so the null-record case
  // below takes the same path.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    YUB_X result;
    YUB_CallRecord record{};
    record.name = c.name;
    record.result = &result;
    // argv has no bounds check of its own; the longest case here has three arguments.
    record.argc = static_cast<uint16_t>(c.args.size());
    for (std::size_t i = 0; i < c.args.size(); ++i) record.argv[i] = c.args[i];
    // The result starts at -1 and stays there unless the bar writes an int.
    Answer got{bar.entry(&record), -1};
    if (result.isInt()) result.getInt(got.result);
    EXPECT_EQ(got, c.answer);
  }
  // A null record is refused rather than read.
  EXPECT_EQ(bar.entry(nullptr), 0);
}

TEST_F(ToolbarTest, CreateWndTakesOnlyALiveParentAndMakesOneWindow) {
  hostgui::ToolbarSCADA bar;
  // 987654321 is meant to name no live window, and 0 is no window at all; both are handled but
  // answer 0.
  YUB_X unknown(987654321), zero(0), style(static_cast<int32_t>(0x4)), id(59393);
  EXPECT_EQ(call(bar, "createWnd", {&unknown, &style, &id}), (Answer{1, 0}));
  EXPECT_EQ(call(bar, "createWnd", {&zero, &style, &id}), (Answer{1, 0}));
  // A refused parent leaves no window behind, so windowHandle stays 0.
  EXPECT_EQ(bar.windowHandle(), 0) << "nothing made";

  YUB_X parent(frame.handle());
  EXPECT_EQ(call(bar, "createWnd", {&parent, &style, &id}), (Answer{1, 1}));
  const int32_t handle = bar.windowHandle();
  ASSERT_NE(handle, 0);
  // Wraps the bar's handle so the test can check the child's parent, id and visibility.
  gui::Window window(handle);
  EXPECT_EQ(window.parent(), frame.handle());
  EXPECT_EQ(window.id(), 59393);
  // The window is visible although only style 0x4 was asked for: create adds WS_CHILD and
  // WS_VISIBLE, as the style test below shows.
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(call(bar, "getWndHandle", {}), (Answer{1, handle}));
  // An existing window is kept: 1, nothing new.
  YUB_X otherId(7);
  // The second createWnd still answers 1, but the handle and the first id 59393 stay; id 7 is
  // never applied.
  EXPECT_EQ(call(bar, "createWnd", {&parent, &style, &otherId}), (Answer{1, 1}));
  EXPECT_EQ(bar.windowHandle(), handle);
  EXPECT_EQ(window.id(), 59393);
}

// A bar page's worker thread calling the bar: the window is made on the GUI thread while the
// worker waits; a worker asked to stop gets 0 and nothing is made.
TEST_F(ToolbarTest, AWorkersCallsRunOnTheGuiThread) {
  hostgui::ToolbarSCADA bar;
  YUB_X parent(frame.handle()), style(static_cast<int32_t>(0x4)), id(59393);
  std::atomic<int> stoppedAnswer{-1};
  // ThreadStopScope gives this thread its own stop, and request() is called before createWnd, so
  // the wait for the GUI thread gives up at once.
  std::thread stopping([&] {
    platform::ThreadStopScope scope(std::make_shared<platform::ThreadStop>());
    platform::currentThreadStop()->request();
    // Only the handled flag is kept; the atomic lets the main thread read it after join.
    stoppedAnswer = call(bar, "createWnd", {&parent, &style, &id}).handled;
  });
  stopping.join();  // never served: the wait gives up by itself
  // A stopped worker gets 0 even though its arguments are valid.
  EXPECT_EQ(stoppedAnswer.load(), 0);
  EXPECT_EQ(bar.windowHandle(), 0);

  std::atomic<bool> done{false};
  Answer answer{};
  // This worker has no stop requested, so it waits until the GUI thread makes the window.
  std::thread worker([&] {
    answer = call(bar, "createWnd", {&parent, &style, &id});
    done = true;
  });
  // qWaitFor keeps the main thread's event loop running, for up to 5000 ms, which is what lets the
  // worker's request be served.
  EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 5000));
  worker.join();
  EXPECT_EQ(answer, (Answer{1, 1}));
  QWidget* widget = gui::qtWidget(bar.windowHandle());
  ASSERT_NE(widget, nullptr);
  // The widget belongs to the main (GUI) thread, not to the worker that asked for it.
  EXPECT_EQ(widget->thread(), QThread::currentThread());
}

TEST_F(ToolbarTest, ModifyStyleActsOnVisibleAndDisabledAndKeepsTheRest) {
  hostgui::ToolbarSCADA bar;
  // create is called directly with parent, style 0x4 and id 1, with no script call involved.
  ASSERT_TRUE(bar.create(frame.handle(), 0x4, 1));
  gui::Window window(bar.windowHandle());
  const uint32_t start = bar.style();
  EXPECT_EQ(start, win::WS_CHILD | win::WS_VISIBLE | 0x4);

  // modifyStyle takes two ints: the first is the bits to remove, the second the bits to add.
  YUB_X text("WS_VISIBLE"), visible(static_cast<int32_t>(win::WS_VISIBLE)), none(0),
      disabled(static_cast<int32_t>(win::WS_DISABLED)), bits(static_cast<int32_t>(0x30));
  // A string where an int is wanted is still handled (1), but the style stays as it was.
  EXPECT_EQ(call(bar, "modifyStyle", {&text, &none}), (Answer{1, -1})) << "handled";
  EXPECT_EQ(bar.style(), start) << "but nothing changed";
  EXPECT_EQ(call(bar, "modifyStyle", {&visible}), (Answer{0, -1})) << "one argument";

  // Removing WS_VISIBLE and adding WS_DISABLED hides the window and disables it.
  EXPECT_EQ(call(bar, "modifyStyle", {&visible, &disabled}), (Answer{1, -1}));
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(window.isEnabled());
  // Swapping the arguments adds WS_VISIBLE back and removes WS_DISABLED.
  EXPECT_EQ(call(bar, "modifyStyle", {&disabled, &visible}), (Answer{1, -1}));
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(window.isEnabled());
  // Bits other than visible and disabled are only added to the stored style: 0x30 is ORed into
  // start.
  EXPECT_EQ(call(bar, "modifyStyle", {&none, &bits}), (Answer{1, -1}));
  EXPECT_EQ(bar.style(), start | 0x30);
}

}  // namespace
}  // namespace browser_test

#include "host/runtime/runtime_binding.h"

namespace browser_test {
namespace {

// The calls the bar makes of its SCADA window object, with the real runtime (its containers)
// and a stand-in window object.
class ToolbarCallsTest : public BrowserTest {
protected:
  // The runtime loads from the temporary program folder, so its libraries must be linked in first.
  void SetUp() override {
    BrowserTest::SetUp();
    linkLibraries();
    ASSERT_TRUE(runtime.loadRuntimeAndModules(programFolder()));
    frame = gui::Window::create(0, 0, {0, 0, 400, 300}, gui::win::WS_VISIBLE, nullptr);
  }
  // The frame goes before the runtime is unloaded, the reverse of SetUp.
  void TearDown() override {
    frame.destroy();
    runtime.unloadRuntimeAndModules();
    BrowserTest::TearDown();
  }
  hostkit::RuntimeBinding runtime;
  gui::Window frame;
};

TEST_F(ToolbarCallsTest, CreationLoadingAndResizeDriveTheWindowObject) {
  RecordingWindowObject window;
  gui::Window page;
  int32_t contextSize = -1;
  // getWndHandle answers with the page's handle, which is 0 until the page exists. createWnd and
  // loadScadaFile answer 1, and a two-argument loadScadaFile records the size of the context
  // passed second.
  window.reply = [&](YUB_CallRecord* r) -> uint8_t {
    const std::string name = r->name;
    if (name == "getWndHandle" && r->result) r->result->setInt(page.handle());
    if ((name == "loadScadaFile" || name == "createWnd") && r->result) r->result->setInt(1);
    if (name == "loadScadaFile" && r->argc == 2)
      contextSize = Wrapper_YUB_IContainer(*r->argv[1]).getSize();
    return 1;
  };
  // The calls but the size queries, which every size change makes.
  auto sent = [&] {
    std::vector<std::string> calls;
    for (const std::string& c : window.calls)
      if (c != "getWndHandle()") calls.push_back(c);
    return calls;
  };
  {
    // The inner scope ends the bar before the recording object and the page window it refers to.
    hostgui::ToolbarSCADA bar;
    // The window object is set before create, so create drives it.
    bar.scadaWindow().setObject(&window);
    bar.pageFile = "/TB_Main.SCA";
    ASSERT_TRUE(bar.create(frame.handle(), 0, 5));
    const std::string barHandle = std::to_string(bar.windowHandle());
    // create sends createWnd with the bar's handle and page id 100, then loads pageFile with no
    // context, then passes the bar as $$scadaWndParent.
    EXPECT_EQ(sent(), (std::vector<std::string>{
                                "createWnd(int " + barHandle + ", int 100)",
                                "loadScadaFile(string '/TB_Main.SCA')",
                                "setContextVar(string '$$scadaWndParent', object)"}));
    // The object passed last, through setContextVar, is the bar itself.
    EXPECT_EQ(window.objects.back(), static_cast<YUB_IEntry*>(&bar));

    // The script method: a fresh empty context, the page variables, then "onLoad" with the
    // window's own object first.
    window.calls.clear();
    window.objects.clear();
    YUB_X path("/TB_Nav.SCA"), result;
    // Here the script's loadScadaFile sends a context object, unlike the load made at create.
    EXPECT_EQ(objmodel::sendCall(&bar, "loadScadaFile", &result, {&path}), 1);
    int32_t loaded = 0;
    EXPECT_TRUE(result.getInt(loaded) && loaded == 1);
    EXPECT_EQ(sent(), (std::vector<std::string>{
                                "loadScadaFile(string '/TB_Nav.SCA', object)",
                                "setContextVar(string '$$scadaWndParent', object)",
                                "doEvent(object self, string 'onLoad')"}));
    EXPECT_EQ(contextSize, 0) << "an empty context: the page gets no $$main";

    // The window object's window fills the bar whenever the bar's size changes.
    page = gui::Window::create(bar.windowHandle(), 100, {0, 0, 10, 10}, gui::win::WS_VISIBLE,
                               nullptr);
    // Moving the bar to 320 by 28 must fit the page to the bar's whole client area.
    gui::Window(bar.windowHandle()).move({0, 0, 320, 28});
    std::optional<gui::WindowRect> rect = page.rect();
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->width, 320);
    EXPECT_EQ(rect->height, 28);
    EXPECT_EQ(rect->x, 0);
    EXPECT_EQ(rect->y, 0);
    // The window object is taken off the bar before the bar is destroyed at the end of the scope.
    bar.scadaWindow().clear();
  }
}

}  // namespace
}  // namespace browser_test
