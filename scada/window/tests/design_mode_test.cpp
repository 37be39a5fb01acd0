// The page window in design mode with real bricks and widgets (offscreen): placing with the
// design tools, names, the status text, nudges, cloning, deleting, the property editor and
// the design sections.
#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <utility>

#include "gui/qt_window.h"
#include "gui/window.h"
#include "gui/window_styles.h"
#include "objmodel/container.h"
#include "objmodel/paths.h"
#include "scada/bricks/drawn.h"
#include "scada/bricks/text_brick.h"
#include "scada/bricks/wnd_component.h"
#include "scada/window/cwnd_scada.h"
#include "scada/window/design_tool.h"
#include "scada/window/testing/window_test_support.h"
#include "yubtest/review_picture.h"
#include "yubtest/temp_folder.h"

namespace {

using namespace pw_test;
using gui::MouseAction;
namespace win = gui::win;

// The host's application object: it keeps the status texts it is given.
class StatusHost final : public YUB_IEntry {
public:
  uint8_t entry(YUB_CallRecord* r) noexcept override {
    if (std::strcmp(r->name, "setStatusbarText") != 0 || r->argc != 1) return 0;
    std::string text;
    if (r->argv[0]->getString(text) != 1) return 0;
    texts.push_back(text);
    return 1;
  }
  std::vector<std::string> texts;
};

// $red (10, 10, 50 x 30) in the root, $g (100, 100, 80 x 60) holding $in (its 10, 10, 20 x 20).
const std::string kPage = pageText(
    "", "%\t$$I\n[type]\tbrick_combination\n%\t$$I.sons\n[]\t$red\n[]\t$g\n"
        "%\t$red\n[type]\tbrick\n(x)\t10\n(y)\t10\n(width)\t50\n(height)\t30\n[bgn.color]\tRed\n"
        "%\t$g\n[type]\tbrick_combination\n(x)\t100\n(y)\t100\n(width)\t80\n(height)\t60\n"
        "%\t$g.sons\n[]\t$in\n%\t$in\n[type]\tbrick\n(x)\t10\n(y)\t10\n(width)\t20\n(height)\t20\n"
        "[bgn.color]\tBlue");

class DesignMode : public ::testing::Test {
protected:
  void SetUp() override {
    scada::setCurrentTool(scada::kToolNone);
    parent = gui::Window::create(0, 0, {0, 0, 420, 320}, win::WS_VISIBLE, nullptr);
    ASSERT_TRUE(window.createWnd(parent.handle(), 100, win::WS_CLIPCHILDREN | win::WS_VISIBLE));
    gui::Window(window.windowHandle()).move({0, 0, 400, 300});
    folder.write("page.sca", kPage);
    window.loadPage(folder.sys("page.sca").c_str(), nullptr);
    window.setDesignMode(true);
    YUB_X main;
    main.setObject(&host);
    window.setContextEntry("$$main", &main);
  }
  void TearDown() override {
    window.releasePage();
    parent.destroy();
    scada::setCurrentTool(scada::kToolNone);
  }
  void click(int x, int y) {
    window.design().mouse(MouseAction::Press, win::MK_LBUTTON, {x, y});
    window.design().mouse(MouseAction::Release, win::MK_LBUTTON, {x, y});
  }
  bool inContext(const char* name) {
    YUB_X value;
    return window.getContextEntry(name, &value);
  }
  ScadaBrick* brick(const char* name) { return window.rootGroup()->findByName(name); }

