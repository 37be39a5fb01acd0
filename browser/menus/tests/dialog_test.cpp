// The search dialog and the user-selection dialog, driven by keys and clicks while the
// chooser holds them up.
#include <QDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "gui/qt_interop.h"
#include "browser/menus/search_dialog.h"
#include "browser/menus/user_dialog.h"
#include "menus_fixture.h"
#include "yubtest/review_picture.h"

namespace menus_test {
namespace {

// Turns the handle the chooser receives into the dialog widget; null when that widget is not a
// QDialog.
QDialog* dialogOf(int32_t handle) { return qobject_cast<QDialog*>(gui::qtWidget(handle)); }

// Reads each row back as GBK bytes so it compares with the byte strings in the expectations.
std::vector<std::string> listLines(QListWidget* list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list->count(); ++i) lines.push_back(gui::gbkText(list->item(i)->text()));
  return lines;
}

// 邮件: the mail command's note.
const std::string kMailNote = "\xd3\xca\xbc\xfe";

class SearchTest : public MenusTest {
protected:
  void SetUp() override {
    MenusTest::SetUp();
    // Three commands. The mail key holds two aliases split by '#', so it matches both "mail" and
    // "m" prefixes; map and web have one key each.
    loadCommands("$a = newObject(); $a.key = 'mail#m'; $a.cmd = 'http://mail/'; $a.note = '" +
                 kMailNote + "'; $$cmds->add($a);\r\n"
                 "$b = newObject(); $b.key = 'map'; $b.cmd = 'http://map/'; $b.note = 'Map';"
                 " $$cmds->add($b);\r\n"
                 "$c = newObject(); $c.key = 'web'; $c.cmd = 'http://web/'; $c.note = 'Web';"
                 " $$cmds->add($c);\r\n");
    // Installs the chooser whose dialog callback runs the test's work while the dialog is up.
    gui::setChooser(chooser);
  }
  // Runs the dialog for `typed`; `work` gets the dialog, its edit and its list while it is
  // up and answers with keys; the chooser answers the dialog's own result.
  void search(char typed, const std::function<void(QDialog*, QLineEdit*, QListWidget*)>& work) {
    // Captures work by reference; the callback is only called during the openSearch below.
    chooser->dialog = [&](int32_t handle) {
      QDialog* dialog = dialogOf(handle);
      auto* edit = dialog->findChild<QLineEdit*>("edit1000");
      auto* list = dialog->findChild<QListWidget*>("list6000");
      work(dialog, edit, list);
      // Passes on the code the dialog ended with, so a key that ends it as OK or Cancel decides
      // what openSearch sees.
      return dialog->result();
    };
    browser::menus::openSearch(host, typed);
  }
  std::shared_ptr<TestChooser> chooser = std::make_shared<TestChooser>();
};

TEST_F(SearchTest, ALetterOpensTheDialogAlreadySearchedAndDownMovesTheList) {
  search('w', [](QDialog*, QLineEdit* edit, QListWidget* list) {
    EXPECT_EQ(edit->text(), "w");
    EXPECT_FALSE(edit->hasSelectedText());
    // "web" is padded to ten bytes, then one space and the note are added, giving 7 + 1 spaces
    // before "Web".
    EXPECT_EQ(listLines(list), std::vector<std::string>{"web        Web"});
    // No row is current until a list key arrives. Down sent to the edit is routed to the list,
    // which makes row 0 current.
    EXPECT_EQ(list->currentRow(), -1);
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(edit->text(), "w") << "the caret stays in the edit box";
    // Return accepts the current row, so the web command's cmd is opened.
    QTest::keyClick(edit, Qt::Key_Return);
  });
  EXPECT_EQ(host.opened, std::vector<std::string>{"http://web/"});
}

TEST_F(SearchTest, KeysMatchByTheirFirstMatchingAliasInAnyCase) {
  // The first row shows "mail" rather than "m": the key shown is the first alias that matches.
  const std::vector<std::string> both = {"mail       " + kMailNote, "map        Map"};
  search('m', [&](QDialog*, QLineEdit* edit, QListWidget* list) {
    EXPECT_EQ(listLines(list), both);
    // Upper-case A still matches both rows, since matching ignores case.
    QTest::keyClicks(edit, "A");
    EXPECT_EQ(edit->text(), "mA");
    EXPECT_EQ(listLines(list), both);
    QTest::keyClick(list, Qt::Key_P);  // a letter typed while the list is current goes to the edit
    EXPECT_EQ(edit->text(), "mAp");
    EXPECT_EQ(listLines(list), std::vector<std::string>{"map        Map"});
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_PageDown);  // to the list: its first row
    EXPECT_EQ(list->currentRow(), 0);
    // End and Home sent to the edit move the list's current row to the last and first row.
    QTest::keyClick(edit, Qt::Key_End);
    EXPECT_EQ(list->currentRow(), 1);
    QTest::keyClick(edit, Qt::Key_Home);
    EXPECT_EQ(list->currentRow(), 0);
    // Keypad Enter accepts like Return, here opening row 0.
    QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier);
  });
  EXPECT_EQ(host.opened, std::vector<std::string>{"http://mail/"});
}

