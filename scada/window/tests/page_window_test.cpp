// The page window core with the real runtime, script engine and data store: page loading,
// the reload tick, painting into a back buffer, tool tips, and the faults a page can cause
// by loading pages from its own scripts.
#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include "gui/image_dc.h"
#include "gui/qt_interop.h"
#include "gui/qt_window.h"
#include "gui/window.h"
#include "gui/window_styles.h"
#include "objmodel/container.h"
#include "objmodel/named_call.h"
#include "platform/debug.h"
#include "platform/limits.h"
#include "platform/ospath.h"
#include "scada/window/cwnd_scada.h"
#include "scada/bricks/records/border.h"
#include "objmodel/page_file.h"
#include "scada/window/page_file.h"
#include "scada/window/testing/window_test_support.h"
#include "yubtest/temp_folder.h"

namespace {

using namespace pw_test;

constexpr const char* kRedBrick =
    "%\t$$I\n[type]\tbrick_combination\n%\t$$I.sons\n[]\t$red\n"
    "%\t$red\n[type]\tbrick\n(x)\t10\n(y)\t10\n(width)\t50\n(height)\t30\n[tip]\tred one\n"
    "[bgn.color]\tRed";

uint32_t pixel(const gui::ImageDc& dc, int x, int y) {
  return gui::qtImage(dc.image()).pixel(x, y);
}

class PageWindowTest : public ::testing::Test {
protected:
  // The page's context as an object value.
  YUB_X context() {
    YUB_X out;
    out.setObject(window.pageContext());
    return out;
  }
  // A text the page's runner computes: the script sets $$out.
  std::string eval(const std::string& expression) {
    YUB_X probe = newObject();
    window.setRunnerExternVar("$$probe", &probe);
    window.runScriptText(("$$probe.v = " + expression + ";").c_str());
    YUB_X key("v"), value;
    call(probe.getObject(), "get", &value, {&key});
    if (value.isString()) return textOf(value);
    if (value.isInt()) return std::to_string(intOf(value));
    return "<none>";
  }
  // Makes the page window a 200 x 100 child of a top-level window.
  void createWindow() {
    parent = gui::Window::create(0, 0, {0, 0, 300, 200}, gui::win::WS_VISIBLE, nullptr);
    ASSERT_TRUE(window.createWnd(parent.handle(), 100,
                                 gui::win::WS_CLIPCHILDREN | gui::win::WS_VISIBLE));
    gui::Window(window.windowHandle()).move({0, 0, 200, 100});
  }
  void TearDown() override { parent.destroy(); }

