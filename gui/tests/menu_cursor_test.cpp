// Popup menus (through the chooser and for real), the modal dialog base and cursors.
#include <gtest/gtest.h>

#include <functional>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

#include "gui/chooser.h"
#include "gui/cursor.h"
#include "gui/menu.h"
#include "gui/message_box.h"
#include "gui/modal_dialog.h"
#include "gui/testing/when_shown.h"
#include "gui/translations.h"
#include "window_fixture.h"

using namespace gui;
using namespace guitest;
using gui::testing::whenShown;

namespace {

// Answers every interaction with a set answer and keeps what it was shown.
class ScriptedChooser : public Chooser {
public:
  int choosePopupMenu(const std::vector<MenuLine>& shown, WindowPoint at) override {
    lines = shown;
    point = at;
    return menuAnswer;
  }
  int chooseDialog(int32_t dialog) override {
    dialogSeen = dialog;
    dialogAlive = Window(dialog).alive();
    return dialogAnswer;
  }
  int chooseMessageBox(const std::string& text, const std::string&, uint32_t type) override {
    boxText = text;
    boxType = type;
    return IDNO;
  }

  int menuAnswer = 0;
  int dialogAnswer = 0;
  std::vector<MenuLine> lines;
  WindowPoint point;
  int32_t dialogSeen = 0;
  bool dialogAlive = false;
  std::string boxText;
  uint32_t boxType = 0;
};

class ChooserScope {
public:
  explicit ChooserScope(std::shared_ptr<Chooser> chooser) : before_(setChooser(chooser)) {}
  ~ChooserScope() { setChooser(before_); }

private:
  std::shared_ptr<Chooser> before_;
};

std::string describe(const std::vector<MenuLine>& lines) {
  std::string text;
  for (const MenuLine& line : lines)
    text += line.separator ? std::string("-|") : std::to_string(line.id) + ":" + line.label + "|";
  return text;
}

}  // namespace

