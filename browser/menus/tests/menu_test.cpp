// Menu 128, its Desktop and Navigate sub-menus filled from the command lists, and
// "popMainMenu" answered through the chooser or worked as a real pop-up.
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include "browser/menus/main_menu.h"
#include "browser/menus/menu_model.h"
#include "menus_fixture.h"
#include "yubtest/lock_holder.h"
#include "yubtest/review_picture.h"

namespace menus_test {
namespace {

using browser::menus::MainMenu;
using browser::menus::MenuItem;

// One line per menu line: depth, then "-" for a separator, "P label" for a pop-up, or
// "id label" with "[x]" when checked and "(off)" when disabled.
std::vector<std::string> render(const std::vector<gui::MenuLine>& lines) {
  // Menu lines flattened to strings so a whole menu compares in one EXPECT_EQ; a checked item
  // 32792 at depth 1 renders as "1 32792 <label> [x]".
  std::vector<std::string> out;
  for (const gui::MenuLine& line : lines) {
    std::string text = std::to_string(line.depth) + " ";
    if (line.separator) text += "-";
    else if (line.popup) text += "P " + line.label;
    else text += std::to_string(line.id) + " " + line.label;
    if (line.checked) text += " [x]";
    if (!line.enabled) text += " (off)";
    out.push_back(text);
  }
  return out;
}

// Takes a fresh copy of menu 128 on each call, fills only sub-menu index from the host's command
// list and navigate tree, then renders it with no checked predicate.
std::vector<std::string> filled(TestHost& host, int index) {
  std::vector<MenuItem> menu = browser::menus::mainMenu128();
  browser::menus::fillDynamicMenus(menu[static_cast<std::size_t>(index)], index,
                                   host.model->cmds(), host.model->navigateTree());
  return render(browser::menus::menuLines(menu[static_cast<std::size_t>(index)], nullptr));
}

class MenuTest : public MenusTest {};

// Menu 128 has six sub-menus, each checked line by line with its ids, accelerator hints after a
// tab, separators and states.
TEST(Menu128, SubMenusWithIdsHintsSeparatorsAndStates) {
  std::vector<MenuItem> menu = browser::menus::mainMenu128();
  ASSERT_EQ(menu.size(), 6u);
  const char* titles[] = {"\xce\xc4\xbc\xfe(&F)", "\xb2\xe9\xbf\xb4(&V)", "\xd7\xc0\xc3\xe6(&D)",
                          "\xb5\xbc\xba\xbd(&N)", "\xb0\xef\xd6\xfa(&H)", "Debug"};
  for (std::size_t i = 0; i < menu.size(); ++i) EXPECT_EQ(menu[i].text, titles[i]);
  // Only 32792 is reported checked, which shows as " [x]" in the View sub-menu.
  auto checked = [](int id) { return id == 32792; };
  EXPECT_EQ(render(browser::menus::menuLines(menu[0], checked)),
            (std::vector<std::string>{
                "0 P \xd0\xc2\xbd\xa8(&N)", "1 32796 \xd6\xf7\xd2\xb3\tAlt+Home", "1 -",
                "1 32801 \xd0\xc2\xd7\xc0\xc3\xe6\tCtrl+N", "1 -", "1 32803 \xd0\xc2\xb3\xcc\xd0\xf2",
                "0 -", "0 32788 \xb4\xf2\xbf\xaa\xd2\xb3\xc3\xe6...\tCtrl+O",
                "0 32865 \xb1\xe0\xbc\xad\xd2\xb3\xc3\xe6", "0 -",
                "0 32867 \xb9\xd8\xb1\xd5\xb5\xb1\xc7\xb0\xd2\xb3\xc3\xe6\tCtrl+F4", "0 -",
                "0 32910 \xc7\xd0\xbb\xbb\xb5\xbd\xcf\xc2\xd2\xbb\xd2\xb3\xc3\xe6\tCtrl+F6",
                "0 32911 \xc7\xd0\xbb\xbb\xb5\xbd\xc9\xcf\xd2\xbb\xd2\xb3\xc3\xe6\tShift+F6", "0 -",
                "0 57665 \xcd\xcb\xb3\xf6(&X)"}));
  EXPECT_EQ(render(browser::menus::menuLines(menu[1], checked)),
            (std::vector<std::string>{
                "0 P \xb9\xa4\xbe\xdf\xc0\xb8(&T)", "1 59392 \xd6\xf7\xb9\xa4\xbe\xdf\xc0\xb8(&T) (off)",
                "1 -", "1 32792 \xb5\xbc\xba\xbd\xc0\xb8(&N) [x]", "1 -",
                "1 59393 \xd7\xb4\xcc\xac\xc0\xb8(&S)", "0 -", "0 32777 \xcb\xa2\xd0\xc2(&R)\tF5", "0 -",
                "0 32901 \xc4\xac\xc8\xcf\xce\xaaIE\xe4\xaf\xc0\xc0\xc6\xf7\xc4\xda\xba\xcb",
                "0 32902 \xc4\xac\xc8\xcf\xce\xaa" "Chrome\xe4\xaf\xc0\xc0\xc6\xf7\xc4\xda\xba\xcb"}));
  // The Desktop and Navigate sub-menus hold a lone separator until fillDynamicMenus fills them.
  EXPECT_EQ(render(browser::menus::menuLines(menu[2], checked)), std::vector<std::string>{"0 -"});
  EXPECT_EQ(render(browser::menus::menuLines(menu[3], checked)), std::vector<std::string>{"0 -"});
  EXPECT_EQ(render(browser::menus::menuLines(menu[4], checked)),
            std::vector<std::string>{"0 57664 \xb9\xd8\xd3\xda(&A)..."});
  EXPECT_EQ(render(browser::menus::menuLines(menu[5], checked)),
            (std::vector<std::string>{"0 32786 \xcf\xd4\xca\xbe\xc3\xfc\xc1\xee\xbc\xaf", "0 -",
                                      "0 32790 \xd7\xc0\xc3\xe6\xc0\xb8(&D) (off)",
                                      "0 32791 \xd2\xb3\xc3\xe6\xc0\xb8(&P) (off)", "0 -",
                                      "0 32898 \xc6\xf4\xb6\xafyubHttpServer", "0 -",
                                      "0 32784 \xc7\xd0\xbb\xbb\xd3\xc3\xbb\xa7...",
                                      "0 32781 \xd6\xd8\xd0\xc2\xd4\xd8\xc8\xeb\xc5\xe4\xd6\xc3"}));
}

// A Desktop item is made for each object whose cmd starts with "desktop:" in any case; its id is
// 10000 plus its place in the list, so $c at place 2 gets 10002 though $b at place 1 got none, a
// string note is its label, a missing note falls back to cmd, and an int note leaves it empty.
TEST_F(MenuTest, DesktopItemsAreTheDesktopCommandsByTheirNoteOrCommand) {
  loadCommands(
      "$a = newObject(); $a.cmd = 'desktop:mail'; $a.note = 'Mail'; $$cmds->add($a);\r\n"
      "$b = newObject(); $b.cmd = 'http://x/'; $b.note = 'web'; $$cmds->add($b);\r\n"
      "$c = newObject(); $c.cmd = 'DESKTOP:blog'; $$cmds->add($c);\r\n"
      "$d = newObject(); $d.cmd = 'desktop:n'; $d.note = 5; $$cmds->add($d);\r\n"
      "$$cmds->add('desktop:text');\r\n"
      "$e = newObject(); $e.note = 'no command'; $$cmds->add($e);\r\n"
      "$f = newObject(); $f.cmd = 7; $$cmds->add($f);\r\n");
  EXPECT_EQ(filled(host, 2), (std::vector<std::string>{"0 10000 Mail", "0 10002 DESKTOP:blog",
                                                        "0 10003 "}));
  // Filling the Help sub-menu (index 4) adds nothing to it.
  EXPECT_EQ(filled(host, 4), std::vector<std::string>{"0 57664 \xb9\xd8\xd3\xda(&A)..."})
      << "other sub-menus stay as they are";
}

// Navigate items follow the tree's order: '' becomes a separator, the int 3 is skipped, and '#'
// splits a path with empty parts dropped, so 'A##B' gives A then B.
TEST_F(MenuTest, NavigateItemsFollowTheTreeAndTheCommandsPaths) {
  loadCommands(
      "$$navigateTree->add('Mail#Inbox'); $$navigateTree->add('');\r\n"
      "$$navigateTree->add('Tools'); $$navigateTree->add(3); $$navigateTree->add('A##B');\r\n"
      "$a = newObject(); $a.cmd = 'm1'; $a.note = 'One'; $a.navigate = 'Mail#Inbox'; $$cmds->add($a);\r\n"
      "$b = newObject(); $b.cmd = 'm2'; $b.navigate = 'Mail#Inbox'; $$cmds->add($b);\r\n"
      "$p = newObject(); $p->add('Tools'); $p->add('A#B'); $p->add(4);\r\n"
      "$c = newObject(); $c.cmd = 't'; $c.note = 'Two'; $c.navigate = $p; $$cmds->add($c);\r\n"
      "$d = newObject(); $d.cmd = 'n'; $d.navigate = '#New##Deep#'; $$cmds->add($d);\r\n"
      "$e = newObject(); $e.cmd = 'e'; $e.navigate = ''; $$cmds->add($e);\r\n"
      "$f = newObject(); $f.note = 'no command'; $f.navigate = 'Tools'; $$cmds->add($f);\r\n");
  // A command whose navigate is a list is placed under each path in it, so Two (id 10002) shows
  // under Tools and under A > B; '#New##Deep#', not in the tree, follows after it; an empty
  // navigate or a missing cmd gives no item.
  EXPECT_EQ(filled(host, 3),
            (std::vector<std::string>{"0 P Mail", "1 P Inbox", "2 10000 One", "2 10001 m2",
                                      "0 -", "0 P Tools", "1 10002 Two", "0 P A", "1 P B",
                                      "2 10002 Two", "0 P New", "1 P Deep", "2 10003 n"}));
}

// Plain ints fill the list up to the last handled place; only the entries at places last and last
// + 1 are desktop commands.
TEST_F(MenuTest, CommandsPastTheLastHandledIdGetNoItem) {
  YUB_X& cmds = host.model->cmds();
  objmodel::sendUtil_assureObject(&cmds);
  Wrapper_YUB_IContainer list(cmds);
  // With the ids checked below, last is 34464 - 10000 = 24464.
  const int32_t last = browser::menus::kLastDynamicId - browser::menus::kFirstDynamicId;
  for (int32_t j = 0; j <= last + 1; ++j) {
    YUB_X entry(j);
    if (j >= last) {
      objmodel::sendUtil_newObject(&entry);
      YUB_X cmd("cmd"), text("desktop:" + std::to_string(j));
      Wrapper_YUB_IContainer(entry).set(&cmd, &text);
    }
    list.add(&entry);
  }
  // Place 24464 gets id 10000 + 24464 = 34464; place 24465 would need 34465, past kLastDynamicId,
  // so it gets no item.
  EXPECT_EQ(filled(host, 2), std::vector<std::string>{"0 34464 desktop:24464"});
  // Only ids from kFirstDynamicId through kLastDynamicId run a command; 34465 is above that range
  // and 9999 below it.
  EXPECT_TRUE(browser::menus::runDynamicCommand(host, 34464));
  EXPECT_FALSE(browser::menus::runDynamicCommand(host, 34465));
  EXPECT_FALSE(browser::menus::runDynamicCommand(host, 9999));
  // The one command that ran is opened on the host by its cmd text.
  EXPECT_EQ(host.opened, std::vector<std::string>{"desktop:24464"});
}

// popMainMenu needs exactly an object then an int; any other argument list returns 0, and a brick
// that gives no screen position is handled (1) without showing a menu.
TEST_F(MenuTest, PopMainMenuRefusesWrongArgumentsAndBricksWithoutAPlace) {
  auto chooser = std::make_shared<TestChooser>();
  gui::setChooser(chooser);
  MainMenu menu(host);
  RecordingWindowObject brick;  // answers nothing: no screen position
  brick.reply = [](YUB_CallRecord*) { return uint8_t{0}; };
  YUB_X object(static_cast<YUB_IEntry*>(&brick)), index(1), text("1"), other(1);
  struct Case {
    const char* what;
    std::vector<YUB_X*> args;
    uint8_t handled;
  } cases[] = {
      {"no arguments", {}, 0},
      {"one argument", {&object}, 0},
      {"three arguments", {&object, &index, &other}, 0},
      {"an int for the brick", {&other, &index}, 0},
      {"a string for the index", {&object, &text}, 0},
      {"a null argument", {&object, nullptr}, 0},
      {"no screen position: handled, no menu", {&object, &index}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The argument count comes from the case's list, and argv holds those pointers in order.
    YUB_CallRecord record{"popMainMenu", nullptr, static_cast<uint16_t>(c.args.size()), {}};
    for (std::size_t i = 0; i < c.args.size(); ++i) record.argv[i] = c.args[i];
    EXPECT_EQ(menu.popMainMenu(&record), c.handled);
  }
  // None of the cases reached the chooser with a menu.
  EXPECT_EQ(chooser->menus, 0);
}

// A bar of three menu buttons and a plain brick; each button reports its hover events and
// pops its own menu when clicked.
class PopTest : public MenusTest {
protected:
  // Buttons are 50 by 20 at x = 10 + 60 * index, y = 2, each carrying its index in its popMainMenu
  // property; $plain at x 200 carries no scripts.
  void SetUp() override {
    MenusTest::SetUp();
    auto button = [](int index) {
      const std::string n = std::to_string(index);
      return brickLdl("$b" + n, 10 + 60 * index, 2, 50, 20,
                      "(popMainMenu)\t" + n + "\r\n[onMouseOn]\t$$main->onCmd(\"on" + n +
                          "\");\r\n[onMouseOut]\t$$main->onCmd(\"out" + n +
                          "\");\r\n[onClick]\t$$main->popMainMenu($$eventObj, " + n + ");\r\n");
    };
    loadBar({"$b0", "$b1", "$b2", "$plain"},
            button(0) + button(1) + button(2) + brickLdl("$plain", 200, 2, 50, 20, ""));
    menu = std::make_unique<MainMenu>(host);
    // Routes the bar scripts' popMainMenu calls to this fixture's MainMenu; every other call on
    // the main object answers 1.
    reply = [this](YUB_CallRecord* r) -> uint8_t {
      return std::string(r->name) == "popMainMenu" ? menu->popMainMenu(r) : 1;
    };
    // Finds each button by the int in its popMainMenu property; bricks without it, such as $plain,
    // are skipped.
    for (YUB_X& brick : barBricks()) {
      YUB_X key("popMainMenu"), value;
      int32_t index = -1;
      if (Wrapper_YUB_IContainer(brick).get(&key, &value) == 1 && value.getInt(index) == 1)
        buttons[index] = brick;
    }
    ASSERT_TRUE(buttons[2].isObject());
  }
  void TearDown() override {
    // The menu goes before the base fixture tears down the host it was built on.
    menu.reset();
    MenusTest::TearDown();
  }
  // The centre of button `index` in screen coordinates.
  QPoint centreOf(int index) {
    QWidget* page = gui::qtWidget(Wrapper_YUB_IScadaWnd(host.bar->scadaWindow()).getWndHandle());
    // For index 1 this is (95, 12) on the page: 10 + 60 + 25 across and 2 + 20 / 2 down, mapped to
    // the screen.
    return page->mapToGlobal(QPoint(10 + 60 * index + 25, 12));
  }
  // Pops button `index`'s menu for real; `whileOpen` runs with the pop-up up.
  void popForReal(int index, const std::function<void(QMenu*)>& whileOpen) {
    // The timer fires from the event loop that runs while popMainMenu holds the real menu up, so
    // whileOpen acts on the open pop-up; capturing by reference holds because popMainMenu returns
    // only after the menu closes.
    QTimer::singleShot(0, [&] {
      auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(popup, nullptr);
      whileOpen(popup);
    });
    EXPECT_EQ(menu->popMainMenu(buttons[index].getObject(), index), 1);
    EXPECT_FALSE(menu->isPopped());
  }

  std::unique_ptr<MainMenu> menu;
  YUB_X buttons[3];
};

// The chooser picks 32792; the command reaches the host only after popMainMenu returns.
TEST_F(PopTest, TheChosenCommandGoesToTheFrameAfterTheMenu) {
  auto chooser = std::make_shared<TestChooser>();
  chooser->menu = [](const std::vector<gui::MenuLine>&) { return 32792; };
  gui::setChooser(chooser);
  host.checked = {32792};
  EXPECT_EQ(menu->popMainMenu(buttons[1].getObject(), 1), 1);
  EXPECT_TRUE(host.commands.empty()) << "posted, as a WM_COMMAND";
  (void)QTest::qWaitFor([&] { return host.commands == std::vector<int>{32792}; });
  EXPECT_EQ(host.commands, std::vector<int>{32792});
  EXPECT_EQ(render(chooser->lines)[3], "1 32792 \xb5\xbc\xba\xbd\xc0\xb8(&N) [x]");
  // The menu opens at the bottom-left of button 1: x 10 + 60 = 70 and y 2 + 20 = 22 in the bar,
  // mapped to the screen.
  const QPoint below = gui::qtWidget(host.bar->windowHandle())->mapToGlobal(QPoint(70, 22));
  EXPECT_EQ(chooser->point.x, below.x());
  EXPECT_EQ(chooser->point.y, below.y());

  // Indices outside 0 to 5 return 0.
  EXPECT_EQ(menu->popMainMenu(buttons[1].getObject(), 6), 0) << "menu 128 has six sub-menus";
  EXPECT_EQ(menu->popMainMenu(buttons[1].getObject(), -1), 0);

  // A click on a button runs its script, which pops its menu with itself as the brick.
  loadCommands("$a = newObject(); $a.cmd = 'desktop:mail'; $a.note = 'Mail'; $$cmds->add($a);\r\n");
  chooser->menu = [](const std::vector<gui::MenuLine>&) { return 10000; };
  host.commands.clear();
  QWidget* page = gui::qtWidget(Wrapper_YUB_IScadaWnd(host.bar->scadaWindow()).getWndHandle());
  // x 155 is button 2's centre, so its onClick script pops sub-menu 2, now filled with the Mail
  // desktop command as id 10000.
  QTest::mouseClick(page, Qt::LeftButton, Qt::NoModifier, QPoint(10 + 120 + 25, 12));
  (void)QTest::qWaitFor([&] { return host.commands == std::vector<int>{10000}; });
  EXPECT_EQ(host.commands, std::vector<int>{10000});
  EXPECT_EQ(render(chooser->lines), std::vector<std::string>{"0 10000 Mail"});
}

// Ctrl+Right from the last button wraps to the first and Ctrl+Left from the first wraps to the
// last.
TEST_F(PopTest, CtrlRightAndCtrlLeftWrapAroundTheButtons) {
  struct Case {
    int from;
    Qt::Key key;
    int to;
  } cases[] = {{2, Qt::Key_Right, 0}, {0, Qt::Key_Left, 2}, {0, Qt::Key_Right, 1},
               {1, Qt::Key_Left, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    auto chooser = std::make_shared<TestChooser>();
    mainCalls().clear();
    popForReal(c.from, [&](QMenu* popup) {
      // Installed while the real pop-up is up, so only the menu the slide opens goes to the
      // chooser.
      gui::setChooser(chooser);  // answers the menu the click pops
      QTest::keyClick(popup, c.key, Qt::ControlModifier);
    });
    const std::string to = std::to_string(c.to);
    (void)QTest::qWaitFor([&] { return chooser->menus == 1; });
    EXPECT_EQ(chooser->menus, 1);
    // The slide leaves the old button, enters the new one and pops its menu with its own index.
    EXPECT_EQ(mainCalls(), (std::vector<std::string>{
                               "onCmd(string 'out" + std::to_string(c.from) + "')",
                               "onCmd(string 'on" + to + "')", "popMainMenu(object, int " + to + ")"}));
    // Cleared so the next case's first pop is a real menu again.
    gui::setChooser(nullptr);
  }
}

// A page's worker keeps the script lock while the menu is open: Ctrl+Right neither waits for
// it nor is lost (the slide to the next button comes once it frees), and a mouse move
// meanwhile waits for no lock.
TEST_F(PopTest, ASlideAskedWhileAWorkerKeepsTheLockComesOnceItFrees) {
  auto chooser = std::make_shared<TestChooser>();
  mainCalls().clear();
  bool waited = true, stayed = false;
  popForReal(0, [&](QMenu* popup) {
    yubtest::LockHolder worker;
    gui::setChooser(chooser);
    QTest::keyClick(popup, Qt::Key_Right, Qt::ControlModifier);
    const QPoint global = centreOf(2);
    QMouseEvent move(QEvent::MouseMove, popup->mapFromGlobal(global), global, Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(popup, &move);
    // The pop-up must still be up and no bar script run while the worker keeps the lock.
    stayed = popup->isVisible() && mainCalls().empty();
    // Read before the worker is destroyed at the end of this lambda, which releases the lock.
    waited = worker.guiThreadWaited();
  });
  EXPECT_TRUE(stayed) << "nothing of the bar ran while the lock was kept";
  EXPECT_FALSE(waited);
  (void)QTest::qWaitFor([&] { return chooser->menus == 1; }, 60000);
  EXPECT_EQ(chooser->menus, 1);
  EXPECT_EQ(mainCalls(), (std::vector<std::string>{"onCmd(string 'out0')", "onCmd(string 'on1')",
                                                   "popMainMenu(object, int 1)"}));
}

// Moves within the popped button or onto a brick that is no button keep the menu; reaching another
// button slides to it.
TEST_F(PopTest, MovingOntoAnotherMenuButtonOpensItsMenu) {
  auto chooser = std::make_shared<TestChooser>();
  auto move = [](QMenu* popup, QPoint global) {
    QMouseEvent event(QEvent::MouseMove, popup->mapFromGlobal(global), global, Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(popup, &event);
  };
  popForReal(0, [&](QMenu* popup) {
    gui::setChooser(chooser);
    move(popup, centreOf(0));  // within the popped button: nothing
    move(popup, centreOf(0) + QPoint(5, 0));
    // centreOf(0) is x 35 on the page, so adding 190 gives 225, inside $plain's span from 200 to
    // 250.
    const QPoint plain = centreOf(0) + QPoint(200 - 10, 0);  // a brick that is no button
    move(popup, plain);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(mainCalls().empty());
    move(popup, centreOf(1));
  });
  (void)QTest::qWaitFor([&] { return chooser->menus == 1; });
  EXPECT_EQ(chooser->menus, 1);
  EXPECT_EQ(mainCalls(), (std::vector<std::string>{"onCmd(string 'out0')", "onCmd(string 'on1')",
                                                   "popMainMenu(object, int 1)"}));
}

// The File menu's top level has 11 entries, its sub-menu first, with Ctrl+N as the third line of
// that sub-menu after an item and a separator.
TEST_F(PopTest, ThePoppedFileMenuAsShown) {
  host.checked = {32792};
  popForReal(0, [&](QMenu* popup) {
    // The image is saved for a person to look at; nothing here compares it.
    popup->grab().save(yubtest::reviewPath("yub_main_menu_file.png").c_str());
    EXPECT_EQ(popup->actions().size(), 11);
    QMenu* sub = popup->actions().front()->menu();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->title(), QString::fromUtf8("\xe6\x96\xb0\xe5\xbb\xba(&N)"));  // 新建(&N)
    EXPECT_EQ(sub->actions()[2]->text(),
              QString::fromUtf8("\xe6\x96\xb0\xe6\xa1\x8c\xe9\x9d\xa2\tCtrl+N"));  // 新桌面
    popup->close();
  });
  popForReal(1, [&](QMenu* popup) {
    QMenu* bars = popup->actions().front()->menu();
    ASSERT_NE(bars, nullptr);
    EXPECT_FALSE(bars->actions()[0]->isEnabled());  // 59392: no toolbar to act on
    EXPECT_TRUE(bars->actions()[2]->isChecked());   // 32792 while the bar shows
    popup->close();
  });
}

}  // namespace
}  // namespace menus_test