  yubtest::TempFolder folder;
  gui::Window parent;
  CwndSCADA window;
  StatusHost host;
};

TEST_F(DesignMode, ToolsPlaceOneBrickEachWithFreshNames) {
  scada::setCurrentTool(scada::toolCodeOf("button"));
  window.design().mouse(MouseAction::Press, win::MK_LBUTTON, {230, 40});
  ASSERT_FALSE(host.texts.empty());
  EXPECT_EQ(host.texts.front(), "$brick0{ x:230, y:40, width:0, height:0,  right:230, bottom:40 }");
  // Dragging sizes the new brick.
  window.design().mouse(MouseAction::Move, 0, {290, 70});
  window.design().mouse(MouseAction::Release, win::MK_LBUTTON, {290, 70});
  ScadaBrick* first = brick("$brick0");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getType(), kBrickButton);
  // The zero-size brick's first handle took the drag; the end turns the box round.
  EXPECT_EQ((std::array{first->x, first->y, first->width, first->height}),
            (std::array{230, 40, 60, 30}));
  EXPECT_EQ(window.input().dragged(), nullptr);
  EXPECT_EQ(scada::currentTool(), scada::kToolNone);
  EXPECT_TRUE(inContext("$brick0"));

  // The tool went back to none: the second click selects what is there.
  const size_t sons = window.rootGroup()->sons.size();
  click(first->x + 1, first->y + 1);
  EXPECT_EQ(window.rootGroup()->sons.size(), sons);
  EXPECT_EQ(window.input().selected(), first);
  EXPECT_FALSE(inContext("$brick1"));

  scada::setCurrentTool(scada::kToolBrick);
  click(300, 200);
  EXPECT_NE(brick("$brick1"), nullptr);

  // Deleting $brick0 frees its name.
  click(first->x + 1, first->y + 1);
  window.design().key(win::VK_DELETE, false, false);
  EXPECT_EQ(brick("$brick0"), nullptr);
  EXPECT_FALSE(inContext("$brick0"));
  EXPECT_EQ(window.input().selected(), nullptr);
  scada::setCurrentTool(scada::kToolBrick);
  click(350, 250);
  EXPECT_NE(brick("$brick0"), nullptr);

  // A code outside the tool table creates nothing.
  scada::setCurrentTool(99);
  const size_t before = window.rootGroup()->sons.size();
  window.design().mouse(MouseAction::Press, win::MK_LBUTTON, {5, 290});
  EXPECT_EQ(window.rootGroup()->sons.size(), before);
}

TEST_F(DesignMode, APlacedBricksNameAnswersNothingOnceAReloadEndedIt) {
  // The context names a placed brick by its face; a reload starts the new page with the
  // old context's entries, so the new page's scripts see that name after the brick ended.
  scada::setCurrentTool(scada::kToolBrick);
  click(300, 200);
  ASSERT_NE(brick("$brick0"), nullptr);
  window.timeouts().askReload(folder.sys("page.sca"));
  window.reloadTick();
  ASSERT_EQ(brick("$brick0"), nullptr);
  YUB_X log = newObject();
  ASSERT_TRUE(window.setRunnerExternVar("$$log", &log));
  ASSERT_TRUE(window.runScriptText(
      "$$log.s = \"kept:\" + isObject($brick0);"
      "$r = $brick0->getX(); $$log.s = $$log.s + \" \" + isNone($r);"
      "$r = $brick0->getName(); $$log.s = $$log.s + \" \" + isNone($r);"
      "$r = $brick0->delete(); $$log.s = $$log.s + \" \" + isNone($r) + \" end\";"));
  EXPECT_EQ(memberText(log, "s"), "kept:1 1 1 1 end");
}

