// Controls made from kinds and style words: the widget each word gives, the words read
// back, texts in GBK, lists, and one picture of the kinds together.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QTreeWidget>
#include <string>

#include "platform/limits.h"
#include "window_fixture.h"
#include "yubtest/review_picture.h"

using namespace gui;
using namespace gui::win;
using namespace guitest;

namespace {

// One row of the kind table: the kind and style words a control is made with, the exact class name
// its widget must report, and an optional check of a setting on that widget; a null check leaves
// the class as the only thing compared.
struct KindCase {
  const char* name;
  ControlKind kind;
  uint32_t style;
  uint32_t exStyle;
  const char* qtClass;
  std::function<bool(QWidget*)> behaves;
};

// Each style word picks a widget class and a setting on it. For example, BS_DEFPUSHBUTTON must
// give a QPushButton whose isDefault is true, while BS_PUSHBUTTON gives one whose isDefault is
// false. Each check casts to the class named in its own row.
const KindCase kKinds[] = {
    {"push", ControlKind::Button, BS_PUSHBUTTON, 0, "QPushButton",
     [](QWidget* w) { return !static_cast<QPushButton*>(w)->isDefault(); }},
    {"default push", ControlKind::Button, BS_DEFPUSHBUTTON, 0, "QPushButton",
     [](QWidget* w) { return static_cast<QPushButton*>(w)->isDefault(); }},
    {"auto check", ControlKind::Button, BS_AUTOCHECKBOX, 0, "QCheckBox",
     [](QWidget* w) { return !static_cast<QCheckBox*>(w)->isTristate(); }},
    {"3-state", ControlKind::Button, BS_3STATE, 0, "QCheckBox",
     [](QWidget* w) { return static_cast<QCheckBox*>(w)->isTristate(); }},
    {"auto 3-state", ControlKind::Button, BS_AUTO3STATE, 0, "QCheckBox",
     [](QWidget* w) { return static_cast<QCheckBox*>(w)->isTristate(); }},
    {"group box", ControlKind::Button, BS_GROUPBOX, 0, "QGroupBox", nullptr},
    {"auto radio", ControlKind::Button, BS_AUTORADIOBUTTON, 0, "QRadioButton", nullptr},
    {"static", ControlKind::Static, SS_CENTER | SS_NOPREFIX | SS_ENDELLIPSIS, 0,
     "gui::detail::StaticControl",
     [](QWidget* w) { return w->testAttribute(Qt::WA_TransparentForMouseEvents); }},
    {"edit", ControlKind::Edit, ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, "QLineEdit",
     [](QWidget* w) { return static_cast<QLineEdit*>(w)->echoMode() == QLineEdit::Normal; }},
    {"password edit", ControlKind::Edit, ES_PASSWORD | ES_RIGHT, 0, "QLineEdit",
     [](QWidget* w) {
       // Both must hold: password echo, and the right-alignment bit, which is tested alone so
       // other alignment bits may also be set.
       auto* e = static_cast<QLineEdit*>(w);
       return e->echoMode() == QLineEdit::Password && (e->alignment() & Qt::AlignRight);
     }},
    {"read-only number edit", ControlKind::Edit, ES_READONLY | ES_NUMBER, 0, "QLineEdit",
     [](QWidget* w) {
       // ES_NUMBER shows as some validator on the line edit, of whatever kind; ES_READONLY shows
       // as read-only.
       auto* e = static_cast<QLineEdit*>(w);
       return e->isReadOnly() && e->validator() != nullptr;
     }},
    {"multi-line edit", ControlKind::Edit, ES_MULTILINE | WS_VSCROLL, 0, "QPlainTextEdit",
     [](QWidget* w) {
       // WS_VSCROLL keeps the vertical bar always on, and the multi-line edit wraps at the
       // widget's width.
       auto* e = static_cast<QPlainTextEdit*>(w);
       return e->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn &&
              e->lineWrapMode() == QPlainTextEdit::WidgetWidth;
     }},
    {"list", ControlKind::ListBox, LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER, 0,
     "QListWidget", nullptr},
    {"combo", ControlKind::ComboBox, CBS_DROPDOWN, 0, "QComboBox",
     [](QWidget* w) { return static_cast<QComboBox*>(w)->isEditable(); }},
    {"drop-down list combo", ControlKind::ComboBox, CBS_DROPDOWNLIST, 0, "QComboBox",
     [](QWidget* w) { return !static_cast<QComboBox*>(w)->isEditable(); }},
    {"tab bar", ControlKind::TabBar, WS_BORDER, 0, "QTabBar", nullptr},
    {"scroll bar", ControlKind::ScrollBar, WS_BORDER | SBS_VERT, 0, "QScrollBar",
     [](QWidget* w) { return static_cast<QScrollBar*>(w)->orientation() == Qt::Vertical; }},
    {"slider", ControlKind::Slider, WS_BORDER, 0, "QSlider",
     [](QWidget* w) { return static_cast<QSlider*>(w)->orientation() == Qt::Horizontal; }},
    {"vertical slider", ControlKind::Slider, WS_BORDER | TBS_VERT, 0, "QSlider",
     [](QWidget* w) { return static_cast<QSlider*>(w)->orientation() == Qt::Vertical; }},
    {"progress", ControlKind::Progress, WS_BORDER | PBS_SMOOTH, 0, "QProgressBar",
     [](QWidget* w) { return !static_cast<QProgressBar*>(w)->isTextVisible(); }},
    {"tree", ControlKind::Tree, WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, 0,
     "QTreeWidget", [](QWidget* w) { return static_cast<QTreeWidget*>(w)->rootIsDecorated(); }},
};

// "中文" in GBK.
const std::string kChinese = "\xd6\xd0\xce\xc4";

}  // namespace

