// Boxes whose text is read as GBK refuse, with a note, the letters GBK lacks: every kind of
// box where typed text meets the system's GBK text, typed into, pasted into and set by the
// program; the box that opted out takes every letter.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>
#include <functional>
#include <ostream>
#include <memory>
#include <string>

#include "gui/gbk_input.h"
#include "gui/qt_interop.h"
#include "window_fixture.h"

// Failures show the texts as text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }
QT_END_NAMESPACE

using namespace gui;
using namespace gui::win;
using namespace guitest;

namespace {

// Types `text` as a keyboard does, a key event per character with the character as its text.
void typeText(QWidget* box, const QString& text) {
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString letter = text.mid(i, n);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, letter);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, letter);
    QApplication::sendEvent(box, &press);
    QApplication::sendEvent(box, &release);
    i += n;
  }
}

void paste(QWidget* box, const QString& text) {
  QApplication::clipboard()->setText(text);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString());
  QApplication::sendEvent(box, &press);
}

QString shownText(QWidget* box) {
  if (auto* line = qobject_cast<QLineEdit*>(box)) return line->text();
  if (auto* lines = qobject_cast<QPlainTextEdit*>(box)) return lines->toPlainText();
  if (auto* combo = qobject_cast<QComboBox*>(box)) return combo->currentText();
  return {};
}

// The note shown in the box's window; empty when none shows.
QString noteShown(QWidget* box) {
  auto* note = box->window()->findChild<QLabel*>(QStringLiteral("yubGbkRefusal"));
  return note != nullptr && note->isVisible() ? note->text() : QString();
}

void hideNote(QWidget* box) {
  if (auto* note = box->window()->findChild<QLabel*>(QStringLiteral("yubGbkRefusal")))
    note->hide();
}

// A box of one kind: made under the fixture's page, with the widget that takes the keys and
// the text the system reads back (GBK), or none for boxes it reads otherwise.
struct Box {
  QWidget* keys = nullptr;
  int32_t control = 0;  // the control's handle, for the boxes that are controls
  std::function<std::string()> systemText;
  std::function<void(const std::string&)> setText;  // the program's text (GBK)
};

struct BoundaryCase {
  const char* name;  // the boundary this kind of box stands for
  std::function<Box(PageFixture&, std::unique_ptr<QWidget>& owned)> make;
  bool gbkOnly;  // false: the box takes every letter
};

Box controlBox(PageFixture& fixture, ControlKind kind, uint32_t style) {
  Control control = fixture.control(kind, style, 200, {10, 10, 200, 60});
  QWidget* widget = widgetOf(control.handle());
  if (auto* combo = qobject_cast<QComboBox*>(widget)) widget = combo->lineEdit();
  return {widget, control.handle(), [control] { return control.text(); },
          [control](const std::string& text) { Control(control).setText(text); }};
}

Box lineBox(QLineEdit* line) {
  return {line, 0, [line] { return gbkText(line->text()); },
          [line](const std::string& text) {
            allowGbkLacking(line, qtText(text));
            line->setText(qtText(text));
          }};
}

const BoundaryCase kBoundaries[] = {
    // An edit brick a script reads (the notes page's box, the address box, a property
    // page's box): a one-line edit control.
    {"one-line edit control (edit bricks, address box, property pages)",
     [](PageFixture& f, std::unique_ptr<QWidget>&) {
       return controlBox(f, ControlKind::Edit, ES_AUTOHSCROLL);
     },
     true},
    {"multi-line edit control (multi-line edit bricks)",
     [](PageFixture& f, std::unique_ptr<QWidget>&) {
       return controlBox(f, ControlKind::Edit, ES_MULTILINE);
     },
     true},
    {"password edit control",
     [](PageFixture& f, std::unique_ptr<QWidget>&) {
       return controlBox(f, ControlKind::Edit, ES_PASSWORD);
     },
     true},
    {"editable combo box control (combo bricks)",
     [](PageFixture& f, std::unique_ptr<QWidget>&) {
       return controlBox(f, ControlKind::ComboBox, CBS_DROPDOWN);
     },
     true},
    // The type-to-search box: a line edit of the browser's own dialog.
    {"guarded line edit (search box)",
     [](PageFixture& f, std::unique_ptr<QWidget>& owned) {
       auto* line = new QLineEdit(widgetOf(f.page.handle()));
       owned.reset(line);
       line->show();
       keepGbk(line);
       return lineBox(line);
     },
     true},
    // The page editor's source tab.
    {"GBK plain-text edit (page editor source)",
     [](PageFixture& f, std::unique_ptr<QWidget>& owned) {
       auto* lines = new GbkPlainTextEdit(widgetOf(f.page.handle()));
       owned.reset(lines);
       lines->show();
       return Box{lines, 0, [lines] { return gbkText(lines->toPlainText()); },
                  [lines](const std::string& text) { lines->setPlainText(qtText(text)); }};
     },
     true},
    // The text page: its owner reads the text as Unicode and saves it in UTF-8 or GBK.
    {"edit control that takes every letter (text page)",
     [](PageFixture& f, std::unique_ptr<QWidget>&) {
       Box box = controlBox(f, ControlKind::Edit, ES_MULTILINE);
       EXPECT_TRUE(Control(box.control).setGbkOnly(false));
       return box;
     },
     false},
};

}  // namespace