TEST(PopupMenu, ChooserSeesSeparatorsAndIdsAndAnswers) {
  auto chooser = std::make_shared<ScriptedChooser>();
  ChooserScope scope(chooser);
  struct Case {
    const char* name;
    std::vector<std::string> labels;
    int answer;
    std::string lines;
  } cases[] = {
      {"empty", {}, 0, "-|"},
      {"open, gap, quit: quit", {"Open", "", "Quit"}, 3, "-|1:Open|-|3:Quit|"},
      {"dismissed", {"Open"}, 0, "-|1:Open|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    chooser->menuAnswer = c.answer;
    EXPECT_EQ(popupMenu(0, {15, 25}, c.labels), c.answer);
    EXPECT_EQ(describe(chooser->lines), c.lines);
    EXPECT_EQ(chooser->point.x, 15);
  }
}

// A menu of the caller's own lines: ids as given, no leading separator.
TEST(PopupMenu, LinesOfTheCallerKeepTheirIds) {
  auto chooser = std::make_shared<ScriptedChooser>();
  ChooserScope scope(chooser);
  chooser->menuAnswer = 7;
  EXPECT_EQ(popupMenu(0, {5, 6}, std::vector<MenuLine>{{false, 7, "Seven"}, {true, 0, ""},
                                                       {false, 3, "Three"}}),
            7);
  EXPECT_EQ(describe(chooser->lines), "7:Seven|-|3:Three|");
  EXPECT_EQ(chooser->point.y, 6);
}

TEST(PopupMenu, RealMenuKeepsTheLeadingSeparatorAndAnswersTheItemChosen) {
  PageFixture fixture;
  struct Case {
    const char* name;
    int trigger;  // action index to trigger; -1 closes the menu
    int answer;
  } cases[] = {{"choose Quit", 3, 3}, {"dismiss", -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString shape;
    whenShown<QMenu>([&](QMenu& menu) {  // plays the user once the menu is up
      for (QAction* action : menu.actions())
        shape += action->isSeparator() ? QStringLiteral("-|") : action->text() + "|";
      if (c.trigger < 0) QTest::keyClick(&menu, Qt::Key_Escape);
      else
        QTest::mouseClick(&menu, Qt::LeftButton, {},
                          menu.actionGeometry(menu.actions()[c.trigger]).center());
    });
    EXPECT_EQ(popupMenu(fixture.page.handle(), {100, 100}, {"Open", "", "Quit"}), c.answer);
    EXPECT_EQ(shape, QStringLiteral("-|Open|-|Quit|"));
  }
}

// A list longer than a menu takes is cut before anything is made: the first rows keep their
// ids, a last disabled line names the rows left out, and the caller's own lines are cut the
// same way.
TEST(PopupMenu, LongListsAreCutToTheMostLinesWithALastLineThatSaysSo) {
  auto chooser = std::make_shared<ScriptedChooser>();
  ChooserScope scope(chooser);
  const std::size_t most = kMostMenuLines;
  struct Case {
    const char* name;
    std::size_t labels;
    std::size_t shownLabels;  // the labels the menu shows (the rest are cut)
  } cases[] = {
      {"one line short of the most", most - 2, most - 2},
      {"exactly the most (with the leading separator)", most - 1, most - 1},
      {"one past the most", most, most - 2},
      {"300,000 rows", 300000, most - 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> labels(c.labels, "row");
    labels[1] = "";  // a separator among them keeps its place and its id's gap
    chooser->menuAnswer = 3;
    EXPECT_EQ(popupMenu(0, {1, 2}, labels), 3);
    const std::vector<MenuLine>& lines = chooser->lines;
    ASSERT_LE(lines.size(), most);
    const bool cut = c.shownLabels < c.labels;
    ASSERT_EQ(lines.size(), 1 + c.shownLabels + (cut ? 1 : 0));
    EXPECT_TRUE(lines[2].separator);
    EXPECT_EQ(lines[c.shownLabels].id, static_cast<int>(c.shownLabels));
    const MenuLine& last = lines.back();
    if (cut) {
      EXPECT_FALSE(last.enabled);
      EXPECT_EQ(last.id, 0);
      EXPECT_EQ(last.label, menuCutLine(c.labels - c.shownLabels).label);
      EXPECT_NE(last.label.find(std::to_string(c.labels - c.shownLabels)), std::string::npos);
    } else {
      EXPECT_TRUE(last.enabled);
    }
  }
  // A caller that read only the first rows of a long list (a brick's menu reads no more than
  // it shows): the cut line counts every row not shown.
  const std::vector<MenuLine> read = popupMenuLines(std::vector<std::string>(most, "row"), 300000);
  ASSERT_EQ(read.size(), most);
  EXPECT_EQ(read.back().label, menuCutLine(300000 - (most - 2)).label);
  // The caller's own lines: cut to the most, the last saying how many were left out.
  std::vector<MenuLine> own(5000, MenuLine{false, 9, "item"});
  chooser->menuAnswer = 9;
  EXPECT_EQ(popupMenu(0, {1, 2}, own), 9);
  ASSERT_EQ(chooser->lines.size(), most);
  EXPECT_EQ(chooser->lines.back().label, menuCutLine(5000 - (most - 1)).label);
  EXPECT_FALSE(chooser->lines.back().enabled);
}

// The real menu of a long list: as many actions as the most lines, the last one disabled,
// Escape closes it.
TEST(PopupMenu, RealMenuOfALongListShowsTheMostLinesAndClosesOnEscape) {
  PageFixture fixture;
  // Three times the most: uncut, its making alone would be slow (the journey in the browser
  // shows a list of 300,000).
  std::vector<std::string> labels(3 * kMostMenuLines, "row");
  int actions = -1;
  bool lastEnabled = true;
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return;
    user.stop();
    actions = static_cast<int>(menu->actions().size());
    lastEnabled = menu->actions().back()->isEnabled();
    QTest::keyClick(menu, Qt::Key_Escape);
  });
  user.start(1);
  EXPECT_EQ(popupMenu(fixture.page.handle(), {100, 100}, labels), 0);
  EXPECT_EQ(actions, static_cast<int>(kMostMenuLines));
  EXPECT_FALSE(lastEnabled);
}

TEST(ModalDialog, RunsUntilEndedWhileTimersGoOn) {
  PageFixture fixture;
  ModalDialog dialog(fixture.page.handle(), {50, 50, 200, 120}, "\xb6\xd4\xbb\xb0");
  ASSERT_NE(dialog.handle(), 0);
  EXPECT_EQ(Window(dialog.handle()).text(), "\xb6\xd4\xbb\xb0");
  Control ok = Control::create(ControlKind::Button, win::WS_CHILD | win::WS_VISIBLE, 0, 1,
                               dialog.handle(), {10, 10, 80, 26}, "OK");
  EXPECT_TRUE(ok.alive());
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (++ticks == 3) dialog.end(7);
  });
  timer.start(1);
  EXPECT_EQ(dialog.run(), 7);
  EXPECT_EQ(ticks, 3);

  // Closing it by hand answers IDCANCEL.
  QTimer::singleShot(0, [&] { widgetOf(dialog.handle())->close(); });
  EXPECT_EQ(dialog.run(), ModalDialog::kCancelled);

  auto chooser = std::make_shared<ScriptedChooser>();
  chooser->dialogAnswer = 1;
  ChooserScope scope(chooser);
  EXPECT_EQ(dialog.run(), 1);
  EXPECT_EQ(chooser->dialogSeen, dialog.handle());
  EXPECT_TRUE(chooser->dialogAlive);
}

