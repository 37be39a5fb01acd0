// The HTML brick over the recording web view and the Go board brick with and without a
// board object, in a real (offscreen) page window of the recording double.
#include <algorithm>

#include "gui/testing/fake_web_view.h"
#include "gui/window.h"
#include "scada/bricks/hosted_bricks.h"
#include "../brick_host.h"

namespace {

using bricks_test::BrickHost;
using gui::testing::FakeWebView;

// Fixture for bricks on a recording page. After the base setup it replaces the page with a
// FakePageWindow built with true.
class HostedBricks : public BrickHost {
protected:
  void SetUp() override {
    BrickHost::SetUp();
    // Must follow BrickHost::SetUp, so that loadPage and the bricks use this page.
    page = std::make_unique<scada::testing::FakePageWindow>(true);
  }
  // The call on the brick's script face.
  static uint8_t callOn(ScadaBrick* brick, const char* name, YUB_X* result,
                        std::initializer_list<YUB_X*> args = {}) {
    // Goes through the property object, so the object's own names answer before the brick's
    // tables.
    return objmodel::sendCall(brick->properties.getObject(), name, result, args);
  }
  // Gives null for any brick that is not an HTML brick; the ASSERT_NE checks below rely on this.
  static ScadaBrick_HTML* html(ScadaBrick* brick) { return dynamic_cast<ScadaBrick_HTML*>(brick); }

  // Lives as long as each test. The static_casts to FakeWebView below rely on the views the bricks
  // make being fakes.
  FakeWebView::Installed fakes;
};

// Two HTML bricks in one group, one in each of two nested groups.
const char* kHtmlPage =
    "%\t$$I\n[type]\tbrick_combination\n%\t$$I.sons\n[]\t$a\n[]\t$b\n[]\t$g1\n[]\t$g2\n"
    "%\t$a\n[type]\tbrick_HTML\n(url)\thttp://127.0.0.1/a.html\n(width)\t100\n(height)\t50\n"
    "%\t$b\n[type]\tbrick_HTML\n(url)\thttp://127.0.0.1/b.html\n"
    "%\t$g1\n[type]\tbrick_combination\n%\t$g1.sons\n[]\t$c\n"
    "%\t$c\n[type]\tbrick_HTML\n"
    "%\t$g2\n[type]\tbrick_combination\n%\t$g2.sons\n[]\t$d\n"
    "%\t$d\n[type]\tbrick_HTML\n";

// $a and $b share the root group and count 1000 and 1001. $c and $d each sit in a group of their
// own, so both start again at 1000.
TEST_F(HostedBricks, HtmlIdsCountWithinTheirGroup) {
  ScadaBrick_Combination& r = loadPage(kHtmlPage);
  struct Case {
    const char* name;
    int32_t id;
  } cases[] = {{"$a", 1000}, {"$b", 1001}, {"$c", 1000}, {"$d", 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScadaBrick_HTML* brick = html(r.findByName(c.name));
    ASSERT_NE(brick, nullptr);
    EXPECT_EQ(brick->getCtrlId(), c.id);
    EXPECT_EQ(gui::Window(brick->getChildHwnd()).parent(), page->windowHandle());
    ASSERT_NE(brick->browser, nullptr);
    EXPECT_TRUE(brick->browser->silent());
  }
  ScadaBrick_HTML* a = html(r.findByName("$a"));
  EXPECT_EQ(static_cast<FakeWebView*>(a->browser.get())->navigations,
            std::vector<std::string>{"http://127.0.0.1/a.html"});
  // $c was given no url, so its view never navigated.
  EXPECT_EQ(static_cast<FakeWebView*>(html(r.findByName("$c"))->browser.get())->navigations.size(),
            0u);  // no address, nothing loaded
  // The view lies over the content rectangle.
  std::optional<gui::WindowRect> box = gui::Window(a->getChildHwnd()).rect();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->width, 100);
  EXPECT_EQ(box->height, 50);

  // Built again: the earlier view goes, the id is counted afresh.
  const int32_t before = a->getChildHwnd();
  // Rebuilds $a from its own properties. The old child window is destroyed, and exactly four views
  // stay alive, one for each HTML brick.
  a->createFromObject(page.get(), &r, a->properties);
  EXPECT_FALSE(gui::Window(before).alive());
  EXPECT_EQ(FakeWebView::live().size(), 4u);
  // The id is counted while the old view still answers 1000 (and $b 1001).
  EXPECT_EQ(a->getCtrlId(), 1002);
}

TEST_F(HostedBricks, HtmlNavigateWantsOneNonEmptyText) {
  ScadaBrick_Combination& r = loadPage(kHtmlPage);
  ScadaBrick_HTML* a = html(r.findByName("$a"));
  ASSERT_NE(a, nullptr);
  auto* view = static_cast<FakeWebView*>(a->browser.get());
  // Each case's arguments point at these values, so they must outlive the table.
  YUB_X empty(""), one("http://127.0.0.1/next.html"), two("x"), number(5), result;
  struct Case {
    const char* what;
    std::initializer_list<YUB_X*> args;
    uint8_t answer;
  } cases[] = {
      {"no argument", {}, 0},
      {"empty text", {&empty}, 0},
      {"two arguments", {&one, &two}, 0},
      {"a number", {&number}, 0},
      {"one address", {&one}, 1},
  };
  // Only a single non-empty text is accepted. So navigations ends with two entries: the address
  // loaded at build time and the one accepted here.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(callOn(a, "navigate", &result, c.args), c.answer);
  }
  EXPECT_EQ(view->navigations.back(), "http://127.0.0.1/next.html");
  EXPECT_EQ(view->navigations.size(), 2u);
  // navigate changes only what the view shows. The url field, the "url" property and the design
  // code all keep the loaded address.
  EXPECT_EQ(a->url, "http://127.0.0.1/a.html");  // the saved address stays
  std::string prop;
  ASSERT_TRUE(a->getPropText("url", prop));
  EXPECT_EQ(prop, "http://127.0.0.1/a.html");
  std::string own;
  EXPECT_TRUE(a->writeOwnDesignCode(own));
  // The design code for a set url: the name in parentheses, a tab, the value and CRLF.
  EXPECT_EQ(own, "(url)\thttp://127.0.0.1/a.html\r\n");