// "naïve Straße" typed, then "ß" pasted, then the program's own text with a byte no code page
// decodes (shown as U+FFFD) and a letter typed after it.
TEST(GbkInput, EveryBoundaryRefusesWhatGbkLacksAndSaysSo) {
  const QString typed = QStringLiteral("na\u00efve Stra\u00dfe");
  const QString held = QStringLiteral("nave Strae");
  for (const BoundaryCase& c : kBoundaries) {
    SCOPED_TRACE(c.name);
    PageFixture fixture;
    std::unique_ptr<QWidget> owned;
    Box box = c.make(fixture, owned);
    ASSERT_NE(box.keys, nullptr);
    box.keys->setFocus();

    typeText(box.keys, typed);
    const QString expected = c.gbkOnly ? held : typed;
    EXPECT_EQ(shownText(box.keys), expected);
    if (c.gbkOnly) {
      // The system reads exactly what the box shows: no letter became "?".
      EXPECT_EQ(box.systemText(), gbkText(held));
      EXPECT_EQ(noteShown(box.keys), gbkRefusalText(QStringLiteral("\u00df")));
    } else {
      EXPECT_TRUE(noteShown(box.keys).isEmpty());
    }
    hideNote(box.keys);

    // A paste holding such a letter goes in whole or not at all; GBK letters go in.
    paste(box.keys, QStringLiteral(" \u4e2d\u00df"));
    EXPECT_EQ(shownText(box.keys), c.gbkOnly ? held : typed + QStringLiteral(" \u4e2d\u00df"));
    if (c.gbkOnly) {
      EXPECT_EQ(noteShown(box.keys), gbkRefusalText(QStringLiteral("\u00df")));
    }
    hideNote(box.keys);
    paste(box.keys, QStringLiteral(" \u4e2d\u6587"));
    EXPECT_TRUE(shownText(box.keys).endsWith(QStringLiteral(" \u4e2d\u6587")));
    EXPECT_TRUE(noteShown(box.keys).isEmpty());

    // The program's text is never refused, even where it holds what GBK lacks; typing on
    // after it still refuses such a letter.
    box.setText("ab\x81");
    const QString programText = shownText(box.keys);
    EXPECT_EQ(programText, qtText("ab\x81"));
    if (auto* line = qobject_cast<QLineEdit*>(box.keys)) line->end(false);
    if (auto* lines = qobject_cast<QPlainTextEdit*>(box.keys)) lines->moveCursor(QTextCursor::End);
    typeText(box.keys, QStringLiteral("c\u00ef"));
    EXPECT_EQ(shownText(box.keys),
              programText + (c.gbkOnly ? QStringLiteral("c") : QStringLiteral("c\u00ef")));
  }
}

TEST(GbkInput, LettersGbkLacksAreNamedOnceEach) {
  struct Row {
    QString text;
    bool holds;
    QString lacking;
  };
  const Row rows[] = {
      {QString(), true, QString()},
      {QStringLiteral("plain ASCII"), true, QString()},
      {QStringLiteral("\u4e2d\u6587 \u00e9\u00e0"), true, QString()},  // pinyin letters are GBK
      {QStringLiteral("\ue000"), true, QString()},  // a user-defined code (AAA1)
      {QStringLiteral("na\u00efve \u00ef\u00df"), false, QStringLiteral("\u00ef\u00df")},
      {QStringLiteral("x\U0001F600y"), false, QStringLiteral("\U0001F600")},
      {QString(QChar(0xD800)), false, QString(QChar(0xD800))},  // a lone surrogate
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text.toStdString());
    EXPECT_EQ(gbkHolds(row.text), row.holds);
    EXPECT_EQ(lettersGbkLacks(row.text), row.lacking);
  }
}