TEST(Cursor, SystemIdsMapToShapesAndShareHandles) {
  struct Case {
    int id;
    Qt::CursorShape shape;
  } cases[] = {
      {32512, Qt::ArrowCursor},    {32513, Qt::IBeamCursor},      {32514, Qt::WaitCursor},
      {32515, Qt::CrossCursor},    {32516, Qt::UpArrowCursor},    {32642, Qt::SizeFDiagCursor},
      {32643, Qt::SizeBDiagCursor}, {32644, Qt::SizeHorCursor},   {32645, Qt::SizeVerCursor},
      {32646, Qt::SizeAllCursor},  {32648, Qt::ForbiddenCursor},  {32649, Qt::PointingHandCursor},
      {32650, Qt::BusyCursor},     {32651, Qt::WhatsThisCursor},
  };
  EXPECT_FALSE(systemCursorFromId(0).has_value());
  EXPECT_FALSE(systemCursorFromId(32647).has_value());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    std::optional<SystemCursor> cursor = systemCursorFromId(c.id);
    ASSERT_TRUE(cursor);
    int32_t handle = systemCursor(*cursor);
    ASSERT_NE(handle, 0);
    EXPECT_EQ(systemCursor(*cursor), handle);
    auto* qt = static_cast<QCursor*>(platform::resolveHandle(handle, platform::HandleKind::Cursor));
    ASSERT_NE(qt, nullptr);
    EXPECT_EQ(qt->shape(), c.shape);
    EXPECT_FALSE(destroyCursor(handle));  // shared: stays
  }
}

TEST(Cursor, CurrentWaitHiddenAndPerWindow) {
  int32_t arrow = systemCursor(SystemCursor::Arrow);
  int32_t hand = systemCursor(SystemCursor::Hand);
  EXPECT_EQ(setCursor(hand), currentCursor() == hand ? hand : currentCursor());
  EXPECT_EQ(currentCursor(), hand);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
  showWaitCursor(true);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  showCursor(false);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
  showCursor(true);
  showWaitCursor(false);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
  EXPECT_EQ(setCursor(987654), 0);  // unknown: nothing changes
  EXPECT_EQ(currentCursor(), hand);
  EXPECT_EQ(setCursor(arrow), hand);
  EXPECT_TRUE(cursorPosition().has_value());
  EXPECT_EQ(cursorFromIcoImage("not a picture", 0, 0), 0);

  PageFixture fixture;
  int32_t sizeWE = systemCursor(SystemCursor::SizeWE);
  EXPECT_TRUE(setWindowCursor(fixture.page.handle(), sizeWE));
  EXPECT_EQ(widgetOf(fixture.page.handle())->cursor().shape(), Qt::SizeHorCursor);
  EXPECT_FALSE(setWindowCursor(fixture.page.handle(), 987654));
  EXPECT_FALSE(setWindowCursor(0, sizeWE));
  while (QGuiApplication::overrideCursor() != nullptr) QGuiApplication::restoreOverrideCursor();
}