TEST_F(DesignMode, DrawnToolsSetUpTheirBricksAtTheClick) {
  struct Case {
    const char* tool;
    int32_t type;
    std::function<void(ScadaBrick*)> check;
  } cases[] = {
      {"line", kBrickLine,
       [](ScadaBrick* b) {
         auto* line = static_cast<ScadaBrick_Line*>(b);
         EXPECT_EQ(line->x2(), 250);
         EXPECT_EQ(line->y2(), 200);
         EXPECT_EQ(line->lineType, ScadaBrick_Line::kFree);
         EXPECT_EQ(line->penAlpha, 255);
       }},
      {"lineVert", kBrickLine,
       [](ScadaBrick* b) { EXPECT_EQ(static_cast<ScadaBrick_Line*>(b)->lineType, ScadaBrick_Line::kVert); }},
      {"text", kBrickText,
       [](ScadaBrick* b) {
         auto* text = static_cast<ScadaBrick_Text*>(b);
         EXPECT_EQ(text->text, "text");
         EXPECT_EQ(text->x, 250);
         EXPECT_NE(text->border, nullptr);
       }},
      {"bezier", kBrickBezier,
       [](ScadaBrick* b) {
         auto* bezier = static_cast<ScadaBrick_Bezier*>(b);
         EXPECT_EQ(bezier->coord(2, false), 350);
         EXPECT_EQ(bezier->coord(3, false), 150);
         EXPECT_EQ(bezier->coord(4, true), 200);
       }},
      {"HTML", kBrickHTML, [](ScadaBrick* b) { EXPECT_EQ(b->x, 250); }},
      {"go", kBrickGoWnd, [](ScadaBrick* b) { EXPECT_EQ(b->y, 200); }},
      {"arc", kBrickArc,
       [](ScadaBrick* b) {
         auto* arc = static_cast<ScadaBrick_Arc*>(b);
         EXPECT_EQ(arc->x2(), 300);
         EXPECT_EQ(arc->y2(), 250);
         EXPECT_EQ(arc->x3(), 250);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    scada::setCurrentTool(scada::toolCodeOf(c.tool));
    window.design().mouse(MouseAction::Press, win::MK_LBUTTON, {250, 200});
    ScadaBrick* made = window.rootGroup()->sons.back();
    ASSERT_EQ(made->getType(), c.type);
    c.check(made);
    window.design().mouse(MouseAction::Release, win::MK_LBUTTON, {250, 200});
    window.design().key(win::VK_DELETE, false, false);
  }
}

// A drawn brick placed with a drag, or moved with the mouse or the keys, stays where it was
// put when the page is laid out again (the window resized, another brick's properties
// edited), as every other brick does.
TEST_F(DesignMode, DraggedStrokesKeepTheirPointsWhenThePageIsLaidOutAgain) {
  struct Case {
    const char* tool;
    int nudgeKey;  // an arrow key after the placement, 0 for none
  } cases[] = {{"line", 0}, {"lineHorz", 0}, {"arc", 0}, {"bezier", 0},
               {"line", win::VK_RIGHT}, {"arc", win::VK_DOWN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tool << " " << c.nudgeKey);
    scada::setCurrentTool(scada::toolCodeOf(c.tool));
    window.design().mouse(MouseAction::Press, win::MK_LBUTTON, {250, 200});
    window.design().mouse(MouseAction::Move, 0, {300, 230});
    window.design().mouse(MouseAction::Release, win::MK_LBUTTON, {310, 240});
    auto* stroke = dynamic_cast<ScadaStrokeBrick*>(window.rootGroup()->sons.back());
    ASSERT_NE(stroke, nullptr);
    if (c.nudgeKey != 0) window.design().key(c.nudgeKey, false, false);
    const int points = stroke->pointCount();
    auto geometry = [&] {
      std::vector<int32_t> all{stroke->x, stroke->y};
      for (int point = 2; point <= points + 1; ++point)
        for (bool vertical : {false, true}) all.push_back(stroke->coord(point, vertical));
      return all;
    };
    const std::vector<int32_t> placed = geometry();
    window.layoutRoot();
    EXPECT_EQ(geometry(), placed);
    window.design().key(win::VK_DELETE, false, false);
  }
}

TEST_F(DesignMode, ArrowKeysMoveOrResizeByOneOrFive) {
  struct Case {
    const char* name;
    int key;
    bool shift, ctrl;
    int dx, dy, dw, dh;
  } cases[] = {
      {"left", win::VK_LEFT, false, false, -1, 0, 0, 0},
      {"ctrl right", win::VK_RIGHT, false, true, 5, 0, 0, 0},
      {"ctrl up", win::VK_UP, false, true, 0, -5, 0, 0},
      {"shift left", win::VK_LEFT, true, false, 0, 0, -1, 0},
      {"shift ctrl left", win::VK_LEFT, true, true, 0, 0, -5, 0},
      {"shift down", win::VK_DOWN, true, false, 0, 0, 0, 1},
      {"other key", 'A', true, true, 0, 0, 0, 0},
  };
  ScadaBrick* red = brick("$red");
  ASSERT_NE(red, nullptr);
  click(20, 20);
  ASSERT_EQ(window.input().selected(), red);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int x = red->x, y = red->y, w = red->width, h = red->height;
    host.texts.clear();
    window.design().key(c.key, c.shift, c.ctrl);
    EXPECT_EQ(red->x, x + c.dx);
    EXPECT_EQ(red->y, y + c.dy);
    EXPECT_EQ(red->width, w + c.dw);
    EXPECT_EQ(red->height, h + c.dh);
    EXPECT_EQ(host.texts.size(), c.key == 'A' ? 0u : 1u);
  }
}

TEST_F(DesignMode, CloneLandsInTheRootAndTheRootIsNeverCloned) {
  ScadaBrick* inner = brick("$in");
  ASSERT_NE(inner, nullptr);
  click(115, 115);
  ASSERT_EQ(window.input().selected(), inner);
  YUB_X result;
  ASSERT_EQ(call(&window, "cloneCurObj", &result), 1);
  ScadaBrick* copy = brick("$brick0");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent, window.rootGroup());
  EXPECT_EQ(window.rootGroup()->sons.back(), copy);
  EXPECT_EQ(static_cast<ScadaBrick_Combination*>(brick("$g"))->sons.size(), 1u);
  EXPECT_EQ(window.input().selected(), copy);

  // A press on the empty page finds the root: never dragged nor cloned.
  click(390, 290);
  EXPECT_EQ(window.input().selected(), window.rootGroup());
  EXPECT_EQ(window.input().dragged(), nullptr);
  EXPECT_EQ(call(&window, "cloneCurObj", &result), 0);
  window.design().key(win::VK_DELETE, false, false);
  EXPECT_EQ(window.rootGroup()->sons.size(), 3u);

  // Outside design mode nothing is cloned.
  click(20, 20);
  window.setDesignMode(false);
  EXPECT_EQ(call(&window, "cloneCurObj", &result), 0);
}