TEST(GbkInput, TheNoteIsChineseAndNamesTheLetters) {
  EXPECT_EQ(gbkRefusalText(QStringLiteral("\u00df")),
            QStringLiteral("\u201c\u00df\u201d\u4e0d\u5728 GBK \u5b57\u7b26\u96c6\u91cc\uff0c"
                           "\u4e0d\u80fd\u8f93\u5165"));
}

// The program's own letters GBK lacks stay allowed, each as often as the program set it;
// any other such letter, or one of the program's once more, is refused however it comes in
// (typed over the program's letter, pasted over it). A one-line box holds what it shows:
// pasted line breaks become the blanks it shows, the caret after them; the program's text
// is taken as given.
TEST(GbkInput, AOneLineBoxAllowsTheProgramsOwnLettersAndNoOther) {
  const QString fffd(QChar(0xFFFD));
  struct Row {
    const char* name;
    QString program;                     // the text the program sets
    std::function<void(QLineEdit*)> edit;  // what the user does next
    QString shown;                       // the box's text after it
    QString note;                        // the letters the note names; empty: no note
  };
  const Row rows[] = {
      {"typing over the program's U+FFFD", QStringLiteral("ab") + fffd,
       [](QLineEdit* box) {
         box->setSelection(2, 1);
         typeText(box, QStringLiteral("\u00ef"));
       },
       QStringLiteral("ab") + fffd, QStringLiteral("\u00ef")},
      {"typing over one of two", QStringLiteral("x") + fffd + fffd,
       [](QLineEdit* box) {
         box->setSelection(1, 1);
         typeText(box, QStringLiteral("\u00ef"));
       },
       QStringLiteral("x") + fffd + fffd, QStringLiteral("\u00ef")},
      {"one of the program's letters over another",
       QStringLiteral("\u00ef\U0001F600"),
       [](QLineEdit* box) {
         box->setSelection(0, 1);
         paste(box, QStringLiteral("\U0001F600"));
       },
       QStringLiteral("\u00ef\U0001F600"), QStringLiteral("\U0001F600")},
      {"one more of the program's own", QStringLiteral("ab") + fffd,
       [fffd](QLineEdit* box) {
         box->end(false);
         paste(box, fffd);
       },
       QStringLiteral("ab") + fffd, fffd},
      {"the program's letter, once taken out, does not come back", QStringLiteral("ab") + fffd,
       [fffd](QLineEdit* box) {
         box->end(false);
         box->backspace();
         paste(box, fffd);
       },
       QStringLiteral("ab"), fffd},
      {"GBK letters around the program's own", QStringLiteral("ab") + fffd,
       [](QLineEdit* box) {
         box->setSelection(0, 2);
         typeText(box, QStringLiteral("\u4e2d"));
         box->end(false);
         typeText(box, QStringLiteral("c"));
       },
       QStringLiteral("\u4e2d") + fffd + QStringLiteral("c"), QString()},
      {"two lines pasted", QString(),
       [](QLineEdit* box) { paste(box, QStringLiteral("buy milk\r\ncall home\nread")); },
       QStringLiteral("buy milk call home read"), QString()},
      {"a line break pasted between the program's words", QStringLiteral("ab") + fffd,
       [](QLineEdit* box) {
         box->setCursorPosition(1);
         paste(box, QStringLiteral("\n"));
       },
       QStringLiteral("a b") + fffd, QString()},
      {"the program's own line break stays as given", QStringLiteral("x\r\ny"),
       [](QLineEdit* box) {
         box->end(false);
         paste(box, QStringLiteral("z\n"));
       },
       QStringLiteral("x\r\nyz "), QString()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PageFixture fixture;
    auto box = std::make_unique<QLineEdit>(widgetOf(fixture.page.handle()));
    box->show();
    keepGbk(box.get());
    allowGbkLacking(box.get(), row.program);
    box->setText(row.program);
    box->setFocus();
    row.edit(box.get());
    EXPECT_EQ(box->text(), row.shown);
    if (!row.program.contains(u'\n')) {
      EXPECT_EQ(box->displayText(), row.shown);  // what it shows is what it holds
    }
    EXPECT_EQ(noteShown(box.get()),
              row.note.isEmpty() ? QString() : gbkRefusalText(row.note));
    if (row.note.isEmpty() && row.program.isEmpty()) {
      EXPECT_EQ(box->cursorPosition(), row.shown.size());
    }
  }
}