// Every row is made with WS_CHILD and WS_VISIBLE added. The style read back must then be exactly
// those bits plus the row's own, so the control adds no bits of its own.
TEST(Control, EachKindFromItsStyleWordsAndTheWordsReadBack) {
  PageFixture fixture;
  // The id is incremented before each call, so the rows get 101, 102 and so on, one fresh id each.
  int id = 100;
  for (const KindCase& c : kKinds) {
    SCOPED_TRACE(c.name);
    // Placed at 5,5 with a size of 100 by 30 on the fixture's page.
    Control control = Control::create(c.kind, c.style | WS_CHILD | WS_VISIBLE, c.exStyle, ++id,
                                      fixture.page.handle(), {5, 5, 100, 30});
    // ASSERT ends this row's checks here, because a control that is not alive has no widget to
    // inspect.
    ASSERT_TRUE(control.alive());
    QWidget* widget = widgetOf(control.handle());
    // className gives the most derived class, so the static row must name the
    // gui::detail::StaticControl subclass rather than any Qt base class.
    EXPECT_STREQ(widget->metaObject()->className(), c.qtClass);
    // Rows with a null check are compared by class alone.
    if (c.behaves) {
      EXPECT_TRUE(c.behaves(widget));
    }
    EXPECT_EQ(control.kind(), c.kind);
    EXPECT_EQ(control.style(), c.style | WS_CHILD | WS_VISIBLE);
    EXPECT_EQ(control.exStyle(), c.exStyle);
    EXPECT_EQ(control.id(), id);
    // WS_VISIBLE follows the control's own flag, WS_DISABLED its own enable.
    EXPECT_TRUE(control.show(false));
    EXPECT_EQ(control.style(), c.style | WS_CHILD);
    EXPECT_TRUE(control.enable(false));
    // Disabling while hidden adds WS_DISABLED and keeps WS_VISIBLE off, so the two bits are
    // tracked apart.
    EXPECT_EQ(control.style(), c.style | WS_CHILD | WS_DISABLED);
    EXPECT_TRUE(control.show(true));
    EXPECT_TRUE(control.enable(true));
    // Showing and enabling again must return the style word to exactly what the control was made
    // with.
    EXPECT_EQ(control.style(), c.style | WS_CHILD | WS_VISIBLE);
    // Hiding the parent leaves the control's own flag alone.
    fixture.page.show(false);
    EXPECT_NE(control.style() & WS_VISIBLE, 0u);
    // The page is shown again before the next row, which is made on the same page.
    fixture.page.show(true);
    // destroy must report success for every kind before the loop moves on.
    EXPECT_TRUE(control.destroy());
  }
}