TEST_F(SearchTest, NoMatchListsTheTypedTextWhichEnterOpens) {
  search('z', [](QDialog*, QLineEdit* edit, QListWidget* list) {
    QTest::keyClicks(edit, "q.cn");
    // No command matches "zq.cn", so one made-up row holds the text as key and cmd with an empty
    // note. That gives five spaces of padding plus the separating space.
    EXPECT_EQ(listLines(list), std::vector<std::string>{"zq.cn      "});
    QTest::keyClick(edit, Qt::Key_Return);  // nothing selected: the first row
  });
  EXPECT_EQ(host.opened, std::vector<std::string>{"zq.cn"});
}

TEST_F(SearchTest, ASpaceListsEveryCommandAndCancelOpensNothing) {
  // A space opens the dialog with an empty edit, and the empty text matches all three commands.
  search(' ', [](QDialog*, QLineEdit* edit, QListWidget* list) {
    EXPECT_EQ(edit->text(), "");
    EXPECT_EQ(list->count(), 3);
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_Escape);
  });
  EXPECT_TRUE(host.opened.empty());
  // Escape ended the dialog as Cancel after a single chooser call, and nothing was opened.
  EXPECT_EQ(chooser->dialogs, 1);
}

TEST_F(SearchTest, ADoubleClickOpensTheRow) {
  search('m', [](QDialog*, QLineEdit*, QListWidget* list) {
    QListWidgetItem* second = list->item(1);
    // The double-click accepts the current row, here the second one, map.
    list->setCurrentItem(second);
    emit list->itemDoubleClicked(second);
  });
  EXPECT_EQ(host.opened, std::vector<std::string>{"http://map/"});
}

TEST_F(SearchTest, SizeFontAndPlaceInTheMainWindowsCorner) {
  // Moves the main window to a known frame so the corner placement can be checked against it.
  gui::Window(host.main).move({40, 30, 800, 600});
  QRect shown;
  search('m', [&](QDialog* dialog, QLineEdit* edit, QListWidget* list) {
    shown = dialog->geometry();
    EXPECT_EQ(dialog->windowTitle(), "Search");
    EXPECT_EQ(QFontInfo(dialog->font()).family(), "WenQuanYi Micro Hei Mono");
    EXPECT_EQ(edit->geometry().topLeft(), QPoint(0, 0));
    // The dialog is one pixel smaller than its template each way, while the edit spans the
    // template's full width.
    EXPECT_EQ(edit->width(), dialog->width() + 1) << "the template's full width";
    EXPECT_LT(edit->geometry().bottom(), list->geometry().top());
    EXPECT_EQ(dialog->focusWidget(), edit);
    dialog->grab().save(yubtest::reviewPath("yub_search_dialog.png").c_str());
    QTest::keyClick(edit, Qt::Key_Escape);
  });
  QRect main = host.mainWindow()->frameGeometry();
  // placement puts the dialog's right and bottom edges one pixel in from the main window's.
  EXPECT_EQ(shown.x() + shown.width(), main.x() + main.width() - 1);
  EXPECT_EQ(shown.y() + shown.height(), main.y() + main.height() - 1);
  EXPECT_GT(shown.width(), 200);
  EXPECT_GT(shown.height(), 150);
}