  // Starts as the int 7, so the check sees it replaced by an empty text.
  YUB_X newUrl(7);
  EXPECT_EQ(callOn(a, "getNewURL", &newUrl), 1);
  EXPECT_TRUE(newUrl.isString());
  EXPECT_EQ(text(newUrl), "");
  YUB_X name;
  // getName is not among the HTML brick's own names, so the call falls through to the brick base.
  EXPECT_EQ(callOn(a, "getName", &name), 1);  // the brick base's table answers after
  EXPECT_EQ(text(name), "$a");
  // The window base's names come first.
  YUB_X title("page title"), got;
  // The window base answers setWindowText. The text it stores is then read back both through
  // getWindowText and as the "text" property.
  EXPECT_EQ(callOn(a, "setWindowText", nullptr, {&title}), 1);
  EXPECT_EQ(callOn(a, "getWindowText", &got), 1);
  EXPECT_EQ(text(got), "page title");
  ASSERT_TRUE(a->getPropText("text", prop));
  EXPECT_EQ(prop, "page title");
}

TEST_F(HostedBricks, NewWindowRequestsReachThePageUnchanged) {
  ScadaBrick_Combination& r = loadPage(kHtmlPage);
  auto* view = static_cast<FakeWebView*>(html(r.findByName("$b"))->browser.get());
  // The text contains quotes and command-like parts. It must reach the page byte for byte, and
  // with the user flag as given.
  const std::string address = "system:run');$$main->onCmd('cmd:evil";
  view->askNewWindow(address, true);
  view->askNewWindow("http://127.0.0.1/x?q='a'", false);
  ASSERT_EQ(page->newWindowRequests.size(), 2u);
  EXPECT_EQ(page->newWindowRequests[0].address, address);
  EXPECT_TRUE(page->newWindowRequests[0].userInitiated);
  EXPECT_EQ(page->newWindowRequests[1].address, "http://127.0.0.1/x?q='a'");
  EXPECT_FALSE(page->newWindowRequests[1].userInitiated);
  // No brick event was fired while the two requests were handed on.
  EXPECT_TRUE(page->firedEvents.empty());  // nothing ran
}