TEST_F(DesignMode, RightPressClearsSelectionAndTool) {
  click(20, 20);
  scada::setCurrentTool(scada::kToolText);
  window.design().mouse(MouseAction::Press, win::MK_RBUTTON, {20, 20});
  EXPECT_EQ(window.input().selected(), nullptr);
  EXPECT_EQ(scada::currentTool(), scada::kToolNone);
  EXPECT_EQ(brick("$red")->selected, 0);
}

TEST_F(DesignMode, DeletingAPageBuiltBrickErasesItsContextEntry) {
  ASSERT_TRUE(inContext("$red"));
  click(20, 20);
  window.design().key(win::VK_DELETE, false, false);
  EXPECT_EQ(brick("$red"), nullptr);
  EXPECT_FALSE(inContext("$red"));
}

TEST_F(DesignMode, ABrickAScriptDeletesLeavesTheDesignTools) {
  // A script (a timer's, say) ends the brick the design tools hold, or the group holding
  // it; the next key, drag or paint must not reach it.
  struct Case {
    const char* deleted;
    std::function<void()> hold, next;
  } cases[] = {
      {"$red", [&] { click(20, 20); }, [&] { window.design().key(win::VK_LEFT, false, false); }},
      {"$g", [&] { click(115, 115); }, [&] { window.design().key(win::VK_RIGHT, true, false); }},
      {"$red", [&] { window.design().mouse(MouseAction::Press, win::MK_LBUTTON, {20, 20}); },
       [&] {
         window.design().mouse(MouseAction::Move, 0, {40, 40});
         window.design().mouse(MouseAction::Release, win::MK_LBUTTON, {40, 40});
       }},
      {"$red", [&] { click(20, 20); }, [&] { window.design().key(win::VK_DELETE, false, false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deleted);
    window.loadPage(folder.sys("page.sca").c_str(), nullptr);
    window.setDesignMode(true);
    c.hold();
    ASSERT_NE(window.input().selected(), nullptr);
    const std::string name = c.deleted;
    EXPECT_TRUE(window.runScriptText(("$k = " + name + "->getBrick(); $k->delete();").c_str()));
    EXPECT_EQ(brick(c.deleted), nullptr);
    EXPECT_EQ(window.input().selected(), nullptr);
    EXPECT_EQ(window.input().dragged(), nullptr);
    c.next();
    // What is left paints, and the tools go on with it.
    (void)gui::qtWidget(window.windowHandle())->grab();
    click(150, 20);
    EXPECT_EQ(window.input().selected(), window.rootGroup());
  }
}

TEST_F(DesignMode, PaintShowsTheSelectedBrickWithHandles) {
  click(20, 20);
  QWidget* widget = gui::qtWidget(window.windowHandle());
  ASSERT_NE(widget, nullptr);
  QImage shot = widget->grab().toImage();
  shot.save(yubtest::reviewPath("design_mode_selected.png").c_str());
  // A handle square at the red brick's top-left corner is inverted.
  EXPECT_NE(QColor(shot.pixel(10, 10)), QColor(Qt::red));
  EXPECT_EQ(QColor(shot.pixel(35, 25)), QColor(Qt::red));
}

// The property editor page of plain bricks under the web root of a program folder moved into
// a temporary folder.
class EditorPage {
public:
  explicit EditorPage(const std::string& onLoad) {
    program_.write("wwwroot/system/scadaLib/editBrick.sca",
                   pageText("$$scadaWnd->set(\"onLoad\", \"" + onLoad + "\");",
                            "%\t$$I\n[type]\tbrick_combination"));
  }

private:
  yubtest::ProgramTempFolder program_;
};

TEST_F(DesignMode, PropertyEditorRebuildsTheBrickOnlyOnOkWithEchoProps) {
  const std::string echo =
      "$$echoProps = newObject(); $$echoProps.x = 77; $$echoProps.y = $$editObj->getX(); "
      "$$echoProps.width = 40; $$echoProps.height = 20; ";
  struct Case {
    const char* name;
    std::string onLoad;
    bool changed;
  } cases[] = {
      {"cancel", echo + "$$scadaWndParent->onCancel();", false},
      {"ok without echo", "$$scadaWndParent->onOK();", false},
      {"ok with echo", echo + "$$scadaWndParent->onOK();", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorPage page(c.onLoad);
    ScadaBrick* red = brick("$red");
    ASSERT_NE(red, nullptr);
    // A page that fails to end the dialog is closed, so the test ends (the guard goes with
    // the case, so it never closes a later dialog).
    QObject guard;
    QTimer::singleShot(5000, &guard, [] {
      if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
    });
    window.design().mouse(MouseAction::DoubleClick, win::MK_LBUTTON, {20, 20});
    EXPECT_EQ(red->x, c.changed ? 77 : 10);
    EXPECT_EQ(red->y, 10);
    EXPECT_EQ(red->width, c.changed ? 40 : 50);
    EXPECT_EQ(red->bgn != nullptr, !c.changed);  // the echo has no background
  }
}

TEST_F(DesignMode, PropertyEditorThatDeletesItsBrickChangesNothing) {
  // The editor page ends the brick it edits, then answers OK with new properties.
  EditorPage page("$$echoProps = newObject(); $$echoProps.x = 77; $$editObj->delete(); "
                  "$$scadaWndParent->onOK();");
  QObject guard;
  QTimer::singleShot(5000, &guard, [] {
    if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
  });
  const size_t sons = window.rootGroup()->sons.size();
  window.design().mouse(MouseAction::DoubleClick, win::MK_LBUTTON, {20, 20});
  EXPECT_EQ(brick("$red"), nullptr);
  EXPECT_EQ(window.rootGroup()->sons.size(), sons - 1);
  click(115, 115);
  EXPECT_EQ(window.input().selected(), brick("$in"));
}

// A property page (by default the one of plain bricks) as the data tree holds it, under the
// web root of a program folder moved into a temporary folder.
class RealEditorPage {
public:
  explicit RealEditorPage(const std::string& page = "system/scadaLib/editBrick.sca") {
    std::filesystem::create_directories(program_.path("wwwroot/system/scadaLib"));
    std::filesystem::copy_file(std::string(YUB_DATA_SOURCE) + "/wwwroot/" + page,
                               program_.path("wwwroot/" + page));
  }

private:
  yubtest::ProgramTempFolder program_;
};

// The button of the modal dialog that is up with that (UTF-8) text; null when none is.
QAbstractButton* dialogButton(const char* text) {
  QWidget* dialog = QApplication::activeModalWidget();
  if (dialog == nullptr) return nullptr;
  for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
    if (button->text() == QString::fromUtf8(text) && button->isVisible()) return button;
  return nullptr;
}

TEST_F(DesignMode, OkOnAPropertyPageWhoseBrickATimerDeletedChangesNothingAndSaysSo) {
  // The real property page is up for a brick; a timer of the page being designed deletes
  // that brick, or the group holding it; then the user presses OK, whose script asks the
  // brick for its type and properties.
  RealEditorPage editor;
  struct Case {
    const char* deleted;
    int x, y;  // where the edited brick is double-clicked
  } cases[] = {{"$red", 20, 20}, {"$g", 115, 115}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deleted);
    window.loadPage(folder.sys("page.sca").c_str(), nullptr);
    window.setDesignMode(true);
    YUB_X main;
    main.setObject(&host);
    window.setContextEntry("$$main", &main);
    host.texts.clear();
    const std::string deletion = "$k = " + std::string(c.deleted) + "->getBrick(); $k->delete();";
    ASSERT_TRUE(window.runScriptText(
        ("$$scadaWnd->setTimeout(20, '" + deletion + "');").c_str()));
    // Once the brick has gone, OK is pressed; the design as it stands then must not change.
    std::string designAfterDeletion;
    bool pressed = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (pressed || brick(c.deleted) != nullptr) return;
      QAbstractButton* ok = dialogButton("\u786e\u5b9a");
      if (ok == nullptr) return;
      designAfterDeletion = window.design().designCode();
      pressed = true;
      QTest::mouseClick(ok, Qt::LeftButton);
    });
    poll.start(10);
    // A dialog nobody could end is closed, so the test ends.
    QTimer::singleShot(60000, &poll, [] {
      if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
    });
    window.design().mouse(MouseAction::DoubleClick, win::MK_LBUTTON, {c.x, c.y});
    poll.stop();
    ASSERT_TRUE(pressed);
    EXPECT_EQ(brick(c.deleted), nullptr);
    EXPECT_EQ(window.design().designCode(), designAfterDeletion);
    EXPECT_EQ(window.rootGroup()->sons.size(), 1u);
    ASSERT_FALSE(host.texts.empty());
    // "the properties were not applied: the brick has been deleted" (GBK)
    EXPECT_EQ(host.texts.back(),
              "\xCA\xF4\xD0\xD4\xCE\xB4\xD3\xA6\xD3\xC3: \xB9\xB9\xBC\xFE\xD2\xD1\xB1\xBB"
              "\xC9\xBE\xB3\xFD");
    // The tools go on with what is left.
    click(150, 20);
    EXPECT_EQ(window.input().selected(), window.rootGroup());
  }
}