  yubtest::TempFolder folder;
  gui::Window parent;
  CwndSCADA window;
};

TEST(PageFile, TemplatePagesByExtension) {
  struct Case {
    const char* file;
    bool isTemplate;
  } cases[] = {
      {nullptr, false},         {"", false},           {"scat", false},
      {"a.scat.bak", false},    {"a.scat/page.sca", false}, {"a.sca", false},
      {"a.scat", true},         {"A.SCAT", true},      {"Z:/p/x.Scat", true},
      {"C:\\p\\x.SCAT", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file ? c.file : "(null)");
    EXPECT_EQ(scada::isTemplatePage(c.file), c.isTemplate);
  }
}

TEST(Tips, OnlyAChangeReachesTheWindow) {
  scada::TipsManager tips;
  EXPECT_TRUE(tips.update("a", {1, 2, 3, 4}));
  EXPECT_FALSE(tips.update("a", {1, 2, 3, 4}));
  EXPECT_TRUE(tips.update("b", {1, 2, 3, 4}));
  EXPECT_TRUE(tips.update("b", {1, 2, 3, 5}));
  EXPECT_FALSE(tips.update("b", {1, 2, 3, 5}));
  EXPECT_EQ(tips.updates(), 3);
  EXPECT_EQ(tips.text(), "b");
}

TEST_F(PageWindowTest, LoadWithoutContextDropsHostEntries) {
  std::string page = folder.write("p.sca", pageText("$title = \"first\";", kRedBrick));
  YUB_X host = newObject();
  window.setContextEntry("$$main", &host);
  window.loadPage(folder.sys("p.sca").c_str(), nullptr);
  YUB_X ctx = context();
  EXPECT_FALSE(hasMember(ctx, "$$main"));
  EXPECT_TRUE(hasMember(ctx, "$$I"));
  EXPECT_TRUE(hasMember(ctx, "$$scadaWnd"));
  EXPECT_EQ(memberText(ctx, "$title"), "first");
  ASSERT_EQ(window.rootGroup()->sons.size(), 1u);
  EXPECT_EQ(window.rootGroup()->name, "$$I");

  // With an object: its entries are copied in, the object itself is not the context.
  YUB_X given = newObject();
  YUB_X key("$$main");
  call(given.getObject(), "set", nullptr, {&key, &host});
  window.loadPage(folder.sys("p.sca").c_str(), given.getObject());
  EXPECT_TRUE(hasMember(context(), "$$main"));
  EXPECT_NE(context().getObject(), given.getObject());
}

// A page file past the longest text the system reads is refused before anything of the
// window changes: "loadScadaFile" fails (no result), the page shown stays, one debug line
// names the file. The file is sparse: it takes no disk.
TEST_F(PageWindowTest, APagePastTheTextBudgetIsRefusedWithOneDebugLine) {
  folder.write("p.sca", pageText("$title = \"first\";", kRedBrick));
  window.loadPage(folder.sys("p.sca").c_str(), nullptr);
  ASSERT_EQ(window.rootGroup()->sons.size(), 1u);
  struct Case {
    const char* name;
    int64_t bytes;
    bool loads;
  } cases[] = {
      {"at.sca", platform::limits::kReaderBytes, true},
      {"past.sca", platform::limits::kReaderBytes + 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder.write(c.name, "");
    std::filesystem::resize_file(folder.os(c.name), static_cast<uintmax_t>(c.bytes));
    platform::DebugCapture debug;
    YUB_X file(folder.sys(c.name)), answer;
    EXPECT_EQ(call(&window, "loadScadaFile", &answer, {&file}), c.loads ? 1 : 0);
    EXPECT_EQ(window.loadPage(folder.sys(c.name).c_str(), nullptr), c.loads);
    if (c.loads) {
      EXPECT_EQ(intOf(answer), 1);
      EXPECT_EQ(window.rootGroup()->sons.size(), 0u);  // a text of zero bytes: an empty page
      EXPECT_EQ(debug.text().find("not loaded"), std::string::npos) << debug.text();
      window.loadPage(folder.sys("p.sca").c_str(), nullptr);
    } else {
      EXPECT_TRUE(answer.isNone());
      EXPECT_EQ(window.rootGroup()->sons.size(), 1u);
      EXPECT_EQ(memberText(context(), "$title"), "first");
      // One line for each of the two refused loads.
      const std::string& text = debug.text();
      EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
      EXPECT_NE(text.find(c.name), std::string::npos) << text;
    }
  }
}

// A page file that is no readable file loads an empty page, the answer as for any load, and
// one debug line names the file as the caller wrote it and says why.
TEST_F(PageWindowTest, APageThatIsNoReadableFileSaysWhyInOneDebugLine) {
  folder.write("p.sca", pageText("", kRedBrick));
  std::filesystem::create_directories(folder.os("folder.sca"));
  ASSERT_EQ(::mkfifo(folder.os("fifo.sca").c_str(), 0600), 0);
  struct Case {
    std::string file;   // as the caller writes it
    const char* why;    // in the debug line; null: no line
  } cases[] = {
      {folder.sys("missing.sca"), "no such file"},
      {folder.sys("folder.sca"), "a folder"},
      {folder.sys("fifo.sca"), "a FIFO"},
      {platform::fromOsPath("/dev/zero"), "a device"},
      {folder.sys("p.sca"), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    platform::DebugCapture debug;
    YUB_X file(c.file), answer;
    EXPECT_EQ(call(&window, "loadScadaFile", &answer, {&file}), 1);
    EXPECT_EQ(intOf(answer), 1);
    const std::string& text = debug.text();
    if (c.why == nullptr) {
      EXPECT_EQ(text, "");
      EXPECT_EQ(window.rootGroup()->sons.size(), 1u);
      continue;
    }
    EXPECT_EQ(window.rootGroup()->sons.size(), 0u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(text.find("\"" + c.file + "\" not loaded: " + c.why), std::string::npos) << text;
  }
}

// One look at a page file says what it is and why it cannot be a page: the table of every
// reason the probe gives, with what it found of the file on the way.
TEST_F(PageWindowTest, APageFileProbeClassifiesTheFileOnce) {
  using Kind = platform::FileProbe::Kind;
  using Reason = platform::FileReason;
  folder.write("p.sca", pageText("", kRedBrick));
  std::string pastThePathLimit = folder.sys("");
  while (pastThePathLimit.size() < platform::kMaxPath) pastThePathLimit += "/x/..";
  pastThePathLimit += "/p.sca";
  folder.write("past.sca", "");
  std::filesystem::resize_file(folder.os("past.sca"),
                               static_cast<uintmax_t>(platform::limits::kReaderBytes + 1));
  std::filesystem::create_directories(folder.os("folder.sca"));
  ASSERT_EQ(::mkfifo(folder.os("fifo.sca").c_str(), 0600), 0);
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = folder.os("socket.sca");
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socketPath.c_str());
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  struct Case {
    const char* label;
    std::optional<std::string> file;  // none: no file (an empty page)
    Kind kind;
    Reason reason;
    const char* words;  // in the debug line
  } cases[] = {
      {"no file", std::nullopt, Kind::none, Reason::fine, ""},
      {"fine", folder.sys("p.sca"), Kind::regular, Reason::fine, ""},
      {"missing", folder.sys("missing.sca"), Kind::missing, Reason::missing, "no such file"},
      {"folder", folder.sys("folder.sca"), Kind::folder, Reason::folder, "a folder"},
      {"device", platform::fromOsPath("/dev/zero"), Kind::device, Reason::device, "a device"},
      {"FIFO", folder.sys("fifo.sca"), Kind::fifo, Reason::fifo, "a FIFO"},
      {"socket", folder.sys("socket.sca"), Kind::socket, Reason::socket, "a socket"},
      {"too large", folder.sys("past.sca"), Kind::regular, Reason::tooLarge, " bytes, more than"},
      // A file's name used as a folder: the system cannot look, whoever asks.
      {"unreadable", folder.sys("p.sca/x.sca"), Kind::missing, Reason::unreadable,
       std::strerror(ENOTDIR)},
      // A path the system could not open, though it folds to a page that is there: named
      // by no file, and not resolved (at the text limit that takes seconds).
      {"past the path limit", pastThePathLimit, Kind::none, Reason::unnamed,
       "no file of the system names it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const uint64_t before = platform::fileProbeCount();
    const platform::FileProbe probe = objmodel::probePageFile(c.file ? c.file->c_str() : nullptr);
    EXPECT_EQ(platform::fileProbeCount() - before, c.file ? 1u : 0u);
    EXPECT_EQ(probe.given, c.file.has_value());
    EXPECT_EQ(probe.path, c.file.value_or(""));
    EXPECT_EQ(probe.kind, c.kind);
    EXPECT_EQ(probe.reason, c.reason);
    EXPECT_EQ(probe.osPath.empty(), !c.file.has_value() || c.reason == Reason::unnamed);
    if (c.reason == Reason::tooLarge) {
      EXPECT_EQ(probe.size, platform::limits::kReaderBytes + 1);
    }
    const std::string words = scada::pageFileReasonWords(probe);
    if (*c.words == '\0')
      EXPECT_EQ(words, "");
    else
      EXPECT_NE(words.find(c.words), std::string::npos) << words;
  }
  ::close(listener);
}

// The named call looks at the page file once and hands what it found to the load: a load
// through "loadScadaFile" probes the disk once, a refused one too.
TEST_F(PageWindowTest, ALoadByTheNamedCallProbesThePageFileOnce) {
  folder.write("p.sca", pageText("", kRedBrick));
  folder.write("past.sca", "");
  std::filesystem::resize_file(folder.os("past.sca"),
                               static_cast<uintmax_t>(platform::limits::kReaderBytes + 1));
  for (const char* name : {"p.sca", "missing.sca", "past.sca"}) {
    SCOPED_TRACE(name);
    platform::DebugCapture debug;
    const uint64_t before = platform::fileProbeCount();
    YUB_X file(folder.sys(name)), answer;
    call(&window, "loadScadaFile", &answer, {&file});
    EXPECT_EQ(platform::fileProbeCount() - before, 1u);
  }
  const uint64_t before = platform::fileProbeCount();
  window.loadPage(folder.sys("p.sca").c_str(), nullptr);
  EXPECT_EQ(platform::fileProbeCount() - before, 1u);
}

TEST_F(PageWindowTest, TemplatePagesAddTheirTemplateToThePage) {
  const std::string ldl = "%\t$$Template\n[type]\tbrick\n(x)\t1\n(width)\t5\n(height)\t5";
  for (const char* name : {"t.SCAT", "t.scat.bak"}) {
    SCOPED_TRACE(name);
    folder.write(name, pageText("$$I.sons = newObject();", ldl));
    window.loadPage(folder.sys(name).c_str(), nullptr);
    EXPECT_EQ(window.rootGroup()->sons.size(), std::string(name) == "t.SCAT" ? 1u : 0u);
  }
}

TEST_F(PageWindowTest, ReloadKeepsTheContextAndDropsEverythingElse) {
  createWindow();
  folder.write("one.sca", pageText("$kept = \"k\"; $$log.loads = $$log.loads + \"1\";"
                                   "$$scadaWnd->setEventProc(\"onPaint\", \"$x = 1;\");",
                                   kRedBrick));
  folder.write("two.sca", pageText("$$log.loads = $$log.loads + \"2\";", ""));
  folder.write("three.sca", pageText("$$log.loads = $$log.loads + \"3\";", ""));
  YUB_X log = newObject(), key("loads"), empty(""), given = newObject(), logKey("$$log");
  call(log.getObject(), "set", nullptr, {&key, &empty});
  call(given.getObject(), "set", nullptr, {&logKey, &log});
  window.loadPage(folder.sys("one.sca").c_str(), given.getObject());
  YUB_X host = newObject(), ext("extern");
  window.setContextEntry("$$main", &host);
  window.setRunnerExternVar("$$ext", &ext);
  EXPECT_EQ(eval("$$ext"), "extern");
  ASSERT_EQ(window.rootGroup()->sons.size(), 1u);

  // Two reloads before a tick: one load, of the second file.
  YUB_X two(folder.sys("three.sca")), three(folder.sys("two.sca")), answer;
  ASSERT_EQ(call(&window, "reloadScadaFile", &answer, {&two}), 1);
  EXPECT_EQ(intOf(answer), 1);
  ASSERT_EQ(call(&window, "reloadScadaFile", &answer, {&three, &two}), 1);
  (void)QTest::qWaitFor([&] { return memberText(log, "loads") == std::string("12"); });
  EXPECT_EQ(memberText(log, "loads"), std::string("12"));
  YUB_X ctx = context();
  EXPECT_EQ(memberText(ctx, "$kept"), "k");
  EXPECT_TRUE(hasMember(ctx, "$$main"));
  EXPECT_EQ(window.rootGroup()->sons.size(), 0u);
  YUB_X procsSize;
  call(window.eventProcs().getObject(), "getSize", &procsSize);
  EXPECT_EQ(intOf(procsSize), 0);
  EXPECT_EQ(eval("$$ext"), "<none>");
  EXPECT_TRUE(window.timeouts().pendingReload().empty());
}

TEST_F(PageWindowTest, APageLoadedBeforeTheWindowLaysOutAtTheFirstSize) {
  folder.write("p.sca", pageText("", kRedBrick));
  window.loadPage(folder.sys("p.sca").c_str(), nullptr);
  ASSERT_EQ(window.rootGroup()->sons.size(), 1u);
  EXPECT_EQ(window.rootGroup()->hitTestDeep(20, 20), nullptr);
  createWindow();
  (void)QTest::qWaitFor([&] { return window.rootGroup()->width == 200; });
  EXPECT_EQ(window.rootGroup()->width, 200);
  EXPECT_EQ(window.rootGroup()->height, 100);
  EXPECT_EQ(window.rootGroup()->hitTestDeep(20, 20), window.rootGroup()->sons[0]);
}

TEST_F(PageWindowTest, PaintFillsWhiteUnlessTransparentAndFramesDesignMode) {
  window.loadPage(nullptr, nullptr);
  gui::ImageDc plain(40, 30);
  window.paintPage(plain, 40, 30);
  EXPECT_EQ(pixel(plain, 5, 5), 0xFFFFFFFFu);
  EXPECT_EQ(pixel(plain, 0, 0), 0xFFFFFFFFu);

  // Transparent: whatever the buffer held shows, and a fresh buffer is opaque black.
  window.setBgnTransparent(true);
  gui::ImageDc transparent(40, 30);
  window.paintPage(transparent, 40, 30);
  EXPECT_EQ(pixel(transparent, 5, 5), 0xFF000000u);
  window.setBgnTransparent(false);

  // Design mode adds the focus rectangle round the client area; drawing it again restores.
  window.setDesignMode(true);
  gui::ImageDc framed(40, 30);
  window.paintPage(framed, 40, 30);
  EXPECT_NE(gui::qtImage(framed.image()), gui::qtImage(plain.image()));
  EXPECT_EQ(pixel(framed, 5, 5), 0xFFFFFFFFu);
  framed.drawFocusRect(gui::Rect{0, 0, 40, 30});
  EXPECT_EQ(gui::qtImage(framed.image()), gui::qtImage(plain.image()));
}

TEST_F(PageWindowTest, PaintEventsDrawThroughAGraphicsThatDiesWithThePaint) {
  folder.write("p.sca",
               pageText("$$scadaWnd->setEventProc(\"onPaintBgn\", \"$$log.bgn = 1;\");"
                        "$$scadaWnd->setEventProc(\"onPaint\", \"$$log.g = $$scadaWndGraph;"
                        " $$scadaWndGraph->fillRect(GDI::newSolidBrush(GDI::newColor(0, 0, 255)),"
                        " 2, 2, 4, 4);\");",
                        ""));
  YUB_X log = newObject(), given = newObject(), logKey("$$log");
  call(given.getObject(), "set", nullptr, {&logKey, &log});
  window.loadPage(folder.sys("p.sca").c_str(), given.getObject());
  gui::ImageDc buffer(20, 20);
  window.paintPage(buffer, 20, 20);
  EXPECT_EQ(memberInt(log, "bgn"), 1);
  EXPECT_EQ(pixel(buffer, 3, 3), 0xFF0000FFu);  // drawn during the paint
  EXPECT_EQ(pixel(buffer, 10, 10), 0xFFFFFFFFu);

  // The graphics a script kept: its DC handle died with the paint, so it draws nothing,
  // although the buffer it drew on still exists.
  YUB_X gKey("g"), kept;
  ASSERT_EQ(call(log.getObject(), "get", &kept, {&gKey}), 1);
  ASSERT_NE(kept.getObject(), nullptr);
  YUB_X r(255), zero(0), colour, brush;
  ASSERT_EQ(call(kernel(), "GDI::newColor", &colour, {&r, &zero, &zero}), 1);
  ASSERT_EQ(call(kernel(), "GDI::newSolidBrush", &brush, {&colour}), 1);
  YUB_X x(10), y(10), w(4), h(4);
  call(kept.getObject(), "fillRect", nullptr, {&brush, &x, &y, &w, &h});
  EXPECT_EQ(pixel(buffer, 11, 11), 0xFFFFFFFFu);

  // In design mode neither event runs.
  YUB_X none(0), bgnKey("bgn");
  call(log.getObject(), "set", nullptr, {&bgnKey, &none});
  window.setDesignMode(true);
  window.paintPage(buffer, 20, 20);
  EXPECT_EQ(memberInt(log, "bgn"), 0);
}

TEST_F(PageWindowTest, ARedrawAskedForDuringAPaintIsALaterPaint) {
  createWindow();
  folder.write("p.sca", pageText("$$scadaWnd->setEventProc(\"onPaint\","
                                 "\"$$log.n = $$log.n + 1; if ($$log.n < 3) { $$scadaWnd->redrawWnd(); }\");",
                                 ""));
  YUB_X log = newObject(), given = newObject(), logKey("$$log"), n("n"), zero(0);
  call(log.getObject(), "set", nullptr, {&n, &zero});
  call(given.getObject(), "set", nullptr, {&logKey, &log});
  window.loadPage(folder.sys("p.sca").c_str(), given.getObject());
  QWidget* widget = gui::qtWidget(window.windowHandle());
  ASSERT_NE(widget, nullptr);
  widget->grab();  // one paint, now
  EXPECT_EQ(memberInt(log, "n"), 1);  // not recursive: the paint asked for runs later
  (void)QTest::qWaitFor([&] { return memberInt(log, "n") == 3; });
  EXPECT_EQ(memberInt(log, "n"), 3);
}

TEST_F(PageWindowTest, ALoadFromAnEventOfThePageIsClean) {
  folder.write("b.sca", pageText("$page = \"b\";", kRedBrick));
  // The window event "onSize" and the brick's "onClick" both load b into this window.
  const std::string load = "$$scadaWnd->loadScadaFile('" + folder.sys("b.sca") + "');";
  folder.write("a.sca",
               pageText("$page = \"a\"; $$scadaWnd->setEventProc(\"onSize\", \"" + load + "\");",
                        std::string(kRedBrick) + "\n[onClick]\t$$scadaWnd->loadScadaFile(\"" +
                            folder.sys("b.sca") + "\");"));
  window.loadPage(folder.sys("a.sca").c_str(), nullptr);
  ASSERT_EQ(window.rootGroup()->sons.size(), 1u);
  const uint64_t before = window.generation();
  window.layoutRoot();
  EXPECT_EQ(memberText(context(), "$page"), "b");
  EXPECT_GT(window.generation(), before);

  window.loadPage(folder.sys("a.sca").c_str(), nullptr);
  ScadaBrick* brick = window.rootGroup()->sons.at(0);
  YUB_IEntry* properties = brick->properties.getObject();
  ASSERT_TRUE(window.fireBrickEvent("onClick", properties));
  EXPECT_EQ(memberText(context(), "$page"), "b");
  ASSERT_EQ(window.rootGroup()->sons.size(), 1u);
}

TEST_F(PageWindowTest, TipsFollowTheBrickUnderTheMouse) {
  createWindow();
  folder.write("p.sca", pageText("", kRedBrick));
  window.loadPage(folder.sys("p.sca").c_str(), nullptr);
  (void)QTest::qWaitFor([&] { return window.rootGroup()->width == 200; });
  EXPECT_EQ(window.rootGroup()->width, 200);
  window.updateTipAt(20, 20);
  EXPECT_EQ(window.tips().text(), "red one");
  EXPECT_EQ(window.tips().area().width, 50);
  const int updates = window.tips().updates();
  window.updateTipAt(30, 25);
  EXPECT_EQ(window.tips().updates(), updates);
}

}  // namespace

namespace {

TEST_F(PageWindowTest, AParentDeletingThePageRunsTheDestroyHookFirst) {
  createWindow();
  folder.write("p.sca", pageText("$$scadaWnd->setEventProc(\"onDestroy\", \"$$log.gone = 1;\");",
                                 kRedBrick));
  YUB_X log = newObject(), given = newObject(), logKey("$$log");
  call(given.getObject(), "set", nullptr, {&logKey, &log});
  window.loadPage(folder.sys("p.sca").c_str(), given.getObject());
  const int32_t handle = window.windowHandle();
  ASSERT_NE(handle, 0);
  parent.destroy();  // the parent widget deletes the page's widget with it
  EXPECT_EQ(memberInt(log, "gone"), 1);
  EXPECT_EQ(window.windowHandle(), 0);
  EXPECT_FALSE(gui::Window(handle).alive());
  // The window goes on without a widget: loads and redraws do nothing harmful.
  window.loadPage(folder.sys("p.sca").c_str(), given.getObject());
  window.redrawWnd();
  EXPECT_EQ(window.rootGroup()->sons.size(), 1u);
}

}  // namespace

namespace {

TEST_F(PageWindowTest, TheToolFrameIsACommonRedBorderRoundedTenByTen) {
  ScadaBrick brick;
  window.initToolBrickFrame(30, &brick, 40);
  EXPECT_EQ(brick.x, 30);
  EXPECT_EQ(brick.y, 40);
  ASSERT_NE(brick.border, nullptr);
  EXPECT_EQ(brick.border->type, scadaBorder::Common);
  EXPECT_EQ(brick.border->color, (scadaColor{0, 0xFF0000, 255}));
  EXPECT_FALSE(brick.border->color2.isSet());
  EXPECT_FALSE(brick.border->color3.isSet());
  EXPECT_EQ(brick.border->color3.alpha, 255);
  EXPECT_EQ(brick.border->edge, 0);
  EXPECT_EQ(brick.border->edgeFlags, 0);
  EXPECT_EQ(brick.border->roundSizeX, 10);
  EXPECT_EQ(brick.border->roundSizeY, 10);
  window.initToolBrickFrame(1, &brick, 2);  // a second frame replaces the first (LSan)
  EXPECT_EQ(brick.border->roundSizeX, 10);
}

}  // namespace