TEST_F(HostedBricks, HtmlInDesignModeAndByTool) {
  // Set before loading, so the HTML bricks are built disabled.
  page->setDesignMode(true);
  ScadaBrick_Combination& r = loadPage(kHtmlPage);
  ScadaBrick_HTML* a = html(r.findByName("$a"));
  EXPECT_FALSE(gui::Window(a->getChildHwnd()).isEnabled());

  ScadaBrick_HTML tool;
  // Builds a brick for the tool at 30,40 and records a tool frame at that x. Its id is counted in
  // the root group, where $a and $b already hold 1000 and 1001.
  tool.createForTool(page.get(), 30, 40);
  ASSERT_EQ(page->toolFrames.size(), 1u);
  EXPECT_EQ(page->toolFrames[0].x, 30);
  EXPECT_EQ(tool.getCtrlId(), 1002);  // after $a and $b of the root group
}

// A board object of a Go module: records the names it is sent.
class FakeBoard : public YUB_IEntry {
public:
  // Records the name and each argument read as an int; n starts at 0 for each argument. It answers
  // getWndHandle with its window's handle and builds a real window on createWnd. It returns 1 for
  // every name.
  uint8_t entry(YUB_CallRecord* r) noexcept override {
    std::string line = r->name;
    for (uint16_t i = 0; i < r->argc; ++i) {
      int32_t n = 0;
      r->argv[i]->getInt(n);
      line += " " + std::to_string(n);
    }
    calls.push_back(line);
    if (line.rfind("getWndHandle", 0) == 0 && r->result) r->result->setInt(window.handle());
    // createWnd's first argument is the parent handle and its second the control id. The window
    // made here is what getWndHandle later returns to the brick.
    if (line.rfind("createWnd", 0) == 0 && r->argv[0]->getInt(parent)) {
      int32_t id = 0;
      r->argv[1]->getInt(id);
      window = gui::Window::create(parent, id, {}, 0, nullptr);
    }
    return 1;
  }
  std::vector<std::string> calls;
  int32_t parent = 0;
  gui::Window window;
};

// With no board object the brick makes no child window and leaves id 13000 unused. It writes no
// design code and leaves "kept" untouched. Only base names such as getName answer; setBoardSize
// and any other name answer 0.
TEST_F(HostedBricks, GoWithoutTheModuleIsInert) {
  ScadaBrick_Combination& r = loadPage(
      "%\t$$I\n[type]\tbrick_combination\n%\t$$I.sons\n[]\t$go\n"
      "%\t$go\n[type]\tbrick_goWnd\n(sizeX)\t9\n(sizeY)\t9\n");
  auto* go = dynamic_cast<ScadaBrick_GoWnd*>(r.findByName("$go"));
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->goWnd.getObject(), nullptr);
  EXPECT_EQ(go->getChildHwnd(), 0);
  EXPECT_FALSE(page->hasChildWithId(13000));
  std::string own = "kept";
  EXPECT_TRUE(go->writeOwnDesignCode(own));
  EXPECT_EQ(own, "kept");
  YUB_X result;
  EXPECT_EQ(callOn(go, "getName", &result), 1);
  EXPECT_EQ(callOn(go, "setBoardSize", &result), 0);
  EXPECT_EQ(callOn(go, "anything", &result), 0);
  // Both calls must cope with a child handle of 0.
  go->showBrick(0);  // no window: nothing to hide, no crash
  go->moveChildWindow();
}