TEST(MessageBox, AnswersTheButtonPressedOrTheChooser) {
  struct Case {
    const char* name;
    uint32_t type;
    QMessageBox::StandardButton press;  // NoButton: closed with Escape
    int answer;
  } cases[] = {
      {"ok", MB_OK, QMessageBox::Ok, IDOK},
      {"ok closed", MB_OK, QMessageBox::NoButton, IDOK},
      {"yes/no: no", MB_YESNO, QMessageBox::No, IDNO},
      {"yes/no/cancel closed", MB_YESNOCANCEL, QMessageBox::NoButton, IDCANCEL},
      {"retry/cancel: retry", MB_RETRYCANCEL, QMessageBox::Retry, IDRETRY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    whenShown<QMessageBox>([&](QMessageBox& box) {
      if (c.press == QMessageBox::NoButton) QTest::keyClick(&box, Qt::Key_Escape);
      else box.button(c.press)->click();
    });
    EXPECT_EQ(messageBox(0, "\xc4\xfa\xba\xc3", "t", c.type), c.answer);
  }
  auto chooser = std::make_shared<ScriptedChooser>();
  ChooserScope scope(chooser);
  EXPECT_EQ(messageBox(0, "asked", "", MB_YESNO), IDNO);
  EXPECT_EQ(chooser->boxText, "asked");
  EXPECT_EQ(chooser->boxType, MB_YESNO);
}

TEST(MessageBox, AndMenuAnswerAsDismissedWhenTheirOwnerGoesWhileTheyAreUp) {
  // Other code runs while they are up (timers, other threads' calls); it may destroy the
  // window that owns them, which takes its dialogs and menus with it.
  struct Case {
    const char* name;
    std::function<bool()> up;  // the box or menu is showing
    std::function<int(int32_t owner)> ask;
    int answer;
  } cases[] = {
      {"message box", [] { return QApplication::activeModalWidget() != nullptr; },
       [](int32_t owner) { return messageBox(owner, "text", "t", MB_YESNOCANCEL).value_or(-1); },
       IDCANCEL},
      {"popup menu", [] { return QApplication::activePopupWidget() != nullptr; },
       [](int32_t owner) {
         return popupMenu(owner, {100, 100}, std::vector<std::string>{"Open", "Quit"});
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageFixture fixture;
    QTimer other;
    QObject::connect(&other, &QTimer::timeout, [&] {
      if (!c.up()) return;
      other.stop();
      fixture.page.destroy();
    });
    other.start(1);
    EXPECT_EQ(c.ask(fixture.page.handle()), c.answer);
    EXPECT_FALSE(c.up());
  }
}

namespace {

// Qt's own dialog texts follow the locale's language; a locale naming none gets the
// programs' own Simplified Chinese.
TEST(QtTranslations, TheLanguageOfALocale) {
  const struct {
    const char* locale;
    const char* language;
  } cases[] = {
      {"", "zh_CN"},        {"C", "zh_CN"},          {"POSIX", "zh_CN"},
      {"C.UTF-8", "zh_CN"}, {"zh_CN.UTF-8", "zh_CN"}, {"zh_TW", "zh_TW"},
      {"en_US.UTF-8", "en_US"}, {"de_DE", "de_DE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(gui::translationLanguageFor(c.locale), c.language);
  }
}

// With Debian's Qt translations (which ./yub installs), the standard buttons speak Chinese,
// whatever locale the machine running the test has.
TEST(QtTranslations, InstalledForChinese) {
  const QString file = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_zh_CN.qm";
  ASSERT_TRUE(QFile::exists(file)) << "qt6-translations-l10n is missing";
  ASSERT_TRUE(gui::installQtTranslations("zh_CN"));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"),
            QString::fromUtf8("\xe5\x8f\x96\xe6\xb6\x88"));  // 取消
  // The other tests of this program see Qt's own texts again.
  for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
    QCoreApplication::removeTranslator(translator);
    delete translator;
  }
}

}  // namespace