// The style words of a window brick; none for a brick that is no window.
std::pair<uint32_t, uint32_t> styleWords(ScadaBrick* brick) {
  auto* window = dynamic_cast<ScadaBrick_BasicWndComponent*>(brick);
  if (window == nullptr) return {0, 0};
  return {window->childControl().style(), window->childControl().exStyle()};
}

TEST_F(DesignMode, OkOnAWindowBricksPropertyPageKeepsItsStyleOrAppliesTheTypedOne) {
  // The real property page of each window kind is opened on a page-built brick and
  // confirmed, unchanged or with one edit box's text typed over (`from` becomes `to`).
  struct Case {
    const char* name;
    const char* kind;  // the brick type, and the page's name after "editBrick_"
    const char* lines;
    const char* from = nullptr;
    const char* to = nullptr;
    uint32_t typeAfter = 0;  // the low four bits after the edit
  } cases[] = {
      {"check box", "Button", "(style)\tcheckBox\n"},
      {"check box, text on the left", "Button", "(style)\tcheckBox\n(BS_LEFTTEXT)\t1\n"},
      {"radio button", "Button", "(style)\tradioButton\n"},
      {"three-state", "Button", "(BS_AUTO3STATE)\t1\n"},
      {"plain three-state", "Button", "(BS_3STATE)\t1\n"},
      {"group box", "Button", "(style)\tgroupBox\n"},
      {"push button", "Button", ""},
      {"default push button", "Button", "(style)\tdefaultPushButton\n"},
      {"check box made a radio button", "Button", "(style)\tcheckBox\n", "checkBox",
       "radioButton", 9},
      {"three-state made a group box", "Button", "(BS_AUTO3STATE)\t1\n", "", "groupBox", 7},
      {"check box by its row made a radio button", "Button", "(BS_AUTOCHECKBOX)\t1\n", "checkBox",
       "radioButton", 9},
      {"check box made a push button", "Button", "(style)\tcheckBox\n", "checkBox", "", 0},
      {"combo drop-down", "ComboBox", "(CBS_SORT)\t1\n"},
      {"combo drop-down list", "ComboBox", "(CBS_DROPDOWNLIST)\t1\n(CBS_AUTOHSCROLL)\t1\n"},
      {"combo simple", "ComboBox", "(CBS_SIMPLE)\t1\n"},
      {"static left", "Static", "(staticType)\tSS_LEFT\n"},
      {"static right", "Static", "(staticType)\tSS_RIGHT\n(WS_BORDER)\t1\n"},
      {"static center, end ellipsis", "Static",
       "(staticType)\tSS_CENTER\n(SS_ENDELLIPSIS)\t1\n"},
      {"static path ellipsis", "Static", "(SS_PATHELLIPSIS)\t1\n"},
      {"static word ellipsis", "Static", "(SS_ELLIPSISMASK)\t1\n"},
      {"edit multi-line right", "Edit",
       "(ES_MULTILINE)\t1\n(ES_RIGHT)\t1\n(ES_AUTOVSCROLL)\t1\n(WS_EX_CLIENTEDGE)\t1\n"},
      {"edit password centred", "Edit", "(ES_PASSWORD)\t1\n(ES_CENTER)\t1\n(ES_READONLY)\t1\n"},
      {"list box", "ListBox", "(LBS_SORT)\t1\n(LBS_MULTIPLESEL)\t1\n(LBS_USETABSTOPS)\t1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RealEditorPage editor(std::string("system/scadaLib/editBrick_") + c.kind + ".sca");
    folder.write("styled.sca",
                 pageText("", std::string("%\t$$I\n[type]\tbrick_combination\n%\t$$I.sons.w\n"
                                          "[type]\tbrick_") +
                                  c.kind + "\n(x)\t10\n(y)\t10\n(width)\t120\n(height)\t30\n" +
                                  "(text)\tw\n" + c.lines));
    window.loadPage(folder.sys("styled.sca").c_str(), nullptr);
    window.setDesignMode(true);
    const std::pair<uint32_t, uint32_t> before = styleWords(brick("w"));
    ASSERT_NE(before.first, 0u);
    // Once the page is up, the edit (if any) is typed and OK pressed.
    bool pressed = false, typed = c.from == nullptr;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QAbstractButton* ok = pressed ? nullptr : dialogButton("\u786e\u5b9a");
      if (ok == nullptr) return;
      // The button page's type box stands 12 left of OK and 344 above it.
      const QPoint typeBox = ok->mapTo(ok->window(), QPoint(-12, -344));
      for (QLineEdit* box : ok->window()->findChildren<QLineEdit*>())
        if (!typed && box->mapTo(ok->window(), QPoint(0, 0)) == typeBox) {
          EXPECT_EQ(box->text().toStdString(), c.from);
          box->setText(QString::fromUtf8(c.to));
          typed = true;
        }
      pressed = true;
      QTest::mouseClick(ok, Qt::LeftButton);
    });
    poll.start(10);
    // A dialog nobody could end is closed, so the test ends.
    QTimer::singleShot(60000, &poll, [] {
      if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
    });
    window.design().mouse(MouseAction::DoubleClick, win::MK_LBUTTON, {20, 20});
    poll.stop();
    ASSERT_TRUE(pressed);
    ASSERT_TRUE(typed);
    const std::pair<uint32_t, uint32_t> after = styleWords(brick("w"));
    if (c.from == nullptr) {
      EXPECT_EQ(after.first, before.first) << std::hex << before.first << " became " << after.first;
    } else {
      EXPECT_EQ(after.first & 0x0Fu, c.typeAfter);
      EXPECT_EQ(after.first & ~0x0Fu, before.first & ~0x0Fu);
    }
    EXPECT_EQ(after.second, before.second);
  }
}

