// Nested pages with the real page window offscreen: a page nesting another shows the inner
// page's bricks, scripts reach the inner window through the brick, and pages that nest
// themselves stop with one debug line.
#include <QImage>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>

#include "gui/chooser.h"
#include "gui/qt_window.h"
#include "gui/testing/fake_web_view.h"
#include "gui/window.h"
#include "gui/window_styles.h"
#include "objmodel/named_call.h"
#include "platform/debug.h"
#include "scada/bricks/hosted_bricks.h"
#include "scada/window/cwnd_scada.h"
#include "scada/window/testing/window_test_support.h"
#include "yubtest/review_picture.h"
#include "yubtest/temp_folder.h"

namespace {

using namespace pw_test;

// A group holding a coloured brick and, when `nested` is not empty, a nested page.
std::string ldl(const std::string& color, const std::string& nested, bool withGroup = false) {
  std::string text = "%\t$$I\n[type]\tbrick_combination\n%\t$$I.sons\n[]\t$box\n";
  if (!nested.empty()) text += withGroup ? "[]\t$group\n" : "[]\t$inner\n";
  text += "%\t$box\n[type]\tbrick\n(x)\t10\n(y)\t10\n(width)\t50\n(height)\t30\n[bgn.color]\t" +
          color + "\n";
  if (withGroup)
    text += "%\t$group\n[type]\tbrick_combination\n(x)\t0\n(y)\t0\n(width)\t100%\n"
            "(height)\t100%\n%\t$group.sons\n[]\t$inner\n";
  if (!nested.empty())
    text += "%\t$inner\n[type]\tbrick_scadaWnd\n(x)\t100\n(y)\t10\n(width)\t80\n(height)\t60\n"
            "(scadaFileName)\t" + nested + "\n";
  return text;
}

class HostedPageTest : public ::testing::Test {
protected:
  void SetUp() override {
    parent = gui::Window::create(0, 0, {0, 0, 300, 200}, gui::win::WS_VISIBLE, nullptr);
    ASSERT_TRUE(window.createWnd(parent.handle(), 100,
                                 gui::win::WS_CLIPCHILDREN | gui::win::WS_VISIBLE));
    gui::Window(window.windowHandle()).move({0, 0, 200, 100});
  }
  void TearDown() override { parent.destroy(); }

  void load(const std::string& file) { window.loadPage(folder.sys(file).c_str(), nullptr); }
  // The nested-page brick of the outer page (first found by name "$inner").
  ScadaBrick_ScadaWnd* nested(CwndSCADA& page) {
    return dynamic_cast<ScadaBrick_ScadaWnd*>(page.rootGroup()->findByName("$inner"));
  }
  CwndSCADA* innerOf(CwndSCADA& page) {
    ScadaBrick_ScadaWnd* brick = nested(page);
    return brick ? dynamic_cast<CwndSCADA*>(brick->innerWnd.get()) : nullptr;
  }
  // A call on the brick's script face (its property object).
  uint8_t callBrick(ScadaBrick* brick, const char* name, YUB_X* result,
                    std::vector<YUB_X*> args = {}) {
    return call(brick->properties.getObject(), name, result, std::move(args));
  }