TEST(Control, CreatedHiddenWithoutVisibleAndDisabledInDesignMode) {
  PageFixture fixture;
  // Made directly rather than through the fixture, with WS_CHILD alone, id 4000 and no rectangle.
  Control hidden = Control::create(ControlKind::Edit, WS_CHILD, 0, 4000, fixture.page.handle());
  EXPECT_FALSE(hidden.isVisible());
  EXPECT_EQ(hidden.style() & WS_VISIBLE, 0u);
  // Made through the fixture with WS_DISABLED and id 3000. The widget must ignore the mouse as
  // well as being disabled.
  Control design = fixture.control(ControlKind::Button, WS_DISABLED, 3000);
  EXPECT_FALSE(design.isEnabled());
  EXPECT_TRUE(widgetOf(design.handle())->testAttribute(Qt::WA_TransparentForMouseEvents));
  design.enable(true);  // enabled again, it takes the mouse again
  EXPECT_FALSE(widgetOf(design.handle())->testAttribute(Qt::WA_TransparentForMouseEvents));
  // A static is never disabled by the page, but always lets the mouse through.
  Control label = fixture.control(ControlKind::Static, SS_LEFT, 65535);
  // Id 65535 is the one every static in these tests is made with.
  EXPECT_TRUE(widgetOf(label.handle())->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// Texts of 500 and 5000 bytes, mixing GBK double-byte characters with ASCII letters, must come
// back byte for byte from each kind that shows text.
TEST(Control, LongGbkTextsRoundTripWhole) {
  PageFixture fixture;
  struct Case {
    const char* name;
    ControlKind kind;
    uint32_t style;
  } cases[] = {
      {"edit", ControlKind::Edit, ES_AUTOHSCROLL},
      {"multi-line edit", ControlKind::Edit, ES_MULTILINE},
      {"button", ControlKind::Button, BS_PUSHBUTTON},
      {"group box", ControlKind::Button, BS_GROUPBOX},
      {"static", ControlKind::Static, SS_LEFT},
      {"combo", ControlKind::ComboBox, CBS_DROPDOWN},
      {"tab bar", ControlKind::TabBar, 0},
  };
  for (const Case& c : cases) {
    // Each size is tried on a control that is made new for that size and destroyed after it.
    for (std::size_t characters : {500u, 5000u}) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(characters));
      std::string text;
      // Every third step adds two GBK bytes and the other two steps one letter each, so every
      // three steps add four bytes. The sizes 500 and 5000 are therefore reached exactly, for
      // example after 375 steps for 500, and no pair is cut at the end.
      for (std::size_t i = 0; text.size() < characters; ++i)
        text += i % 3 == 0 ? kChinese.substr(0, 2) : std::string(1, char('a' + i % 26));
      // Id 1 serves every case, because each control is destroyed before the next one is made.
      Control control = fixture.control(c.kind, c.style, 1);
      ASSERT_TRUE(control.setText(text));
      EXPECT_EQ(control.text(), text);
      control.destroy();
    }
  }
  // A character GBK lacks comes back as "?".
  Control edit = fixture.control(ControlKind::Edit, 0, 1);
  // A character outside the Basic Multilingual Plane is set straight on the widget, where Qt holds
  // it as two UTF-16 units. It has no GBK form, and text() must give a single '?' for it.
  widgetAs<QLineEdit>(edit.handle())->setText(QString::fromUtf8("a\xF0\x9F\x98\x80"));
  EXPECT_EQ(edit.text(), "a?");
}

TEST(Control, MultiLineEditsGiveAndTakeCrLf) {
  PageFixture fixture;
  Control lines = fixture.control(ControlKind::Edit, ES_MULTILINE, 4001, {0, 0, 200, 100});
  // Each CR LF becomes LF in the widget, the empty third line included, and text() turns each LF
  // back into CR LF.
  ASSERT_TRUE(lines.setText("one\r\ntwo\r\n\r\nfour"));
  EXPECT_EQ(widgetAs<QPlainTextEdit>(lines.handle())->toPlainText(),
            QStringLiteral("one\ntwo\n\nfour"));
  EXPECT_EQ(lines.text(), "one\r\ntwo\r\n\r\nfour");
  // Lines typed by the user come back with CR LF too.
  lines.setText("");
  QTest::keyClicks(widgetOf(lines.handle()), "ab");
  // Return makes a new paragraph in the QPlainTextEdit, which text() must report as CR LF.
  QTest::keyClick(widgetOf(lines.handle()), Qt::Key_Return);
  QTest::keyClicks(widgetOf(lines.handle()), "c");
  EXPECT_EQ(lines.text(), "ab\r\nc");
  // A single-line edit keeps line breaks as characters, as given.
  Control line = fixture.control(ControlKind::Edit, 0, 4002);
  // Without ES_MULTILINE the CR and LF bytes pass through unchanged in both directions.
  line.setText("x\r\ny");
  EXPECT_EQ(line.text(), "x\r\ny");
}