TEST(DesignTool, NamesAreCaseBlindAndUnknownIsNone) {
  struct Case {
    const char* set;
    const char* get;
  } cases[] = {
      {"", "none"}, {"nope", "none"}, {"CheckBox", "checkBox"}, {"BUTTON", "button"},
      {"html", "HTML"}, {"arc", "arc"},
  };
  YUB_X extra(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    YUB_X name(c.set), got;
    ASSERT_EQ(call(kernel(), "SCADA::setCurTool", nullptr, {&name}), 1);
    ASSERT_EQ(call(kernel(), "SCADA::getCurTool", &got, {&extra, &extra}), 1);
    EXPECT_EQ(textOf(got), c.get);
  }
  YUB_X number(3);
  EXPECT_EQ(call(kernel(), "SCADA::setCurTool", nullptr, {&number}), 0);
  EXPECT_EQ(call(kernel(), "SCADA::setCurTool", nullptr, {}), 0);
  YUB_X none("none");
  call(kernel(), "SCADA::setCurTool", nullptr, {&none});
}

TEST(DesignSections, EmptyPageAndTemplateWithoutItsBrick) {
  CwndSCADA window;
  window.loadPage(nullptr, nullptr);
  YUB_X code, templ;
  ASSERT_EQ(call(&window, "getDesignCode", &code), 1);
  ASSERT_EQ(call(&window, "getTemplateDesignCode", &templ), 1);
  EXPECT_EQ(textOf(code),
            "#begin design scada\r\n<LDL>\r\n\r\n%\t$$I\r\n[type]\tbrick_combination\r\n"
            "\r\n%\t$$I.sons\r\n\r\n\r\n</LDL>\r\n#end design scada\r\n");
  EXPECT_EQ(textOf(templ),
            "#begin design scada\r\n$$Template = newObject() ;\t// \xC7\xE5\xBF\xD5$$Template\r\n"
            "<LDL>\r\n</LDL>\r\n#end design scada\r\n");
  YUB_X extra(1);
  EXPECT_EQ(call(&window, "getDesignCode", &code, {&extra}), 0);
}

}  // namespace