  yubtest::TempFolder folder;
  gui::Window parent;
  CwndSCADA window;
};

TEST_F(HostedPageTest, APageNestingAnotherShowsItsBricks) {
  folder.write("inner.sca", pageText("", ldl("Blue", "")));
  folder.write("outer.sca", pageText("", ldl("Red", folder.sys("inner.sca"))));
  load("outer.sca");
  CwndSCADA* inner = innerOf(window);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(gui::Window(inner->windowHandle()).id(), 13000);
  EXPECT_EQ(nested(window)->getChildHwnd(), inner->windowHandle());
  EXPECT_EQ(gui::Window(inner->windowHandle()).style() & 0xFFFF0000u, 0x52000000u);
  ASSERT_EQ(inner->rootGroup()->sons.size(), 1u);
  (void)QTest::qWaitFor([&] { return inner->rootGroup()->width == 80; });
  EXPECT_EQ(inner->rootGroup()->width, 80);

  QWidget* widget = gui::qtWidget(window.windowHandle());
  ASSERT_NE(widget, nullptr);
  QImage grab = widget->grab().toImage();
  grab.save(yubtest::reviewPath("yub_nested_page.png").c_str());
  EXPECT_EQ(QColor(grab.pixel(20, 20)), QColor(Qt::red));
  // The inner page's blue brick sits at (10, 10) inside the nested window at (100, 10).
  EXPECT_EQ(QColor(grab.pixel(120, 30)), QColor(Qt::blue));

  // The design text keeps the file.
  std::string design;
  nested(window)->writeDesignCode("$inner", design);
  EXPECT_NE(design.find("(scadaFileName)\t" + folder.sys("inner.sca") + "\r\n"), std::string::npos);
}

TEST_F(HostedPageTest, ScriptsReachTheNestedWindowThroughTheBrick) {
  folder.write("inner.sca",
               pageText("$box = Util::newObject(); $box.n = 0; $name = \"inner\";"
                        "$$scadaWnd->set(\"onLoad\", \"$box.n = $box.n + 1;\");",
                        ldl("Blue", "")));
  folder.write("second.sca", pageText("$name = \"second\";", ldl("Green", "")));
  folder.write("outer.sca", pageText("", ldl("Red", folder.sys("inner.sca"))));
  load("outer.sca");
  ScadaBrick_ScadaWnd* brick = nested(window);
  ASSERT_NE(brick, nullptr);
  CwndSCADA* inner = innerOf(window);
  ASSERT_NE(inner, nullptr);

  // "onLoad" ran once, in the nested page.
  YUB_X box;
  ASSERT_TRUE(inner->getContextEntry("$box", &box));
  EXPECT_EQ(memberInt(box, "n"), 1);

  // Names neither the property object nor the brick has go to the nested window unchanged.
  YUB_X context;
  ASSERT_EQ(callBrick(brick, "getContext", &context), 1);
  EXPECT_EQ(memberText(context, "$name"), "inner");
  YUB_X design;
  ASSERT_EQ(callBrick(brick, "isDesignMode", &design), 1);
  EXPECT_EQ(intOf(design), 0);
  EXPECT_EQ(callBrick(brick, "noSuchName", &design), 0);
  // The brick base's table comes first: "getWidth" is the brick's own width, not the page's.
  YUB_X width;
  ASSERT_EQ(callBrick(brick, "getWidth", &width), 1);
  EXPECT_EQ(intOf(width), 80);

  // "getScadaWnd", then "loadScadaFile" on it, loads a second page into the nested window.
  YUB_X face;
  ASSERT_EQ(callBrick(brick, "getScadaWnd", &face), 1);
  // It is the nested page's "$$scadaWnd", not the window itself.
  YUB_X own;
  ASSERT_TRUE(inner->getContextEntry("$$scadaWnd", &own));
  EXPECT_EQ(face.getObject(), own.getObject());
  EXPECT_NE(face.getObject(), static_cast<YUB_IEntry*>(inner));
  YUB_X second(folder.sys("second.sca"));
  ASSERT_EQ(call(face.getObject(), "loadScadaFile", nullptr, {&second}), 1);
  EXPECT_EQ(memberText(face, "$name"), "second");
  EXPECT_EQ(innerOf(window), inner);  // the same window, another page

  // The nested window is the brick's: a script cannot delete it under the brick.
  EXPECT_EQ(call(face.getObject(), "delete", nullptr), 0);
  EXPECT_TRUE(gui::Window(inner->windowHandle()).alive());
  EXPECT_EQ(memberText(face, "$name"), "second");
}

TEST_F(HostedPageTest, AKeptNestedWindowAnswersNothingOnceItsBrickHasGone) {
  // The outer page keeps what "getScadaWnd" gave it; the nested-page brick then goes, by
  // its own delete, its group's or a reload of the outer page.
  folder.write("inner.sca", pageText("$name = \"inner\";", ldl("Blue", "")));
  folder.write("outer.sca", pageText("", ldl("Red", folder.sys("inner.sca"), true)));
  struct Case {
    const char* name;
    const char* ending;  // a script of the outer page, or empty for a reload
  } cases[] = {
      {"its own delete", "$k = $inner->getBrick(); $k->delete();"},
      {"its group's delete", "$k = $group->getBrick(); $k->delete();"},
      {"a reload", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load("outer.sca");
    YUB_X log = newObject();
    ASSERT_TRUE(window.setContextEntry("$$log", &log));
    ASSERT_TRUE(window.setRunnerExternVar("$$log", &log));
    ASSERT_TRUE(window.runScriptText(
        "$$log.w = $inner->getScadaWnd(); $c = $$log.w->getContext();"
        "$$log.s = $c->get(\"$name\");"));
    EXPECT_EQ(memberText(log, "s"), "inner");
    if (*c.ending != '\0') {
      ASSERT_TRUE(window.runScriptText(c.ending));
    } else {
      window.timeouts().askReload(folder.sys("outer.sca"));
      window.reloadTick();
      ASSERT_TRUE(window.setRunnerExternVar("$$log", &log));
    }
    ASSERT_TRUE(window.runScriptText(
        "$w = $$log.w; $$log.s = \"kept:\" + isObject($w);"
        "$r = $w->getContext(); $$log.s = $$log.s + \" \" + isNone($r);"
        "$r = $w->isDesignMode(); $$log.s = $$log.s + \" \" + isNone($r);"
        "$r = $w->redrawWnd(); $$log.s = $$log.s + \" \" + isNone($r);"
        "$$log.s = $$log.s + \" end\";"));
    EXPECT_EQ(memberText(log, "s"), "kept:1 1 1 1 end");
  }
}

// Answers every popup menu after running `during` (what the event loop of a real menu runs
// meanwhile: the pages' timers).
struct RunningChooser : gui::Chooser {
  std::function<void()> during;
  int choosePopupMenu(const std::vector<gui::MenuLine>&, gui::WindowPoint) override {
    if (during) during();
    return 0;
  }
  int chooseDialog(int32_t) override { return 0; }
  int chooseMessageBox(const std::string&, const std::string&, uint32_t) override { return 0; }
};

TEST_F(HostedPageTest, ANestedPageWhoseBrickGoesWhileItsMenuIsUpEndsAfterItsScript) {
  // The nested page shows a popup menu; while it is up, a timer of the outer page deletes
  // the nested-page brick (or its group). The nested page's script goes on to its end and
  // its window goes after it.
  folder.write("inner.sca", pageText("", ldl("Blue", "")));
  folder.write("outer.sca", pageText("", ldl("Red", folder.sys("inner.sca"), true)));
  const char* const endings[] = {"$k = $inner->getBrick(); $k->delete();",
                                 "$k = $group->getBrick(); $k->delete();"};
  auto chooser = std::make_shared<RunningChooser>();
  auto before = gui::setChooser(chooser);
  for (const char* ending : endings) {
    SCOPED_TRACE(ending);
    load("outer.sca");
    CwndSCADA* inner = innerOf(window);
    ASSERT_NE(inner, nullptr);
    YUB_X log = newObject();
    ASSERT_TRUE(inner->setRunnerExternVar("$$log", &log));
    ASSERT_TRUE(window.runScriptText(
        ("$$scadaWnd->setTimeout(0, '" + std::string(ending) + "');").c_str()));
    chooser->during = [&] { window.runDueTimeouts(); };
    ASSERT_TRUE(inner->runScriptText(
        "$$log.s = \"menu\"; $r = $box->popupMenu(Util::newObject());"
        "$r = $$scadaWnd->isDesignMode(); $$log.s = $$log.s + \" after \" + isNone($r);"));
    chooser->during = nullptr;
    EXPECT_EQ(memberText(log, "s"), "menu after 1");
    EXPECT_EQ(nested(window), nullptr);
  }
  gui::setChooser(before);
}

TEST_F(HostedPageTest, PagesNestingThemselvesStopWithOneDebugLine) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> pages;  // file, nested file
    int nestedWindows;                                         // page windows below the top
  } cases[] = {
      {"a page nesting itself", {{"self.sca", "self.sca"}}, 1},
      {"a two-page cycle", {{"a.sca", "b.sca"}, {"b.sca", "a.sca"}}, 2},
      // The same file under another case and through "..": one real file.
      {"the same file spelled otherwise", {{"c.sca", "sub/../C.SCA"}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [file, nestedFile] : c.pages)
      folder.write(file, pageText("", ldl("Red", folder.sys(nestedFile))));
    std::filesystem::create_directories(folder.path("sub"));
    platform::DebugCapture debug;
    load(c.pages.front().first);
    EXPECT_EQ(std::count(debug.text().begin(), debug.text().end(), '\n'), 1) << debug.text();
    EXPECT_NE(debug.text().find("already open in an outer page"), std::string::npos);
    int depth = 0;
    for (CwndSCADA* page = innerOf(window); page != nullptr; page = innerOf(*page)) {
      ++depth;
      if (innerOf(*page) == nullptr) {
        // The refused window exists and stays empty.
        EXPECT_TRUE(gui::Window(page->windowHandle()).alive());
        EXPECT_TRUE(page->rootGroup()->sons.empty());
      }
    }
    EXPECT_EQ(depth, c.nestedWindows);
  }
}

TEST_F(HostedPageTest, NestingStopsPastEightPages) {
  // p0 nests p1 ... each a distinct file: the ninth level is refused.
  for (int i = 0; i < 12; ++i)
    folder.write("p" + std::to_string(i) + ".sca",
                 pageText("", ldl("Red", folder.sys("p" + std::to_string(i + 1) + ".sca"))));
  platform::DebugCapture debug;
  load("p0.sca");
  EXPECT_NE(debug.text().find("deeper than 8"), std::string::npos) << debug.text();
  int depth = 0;
  for (CwndSCADA* page = innerOf(window); page != nullptr; page = innerOf(*page))
    if (!page->rootGroup()->sons.empty()) ++depth;
  EXPECT_EQ(depth, 8);
}

TEST_F(HostedPageTest, OnlyTheBricksOwnVisibilityHidesTheNestedWindow) {
  folder.write("inner.sca", pageText("", ldl("Blue", "")));
  folder.write("outer.sca", pageText("", ldl("Red", folder.sys("inner.sca"), true)));
  load("outer.sca");
  ScadaBrick_ScadaWnd* brick = nested(window);
  ASSERT_NE(brick, nullptr);
  gui::Window inner(brick->getChildHwnd());
  ASSERT_TRUE(inner.isVisible());
  // Hiding the group alone does not visit its sons.
  brick->parent->showBrick(0);
  EXPECT_TRUE(inner.isVisible());
  brick->parent->showBrick(1);
  brick->showBrick(0);
  EXPECT_FALSE(inner.isVisible());
  brick->showBrick(1);
  EXPECT_TRUE(inner.isVisible());
  // The same through the script method "show".
  YUB_X off(0), on(1);
  ASSERT_EQ(callBrick(brick, "show", nullptr, {&off}), 1);
  EXPECT_FALSE(inner.isVisible());
  ASSERT_EQ(callBrick(brick, "show", nullptr, {&on}), 1);
  EXPECT_TRUE(inner.isVisible());
}

// The host application object: records the "onCmd" texts it is sent.
struct RecordingHost : YUB_IEntry {
  uint8_t entry(YUB_CallRecord* r) noexcept override {
    std::string text;
    if (r->argc == 1 && r->argv[0] != nullptr) r->argv[0]->getString(text);
    calls.push_back(std::string(r->name) + "(" + text + ")");
    return 1;
  }
  std::vector<std::string> calls;
};

TEST_F(HostedPageTest, AWebPagesNewWindowReachesTheHostOnlyAsData) {
  gui::testing::FakeWebView::Installed fakes;
  folder.write("web.sca",
               pageText("", "%\t$$I\n[type]\tbrick_combination\n%\t$$I.sons\n[]\t$web\n"
                            "%\t$web\n[type]\tbrick_HTML\n(url)\thttp://127.0.0.1/\n"));
  RecordingHost host;
  YUB_X given = newObject(), key("$$main"), hostValue;
  hostValue.setObject(&host);
  call(given.getObject(), "set", nullptr, {&key, &hostValue});
  window.loadPage(folder.sys("web.sca").c_str(), given.getObject());
  auto* brick = dynamic_cast<ScadaBrick_HTML*>(window.rootGroup()->findByName("$web"));
  ASSERT_NE(brick, nullptr);
  EXPECT_EQ(brick->getCtrlId(), 1000);
  auto* view = static_cast<gui::testing::FakeWebView*>(brick->browser.get());
  ASSERT_NE(view, nullptr);
  // A page command with a quote stays one piece of data; a program command is dropped.
  view->askNewWindow("ldl://query?ID=1');$$main->onCmd('system:x", true);
  view->askNewWindow("system:calc", true);
  view->askNewWindow("cmd:run", false);
  EXPECT_EQ(host.calls,
            std::vector<std::string>{"onCmd(ldl://query?ID=1');$$main->onCmd('system:x)"});
  window.loadPage(static_cast<const char*>(nullptr), nullptr);  // the page lets the host go
}

}  // namespace