// Text given to an edit shows from its start, as a user reads it: a text longer than the box
// (a property page's long title, a long address) is not shown scrolled to its end with its
// first characters cut off.
TEST(Control, GivenTextShowsFromItsStart) {
  PageFixture fixture;
  // A plain edit, an auto-scrolling edit and a multi-line edit, each 60 by 24, which is far too
  // small for the text.
  for (uint32_t style : {0u, static_cast<uint32_t>(ES_AUTOHSCROLL), static_cast<uint32_t>(ES_MULTILINE)}) {
    SCOPED_TRACE(style);
    Control edit = fixture.control(ControlKind::Edit, style, 4000, {0, 0, 60, 24});
    // 200 x's followed by "end" cannot fit, so a cursor left at the end would hide the text's
    // start.
    ASSERT_TRUE(edit.setText(std::string(200, 'x') + "end"));
    QWidget* widget = widgetOf(edit.handle());
    // A single-line style gives a QLineEdit, checked by its cursor position. A multi-line style
    // gives a QPlainTextEdit, checked by the position of its text cursor.
    if (auto* line = qobject_cast<QLineEdit*>(widget))
      EXPECT_EQ(line->cursorPosition(), 0);
    else
      EXPECT_EQ(static_cast<QPlainTextEdit*>(widget)->textCursor().position(), 0);
    edit.destroy();
  }
}