TEST_F(HostedBricks, GoDrivesItsBoardObject) {
  // setBoardSize is sent only when both sizeX and sizeY are given, with x first. The file's 13 and
  // 19 arrive as "setBoardSize 13 19".
  struct Case {
    const char* members;
    const char* sizeCall;  // null: none
  } cases[] = {
      {"(sizeX)\t13\n", nullptr},
      {"(sizeY)\t13\n", nullptr},
      {"(sizeX)\t13\n(sizeY)\t19\n", "setBoardSize 13 19"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.members);
    FakeBoard board;
    ScadaBrick_GoWnd go;
    // Set before initFromObject, so the brick's first call, createWnd on the page window with id
    // 13000, reaches this board.
    go.goWnd.setObject(&board);
    YUB_X object = ldlObject(std::string("%\t$go\n(x)\t0\n") + c.members);
    go.initFromObject(page.get(), member(object, "$go"));
    ASSERT_GE(board.calls.size(), 1u);
    EXPECT_EQ(board.calls[0], "createWnd " + std::to_string(page->windowHandle()) + " 13000");
    const bool sized =
        std::any_of(board.calls.begin(), board.calls.end(),
                    [](const std::string& call) { return call.rfind("setBoardSize", 0) == 0; });
    EXPECT_EQ(sized, c.sizeCall != nullptr);
    if (c.sizeCall != nullptr) {
      EXPECT_NE(std::find(board.calls.begin(), board.calls.end(), c.sizeCall), board.calls.end());
    }

    // Base names first, every other name to the board unchanged.
    board.calls.clear();
    YUB_X result, arg(4);
    // A null record answers 0 without reaching the board.
    EXPECT_EQ(go.entry(nullptr), 0);
    YUB_CallRecord record{};
    record.name = "placeStone";
    record.argc = 1;
    record.argv[0] = &arg;
    // placeStone is not a base name, so it goes to the board with its argument 4 unchanged.
    EXPECT_EQ(go.entry(&record), 1);
    record.name = "getTypeName";
    record.argc = 0;
    record.result = &result;
    // The base answers getTypeName with "brick_GoWnd", so the board never sees it.
    EXPECT_EQ(go.entry(&record), 1);
    EXPECT_EQ(text(result), "brick_GoWnd");
    EXPECT_EQ(board.calls, std::vector<std::string>{"placeStone 4"});

    // Hiding the brick hides the board's window.
    go.showBrick(0);
    EXPECT_FALSE(board.window.isVisible());
    // Inside each loop pass, the board object is let go and its window destroyed before go and
    // board go out of scope.
    go.goWnd.clear();
    board.window.destroy();
  }
}

TEST_F(HostedBricks, GoToolCreatesTheBoardWindow) {
  // In both modes the board window is visible. It is enabled only outside design mode.
  for (bool design : {false, true}) {
    SCOPED_TRACE(design);
    page->setDesignMode(design);
    FakeBoard board;
    ScadaBrick_GoWnd go;
    go.goWnd.setObject(&board);
    go.createForTool(page.get(), 5, 6);
    ASSERT_EQ(board.calls.at(0), "createWnd " + std::to_string(page->windowHandle()) + " 13000");
    gui::Window window(go.getChildHwnd());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.isEnabled(), !design);
    go.goWnd.clear();
    board.window.destroy();
  }
}

// The design names in either spelling map to one code, and the factory builds a brick that reports
// that code.
TEST_F(HostedBricks, KindsByCodeAndDesignName) {
  struct Case {
    const char* typeName;
    int32_t code;
  } cases[] = {{"brick_HTML", kBrickHTML},        {"brick_ScadaWnd", kBrickScadaWnd},
               {"brick_scadaWnd", kBrickScadaWnd}, {"brick_GoWnd", kBrickGoWnd},
               {"brick_goWnd", kBrickGoWnd}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typeName);
    EXPECT_EQ(ScadaBrick_Combination::typeCodeOfName(c.typeName), c.code);
    std::unique_ptr<ScadaBrick> brick(ScadaBrick::newBrickOfType(c.code));
    EXPECT_EQ(brick->getType(), c.code);
  }
}

}  // namespace