TEST(SearchLine, MatchKeyPaddedToTenBytes) {
  EXPECT_EQ(browser::menus::searchLine("mail", "note"), "mail       note");
  // An empty key pads to ten spaces, plus the separating one.
  EXPECT_EQ(browser::menus::searchLine("", ""), "           ");
  // A key longer than ten bytes is kept whole and gets only the separating space.
  EXPECT_EQ(browser::menus::searchLine("averylongkey", "n"), "averylongkey n");
}

class UserDialogTest : public MenusTest {
protected:
  // Runs the dialog; `work` gets its list, OK and Cancel and answers with clicks.
  std::optional<std::string> choose(
      const std::vector<std::string>& users, const std::string& current,
      const std::function<void(QDialog*, QListWidget*, QPushButton*, QPushButton*)>& work) {
    // A fresh chooser for each run, so each call's work handles only its own dialog.
    auto chooser = std::make_shared<TestChooser>();
    chooser->dialog = [&](int32_t handle) {
      QDialog* dialog = dialogOf(handle);
      work(dialog, dialog->findChild<QListWidget*>("list6000"),
           dialog->findChild<QPushButton*>("button1"), dialog->findChild<QPushButton*>("button2"));
      return dialog->result();
    };
    gui::setChooser(chooser);
    return browser::menus::chooseUser(host.mainWindow(), users, current);
  }
};

TEST_F(UserDialogTest, TheCurrentUserStartsSelectedAndOkAnswersTheSelection) {
  const std::vector<std::string> users = {"a", "b", "\xd3\xc3\xbb\xa7"};  // 用户
  // The current user "b" starts as the only selected row, row 1.
  EXPECT_EQ(choose(users, "b",
                   [](QDialog* dialog, QListWidget* list, QPushButton* ok, QPushButton*) {
                     EXPECT_EQ(gui::gbkText(dialog->windowTitle()),
                               "\xc7\xeb\xd1\xa1\xd4\xf1\xd2\xaa\xc7\xd0\xbb\xbb\xb5\xc4\xd3\xc3"
                               "\xbb\xa7:");
                     EXPECT_EQ(list->count(), 3);
                     ASSERT_EQ(list->selectedItems().size(), 1);
                     EXPECT_EQ(list->row(list->selectedItems().front()), 1);
                     dialog->grab().save(yubtest::reviewPath("yub_user_dialog.png").c_str());
                     QTest::mouseClick(ok, Qt::LeftButton);
                   }),
            std::optional<std::string>("b"));
  // With the selection cleared, OK still answers a value: the empty string.
  EXPECT_EQ(choose(users, "b",
                   [](QDialog*, QListWidget* list, QPushButton* ok, QPushButton*) {
                     list->clearSelection();
                     QTest::mouseClick(ok, Qt::LeftButton);
                   }),
            std::optional<std::string>("")) << "OK with nothing selected";
  // A current user not in the list leaves nothing selected.
  EXPECT_EQ(choose(users, "nobody",
                   [](QDialog*, QListWidget* list, QPushButton* ok, QPushButton*) {
                     EXPECT_TRUE(list->selectedItems().empty());
                     list->item(2)->setSelected(true);
                     QTest::mouseClick(ok, Qt::LeftButton);
                   }),
            std::optional<std::string>(users[2]));
  // "B" does not select "b"; a double-click on a selected row accepts it.
  EXPECT_EQ(choose(users, "B",
                   [](QDialog*, QListWidget* list, QPushButton*, QPushButton*) {
                     EXPECT_TRUE(list->selectedItems().empty()) << "names compare byte for byte";
                     list->item(0)->setSelected(true);
                     emit list->itemDoubleClicked(list->item(0));
                   }),
            std::optional<std::string>("a"));
  // Cancel answers no value at all.
  EXPECT_EQ(choose(users, "a",
                   [](QDialog*, QListWidget*, QPushButton*, QPushButton* cancel) {
                     QTest::mouseClick(cancel, Qt::LeftButton);
                   }),
            std::nullopt);
}

}  // namespace
}  // namespace menus_test