// A text longer than a control takes is refused before anything is converted or laid out
// (a control lays its text out whole on the GUI thread, where nothing can stop it): the text
// and the items stay as they were; a control made with such a text starts empty.
TEST(Control, TextsAndTabsPastTheControlLimitsAreRefused) {
  PageFixture fixture;
  // One byte past platform::limits::kControlTextBytes, the smallest size that must be refused.
  const std::string tooLong(platform::limits::kControlTextBytes + 1, 'x');
  const struct {
    const char* name;
    ControlKind kind;
    uint32_t style;
  } cases[] = {
      {"edit", ControlKind::Edit, ES_AUTOHSCROLL},
      {"multi-line edit", ControlKind::Edit, ES_MULTILINE},
      {"button", ControlKind::Button, BS_PUSHBUTTON},
      {"static", ControlKind::Static, SS_LEFT},
      {"combo", ControlKind::ComboBox, CBS_DROPDOWN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Control control = fixture.control(c.kind, c.style, 1);
    // A short text is set first, so a refused set can be seen to leave it in place.
    ASSERT_TRUE(control.setText("kept"));
    EXPECT_FALSE(control.setText(tooLong));
    EXPECT_EQ(control.text(), "kept");
    control.destroy();
    // Made with the over-long text as its first text: the control is still made, but starts empty.
    Control made = Control::create(c.kind, c.style | WS_CHILD | WS_VISIBLE, 0, 2, fixture.page.handle(),
                                   {0, 0, 80, 24}, tooLong);
    // A non-zero handle shows that refusing the text did not refuse the control.
    ASSERT_NE(made.handle(), 0);
    EXPECT_EQ(made.text(), "");
    made.destroy();
  }
  Control list = fixture.control(ControlKind::ListBox, LBS_SORT, 6000);
  EXPECT_EQ(list.addItem("a"), 0);
  // A refused item returns -1 and adds nothing, so the sorted list keeps its one item.
  EXPECT_EQ(list.addItem(tooLong), -1);
  EXPECT_EQ(list.itemCount(), 1);
  Control tree = fixture.control(ControlKind::Tree, 0, 6001);
  // A tree refuses the over-long item by returning 0. The next item still gets 1, so the refused
  // one took no id.
  EXPECT_EQ(tree.addTreeItem(0, tooLong), 0);
  EXPECT_EQ(tree.addTreeItem(0, "first"), 1);
  // A tab bar, which lays every tab out again for each one added, takes so many tabs.
  Control tabs = fixture.control(ControlKind::TabBar, 0, 6002);
  // Exactly platform::limits::kTabBarTabs tabs are taken, and each returns its index.
  for (int i = 0; i < platform::limits::kTabBarTabs; ++i) ASSERT_EQ(tabs.addItem("t"), i);
  // The tab past the limit is refused with -1, and the count stays at the limit.
  EXPECT_EQ(tabs.addItem("one more"), -1);
  EXPECT_EQ(tabs.itemCount(), platform::limits::kTabBarTabs);
}

TEST(Control, EditsSelectAllAndNone) {
  PageFixture fixture;
  for (uint32_t style : {0u, static_cast<uint32_t>(ES_MULTILINE)}) {
    SCOPED_TRACE(style);
    Control edit = fixture.control(ControlKind::Edit, style, 4000, {0, 0, 200, 60}, "abc");
    // Reads the selection from whichever widget class the style gave.
    auto selected = [&] {
      QWidget* widget = widgetOf(edit.handle());
      if (auto* line = qobject_cast<QLineEdit*>(widget)) return line->selectedText();
      return static_cast<QPlainTextEdit*>(widget)->textCursor().selectedText();
    };
    EXPECT_TRUE(edit.selectAll());
    EXPECT_EQ(selected(), QStringLiteral("abc"));
    EXPECT_TRUE(edit.selectNone());
    // With nothing selected, either widget must give an empty string.
    EXPECT_EQ(selected(), QString());
    edit.destroy();
  }
  Control button = fixture.control(ControlKind::Button, 0, 3000);
  // A button has nothing to select, so selectAll reports failure.
  EXPECT_FALSE(button.selectAll());
}

TEST(Control, TypingFollowsTheEditWords) {
  PageFixture fixture;
  struct Case {
    const char* name;
    uint32_t style;
    const char* typed;
    std::string shown;
  } cases[] = {
      {"number", ES_NUMBER, "a1b2", "12"},
      {"upper case", ES_UPPERCASE, "abC", "ABC"},
      {"lower case", ES_LOWERCASE, "AbC", "abc"},
      {"upper case multi-line", ES_UPPERCASE | ES_MULTILINE, "abc", "ABC"},
      {"read-only", ES_READONLY, "abc", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Control edit = fixture.control(ControlKind::Edit, c.style, 4000, {0, 0, 200, 60});
    // Keys are typed straight at the widget. ES_NUMBER drops letters, so "a1b2" shows "12"; the
    // case styles convert what is typed; a read-only edit takes nothing.
    QTest::keyClicks(widgetOf(edit.handle()), c.typed);
    EXPECT_EQ(edit.text(), c.shown);
    edit.destroy();
  }
}

TEST(Control, SortedListsInsertCaseInsensitivelyAfterEqualItems) {
  PageFixture fixture;
  struct Case {
    const char* name;
    ControlKind kind;
    uint32_t style;
  } cases[] = {
      {"list", ControlKind::ListBox, LBS_SORT},
      {"check list", ControlKind::CheckListBox, LBS_SORT},
      {"combo", ControlKind::ComboBox, CBS_DROPDOWN | CBS_SORT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Control list = fixture.control(c.kind, c.style, 6000, {0, 0, 100, 120});
    // With sorting, each return value is the index the item landed at, and "b" is first at 0.
    EXPECT_EQ(list.addItem("b"), 0);
    // Ignoring case, "A" sorts before "b", so it lands at 0 and pushes "b" to 1.
    EXPECT_EQ(list.addItem("A"), 0);
    // Ignoring case, "a" equals "A" and goes after it, at 1, which pushes "b" to 2.
    EXPECT_EQ(list.addItem("a"), 1);
    EXPECT_EQ(list.addItem(kChinese), 3);  // CJK sorts after Latin letters
    // "B" equals "b" ignoring case and goes after it, at 3, which pushes the GBK item to 4.
    EXPECT_EQ(list.addItem("B"), 3);
    EXPECT_EQ(list.itemCount(), 5);
    const char* order[] = {"A", "a", "b", "B"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(list.itemText(i), order[i]);
    EXPECT_EQ(list.itemText(4), kChinese);
    // Reading past the end or at -1 gives an empty text.
    EXPECT_EQ(list.itemText(5), "");
    EXPECT_EQ(list.itemText(-1), "");
    list.destroy();
  }
  Control unsorted = fixture.control(ControlKind::ListBox, 0, 6001);
  // Without a sort style, items append in the order they are added.
  EXPECT_EQ(unsorted.addItem("b"), 0);
  EXPECT_EQ(unsorted.addItem("a"), 1);
}

TEST(Control, SelectionChecksAndRanges) {
  PageFixture fixture;
  Control list = fixture.control(ControlKind::CheckListBox, LBS_NOTIFY, 6000, {0, 0, 100, 100});
  list.addItem("one");
  list.addItem("two");
  // A new list has no current item, which reads as -1.
  EXPECT_EQ(list.currentIndex(), -1);
  EXPECT_TRUE(list.setCurrentIndex(1));
  EXPECT_EQ(list.currentIndex(), 1);
  // -1 is accepted and clears the current item. Index 2, past the two items, is refused.
  EXPECT_TRUE(list.setCurrentIndex(-1));
  EXPECT_EQ(list.currentIndex(), -1);
  EXPECT_FALSE(list.setCurrentIndex(2));
  // Items start unchecked.
  EXPECT_EQ(list.itemCheck(0), 0);
  EXPECT_TRUE(list.setItemCheck(0, 1));
  EXPECT_EQ(list.itemCheck(0), 1);
  // An index past the items is refused.
  EXPECT_FALSE(list.setItemCheck(9, 1));
  EXPECT_TRUE(list.clearItems());
  EXPECT_EQ(list.itemCount(), 0);
  Control plain = fixture.control(ControlKind::ListBox, 0, 6001);
  plain.addItem("x");
  EXPECT_FALSE(plain.setItemCheck(0, 1));  // only check lists carry checks

  struct CheckCase {
    const char* name;
    uint32_t style;
    int set;
    int read;
  } checks[] = {
      {"auto check 2", BS_AUTOCHECKBOX, 2, 1},
      {"3-state 2", BS_3STATE, 2, 2},
      {"auto 3-state 1", BS_AUTO3STATE, 1, 1},
      {"radio 1", BS_AUTORADIOBUTTON, 1, 1},
      {"push 1", BS_PUSHBUTTON, 1, 0},
  };
  // An auto check box given 2 reads back 1, while a 3-state box keeps 2. A push button reads 0
  // whatever it is given.
  for (const CheckCase& c : checks) {
    SCOPED_TRACE(c.name);
    Control button = fixture.control(ControlKind::Button, c.style, 3000);
    button.setCheck(c.set);
    EXPECT_EQ(button.check(), c.read);
    button.destroy();
  }
  // A 3-state box changes only when the program says so; an automatic one cycles.
  Control manual = fixture.control(ControlKind::Button, BS_3STATE, 3001, {0, 0, 120, 28}, "m");
  // Clicked at 8,14 inside the box, which is 120 by 28.
  QTest::mouseClick(widgetOf(manual.handle()), Qt::LeftButton, {}, QPoint(8, 14));
  EXPECT_EQ(manual.check(), 0);
  Control automatic = fixture.control(ControlKind::Button, BS_AUTO3STATE, 3002, {0, 40, 120, 28},
                                      "a");
  // Three clicks on the automatic box go 1, then 2, then back to 0.
  for (int expected : {1, 2, 0}) {
    QTest::mouseClick(widgetOf(automatic.handle()), Qt::LeftButton, {}, QPoint(8, 14));
    EXPECT_EQ(automatic.check(), expected);
  }

  Control progress = fixture.control(ControlKind::Progress, PBS_SMOOTH, 9000);
  EXPECT_TRUE(progress.setRange(0, 100));
  EXPECT_TRUE(progress.setPosition(50));
  EXPECT_EQ(progress.position(), 50);
  // setPosition fails on the check list, which is not a progress control.
  EXPECT_FALSE(list.setPosition(1));

  Control tree = fixture.control(ControlKind::Tree, TVS_HASBUTTONS | TVS_LINESATROOT, 12000,
                                 {0, 0, 150, 100});
  // Parent 0 puts the item at the top level. The returned ids are positive, and the child's is
  // larger than its parent's.
  int top = tree.addTreeItem(0, "test1");
  int child = tree.addTreeItem(top, "test2");
  EXPECT_GT(top, 0);
  EXPECT_GT(child, top);
  // An unknown parent, 999, gives 0, the same value a refused item gets.
  EXPECT_EQ(tree.addTreeItem(999, "x"), 0);
  // Newly added items start collapsed.
  EXPECT_FALSE(tree.isTreeItemExpanded(top));
  EXPECT_TRUE(tree.expandTreeItem(top));
  EXPECT_TRUE(tree.isTreeItemExpanded(top));
  EXPECT_EQ(tree.treeItemText(child), "test2");
}

TEST(Control, ComboWindowTextIsTheEditAndItsBoxHoldsTheList) {
  PageFixture fixture;
  Control combo = fixture.control(ControlKind::ComboBox, CBS_DROPDOWN, 5000, {0, 0, 150, 200},
                                  "typed");
  auto* widget = widgetAs<QComboBox>(combo.handle());
  // The window text of a drop-down combo is its edit field's text, given here at creation.
  EXPECT_EQ(combo.text(), "typed");
  combo.addItem("first");
  EXPECT_EQ(combo.text(), "typed");  // adding items leaves the edit alone
  combo.setCurrentIndex(0);
  // Choosing item 0 puts its text into the field.
  EXPECT_EQ(combo.text(), "first");
  // The field keeps its own height; the rest of the box is the drop-down list.
  EXPECT_LT(widget->height(), 200);
  // The rest of the 200-pixel box goes to the list, which shows more than three items.
  EXPECT_GT(widget->maxVisibleItems(), 3);
  std::optional<WindowRect> rect = combo.rect();
  ASSERT_TRUE(rect);
  // rect() still reports the full 200 it was given, not the field's own height.
  EXPECT_EQ(rect->height, 200);
  // Enter in the field never turns the text into an item.
  widget->lineEdit()->setFocus();
  QTest::keyClicks(widget->lineEdit(), "new");
  QTest::keyClick(widget->lineEdit(), Qt::Key_Return);
  // Return after typing "new" adds no item, so the count stays at 1.
  EXPECT_EQ(combo.itemCount(), 1);
}

TEST(Control, StaticShowsTextWithoutPrefixMarks) {
  PageFixture fixture;
  Control withPrefix = fixture.control(ControlKind::Static, SS_LEFT, 65535, {0, 0, 100, 20}, "&File && Co");
  Control noPrefix = fixture.control(ControlKind::Static, SS_LEFT | SS_NOPREFIX, 65535,
                                     {0, 30, 100, 20}, "&File");
  // The window text stays as given; only the picture differs.
  EXPECT_EQ(withPrefix.text(), "&File && Co");
  QImage withMarks = widgetOf(withPrefix.handle())->grab().toImage();
  QImage without = widgetOf(noPrefix.handle())->grab().toImage();
  EXPECT_NE(withMarks, without);
}

TEST(Control, PictureOfTheKinds) {
  // A 520 by 330 page with one control of most kinds, several of them with GBK texts.
  PageFixture fixture({0, 0, 520, 330});
  QWidget* page = widgetOf(fixture.page.handle());
  // The page fills its own background, so the grab shows the page colour behind the controls.
  page->setAutoFillBackground(true);
  fixture.control(ControlKind::Button, BS_PUSHBUTTON, 3000, {10, 10, 110, 30}, "OK \xc8\xb7\xb6\xa8");
  Control check = fixture.control(ControlKind::Button, BS_AUTOCHECKBOX, 3001, {130, 10, 130, 30},
                                  "\xd1\xa1\xd6\xd0 check");
  check.setCheck(1);
  fixture.control(ControlKind::Edit, ES_AUTOHSCROLL, 4000, {10, 50, 250, 26},
                  "\xd6\xd0\xce\xc4\xb1\xe0\xbc\xad edit", WS_EX_CLIENTEDGE);
  fixture.control(ControlKind::Static, SS_LEFT | SS_SUNKEN, 65535, {270, 50, 240, 26},
                  "\xbe\xb2\xcc\xac\xce\xc4\xd7\xd6 static &label");
  Control list = fixture.control(ControlKind::ListBox, LBS_NOTIFY | WS_VSCROLL | WS_BORDER, 6000,
                                 {10, 90, 120, 100});
  for (const char* item : {"\xb1\xb1\xbe\xa9 Beijing", "\xc9\xcf\xba\xa3 Shanghai", "Guangzhou"})
    list.addItem(item);
  list.setCurrentIndex(1);
  Control combo = fixture.control(ControlKind::ComboBox, CBS_DROPDOWN, 5000, {140, 90, 120, 120},
                                  "\xd7\xe9\xba\xcf combo");
  combo.addItem("one");
  Control tabs = fixture.control(ControlKind::TabBar, WS_BORDER, 2000, {270, 90, 240, 30});
  for (const char* tab : {"\xb5\xda\xd2\xbb tab", "\xb5\xda\xb6\xfe", "third"}) tabs.addItem(tab);
  Control slider = fixture.control(ControlKind::Slider, WS_BORDER, 7000, {270, 130, 240, 30});
  slider.setPosition(30);
  Control progress = fixture.control(ControlKind::Progress, WS_BORDER | PBS_SMOOTH, 9000,
                                     {270, 170, 240, 20});
  progress.setPosition(50);
  fixture.control(ControlKind::ScrollBar, WS_BORDER | SBS_VERT, 11000, {490, 200, 20, 120});
  Control tree = fixture.control(ControlKind::Tree,
                                 WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                                 12000, {10, 200, 250, 120});
  int top = tree.addTreeItem(0, "test1 \xca\xf7");
  tree.addTreeItem(top, "test2");
  tree.expandTreeItem(top);
  fixture.control(ControlKind::Edit, ES_MULTILINE | WS_VSCROLL, 4001, {270, 200, 210, 120},
                  "\xb6\xe0\xd0\xd0 line one\r\nline two", WS_EX_CLIENTEDGE);
  // Pending events are handled first, so layout and painting catch up before the grab.
  QCoreApplication::processEvents();
  QImage picture = page->grab().toImage();
  ASSERT_FALSE(picture.isNull());
  // The test compares nothing in the picture. It checks only that the grab is not null, then saves
  // it under yubtest::reviewPath.
  picture.save(yubtest::reviewPath("gui_window_controls.png").c_str());
}

TEST(Control, PictureOfStatics) {
  PageFixture fixture({0, 0, 330, 250});
  QWidget* page = widgetOf(fixture.page.handle());
  page->setAutoFillBackground(true);
  struct Row {
    uint32_t style;
    const char* text;
  } rows[] = {
      {SS_LEFT, "left: a longer text that wraps onto a second line \xd6\xd0\xce\xc4"},
      {SS_CENTER | WS_BORDER, "centre &with prefix"},
      {SS_RIGHT | SS_NOPREFIX, "right &no prefix"},
      {SS_LEFT | SS_ENDELLIPSIS, "end ellipsis: this text is far too long to fit"},
      {SS_LEFT | SS_PATHELLIPSIS, "Z:/a/very/long/folder/path/that/does/not/fit.txt"},
      {SS_LEFTNOWORDWRAP | SS_SUNKEN, "no wrap, sunken: this text is cut at the edge"},
      {SS_GRAYRECT, ""},
      {SS_ETCHEDFRAME, ""},
  };
  // Rows stack down from y 5. The first row, whose style is SS_LEFT alone, is 36 high with a step
  // of 40 so its text can wrap to two lines; every other row is 22 high with a step of 26.
  int y = 5;
  for (const Row& row : rows) {
    fixture.control(ControlKind::Static, row.style, 65535, {5, y, 200, row.style == SS_LEFT ? 36 : 22},
                    row.text);
    y += row.style == SS_LEFT ? 40 : 26;
  }
  QCoreApplication::processEvents();
  QImage picture = page->grab().toImage();
  // Saved before the checks, so the file is written even if a check fails.
  picture.save(yubtest::reviewPath("gui_window_statics.png").c_str());
  // The grey rectangle is filled; the etched frame is not.
  EXPECT_NE(picture.pixelColor(100, 5 + 40 + 26 * 5 + 10), page->palette().color(QPalette::Window));
  // The etched frame starts at 201, so y 211 at x 100 is in the middle of its inside, which must
  // keep the page colour.
  EXPECT_EQ(picture.pixelColor(100, 5 + 40 + 26 * 6 + 10), page->palette().color(QPalette::Window));
}
