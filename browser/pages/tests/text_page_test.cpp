// The text page: commands, titles, saving only what reads back unchanged, line ends, the
// edit window.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "gui/chooser.h"
#include "gui/message_box.h"
#include "gui/qt_window.h"
#include "gui/text_rows.h"
#include "browser/pages/testing/pages_fixture.h"
#include "platform/codec.h"
#include "platform/file_replace.h"
#include "yubtest/small_disk.h"

namespace pages_test {
namespace {

using browser::CyubPage;

// Answers message boxes from a list (IDCANCEL once it is used up) and records each as
// "caption|text".
class AnsweringChooser final : public gui::Chooser {
public:
  int choosePopupMenu(const std::vector<gui::MenuLine>&, gui::WindowPoint) override { return 0; }
  int chooseDialog(int32_t) override { return gui::IDCANCEL; }
  int chooseMessageBox(const std::string& text, const std::string& caption, uint32_t) override {
    boxes.push_back(caption + "|" + text);
    if (answers.empty()) return gui::IDCANCEL;
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
  std::vector<int> answers;
  std::vector<std::string> boxes;
};

// Installs a chooser for the scope.
class ChooserScope {
public:
  explicit ChooserScope(std::shared_ptr<gui::Chooser> chooser)
      : previous_(gui::setChooser(std::move(chooser))) {}
  ~ChooserScope() { gui::setChooser(previous_); }

private:
  std::shared_ptr<gui::Chooser> previous_;
};

const std::string kChangedBox = std::string(browser::kChangedElsewhereCaption) + "|";
const std::string kAskBox = std::string(browser::kAskSaveCaption) + "|";

class TextPageTest : public PagesTest {
protected:
  std::string fileBytes(const std::string& relative) {
    std::ifstream in(tree.path("wwwroot/" + relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A text page with its window, the command opened.
  CyubPage& open(const std::string& cmd) {
    CyubPage& page = newPage(browser::kPageText);
    YUB_X value(cmd);
    page.openCmd(value);
    return page;
  }
  gui::Window edit(CyubPage& page) { return gui::Window(page.textPage()->windowHandle()); }
  // Types at the end of the text as a user would (an edit the page counts as unsaved).
  void typeInto(CyubPage& page, const QString& text) {
    auto* lines = qobject_cast<QPlainTextEdit*>(gui::qtWidget(edit(page).handle()));
    ASSERT_NE(lines, nullptr);
    lines->moveCursor(QTextCursor::End);
    QTest::keyClicks(lines, text);
  }
};

TEST_F(TextPageTest, ACommandUnderTheWebRootShowsItsFileAndPath) {
  writeWeb("notes/a.txt", "first line\r\nsecond");
  YUB_X value = command("edit:///notes/a.txt", "the note");
  CyubPage& page = newPage(browser::kPageText);
  ASSERT_TRUE(page.openCmd(value));
  EXPECT_EQ(edit(page).text(), "first line\r\nsecond");
  std::string title, tab, url;
  page.getTitle(title), page.getTabTitle(tab), page.getUrl(url);
  EXPECT_EQ(title, "/notes/a.txt") << "the path, not the note";
  EXPECT_EQ(tab, "/notes/a.txt");
  EXPECT_EQ(url, "edit:///notes/a.txt");

  writeWeb("notes/b.txt", "other");
  YUB_X second("EDIT:///notes/b.txt");
  ASSERT_TRUE(page.openCmd(second));
  EXPECT_EQ(edit(page).text(), "other") << "the second file replaces the text";

  browser::CyubPage_TXT alone;
  YUB_X scada("SCADA:///a.sca");
  EXPECT_FALSE(alone.openCmd(scada));
  EXPECT_FALSE(alone.save()) << "no window";
}

TEST_F(TextPageTest, TheEditWindowScrollsBothWaysAndTakesEnter) {
  writeWeb("a.txt", "abc");
  CyubPage& page = open("edit:///a.txt");
  page.show(true);
  gui::Window window = edit(page);
  EXPECT_EQ(window.rect()->y, 60) << "made 60 pixels down";
  page.resize();
  EXPECT_EQ(window.rect()->y, 50);
  EXPECT_EQ(window.rect()->height, 430);
  auto* widget = qobject_cast<QPlainTextEdit*>(gui::qtWidget(window.handle()));
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->textCursor().position(), 0) << "the caret stands at the page's start";
  EXPECT_EQ(widget->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_EQ(widget->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(widget->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  // Columns written with blanks line up: a fixed-pitch face (every single-byte character,
  // the blank included, one width; every Chinese character one width).
  const QFontInfo face(widget->font());
  EXPECT_EQ(face.family(), QString::fromLatin1(browser::kTextPageFace));
  const QFontMetrics metrics(widget->font());
  for (const char* line : {"iiii", "WWWW", "1.5 ", "||||"})
    EXPECT_EQ(metrics.horizontalAdvance(QString::fromLatin1(line)),
              metrics.horizontalAdvance(QStringLiteral("    ")))
        << line;
  EXPECT_EQ(metrics.horizontalAdvance(QString::fromUtf8("\xe4\xb8\xad")),  // 中
            metrics.horizontalAdvance(QString::fromUtf8("\xe4\xb8\x80")));  // 一
  widget->moveCursor(QTextCursor::End);
  QTest::keyClick(widget, Qt::Key_Return);
  QTest::keyClicks(widget, "d");
  EXPECT_EQ(window.text(), "abc\r\nd");
  EXPECT_TRUE(page.ownsCtrlId(window.id()));
}

TEST_F(TextPageTest, SavingWritesExactlyTheTextInTheFilesOwnLineEnds) {
  const struct {
    const char* name;
    std::string before;
    std::string edited;  // as the edit window gives it
    std::string after;
  } cases[] = {
      {"crlf", "a\r\nb\r\n", "a\r\nb\r\nc", "a\r\nb\r\nc"},
      {"lf", "a\nb\n", "a\r\nb\r\nc", "a\nb\nc"},
      {"none", "ab", "ab\r\nc", "ab\r\nc"},
      // An older writer ended its files with a zero byte: such a file opens and saves.
      {"zero", std::string("a\r\n\0", 4), "a\r\nc", "a\r\nc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeWeb(std::string(c.name) + ".txt", c.before);
    CyubPage& page = open(std::string("edit:///") + c.name + ".txt");
    ASSERT_TRUE(page.textPage()->saveable());
    gui::Window window = edit(page);
    window.setText(c.edited);
    EXPECT_TRUE(page.save());
    EXPECT_EQ(fileBytes(std::string(c.name) + ".txt"), c.after);
    // Saved again unchanged: the same bytes, nothing added.
    YUB_X again(std::string("edit:///") + c.name + ".txt");
    page.openCmd(again);
    EXPECT_TRUE(page.save());
    EXPECT_EQ(fileBytes(std::string(c.name) + ".txt"), c.after);
    closePage(page);
  }
}

TEST_F(TextPageTest, FilesThatWouldNotSurviveAreNeverWritten) {
  const struct {
    const char* name;
    std::string bytes;
    const char* why;
  } cases[] = {
      // A zero byte inside: the text ends there.
      {"binary.bin", std::string("MZ\0\x01\x02rest", 8), browser::kNotSavedHeldText},
      // A paragraph separator (U+2029), at which the window would split the line.
      {"separator.txt", "a\xe2\x80\xa9" "b\n", browser::kNotSavedHeldText},
      // Neither GBK nor UTF-8.
      {"neither.txt", "a\xff\xfe\x80z\r\n", browser::kNotSavedLossyText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeWeb(c.name, c.bytes);
    CyubPage& page = open(std::string("edit:///") + c.name);
    EXPECT_FALSE(page.textPage()->saveable());
    typeInto(page, "x");
    EXPECT_FALSE(page.save());
    EXPECT_EQ(page.textPage()->saveProblem(), c.why);
    EXPECT_EQ(fileBytes(c.name), c.bytes);
    closePage(page);
  }
  // GBK text with a character whose second byte is "\" saves.
  writeWeb("gbk.txt", "\xd6\xd0\xce\xc4\x95\x5c\r\n");  // 中文 and 昞
  CyubPage& page = open("edit:///gbk.txt");
  EXPECT_TRUE(page.save());
  EXPECT_EQ(fileBytes("gbk.txt"), "\xd6\xd0\xce\xc4\x95\x5c\r\n");
}

// A file whose lines end in different ways is saved after an edit with each line's own end:
// pure ASCII is never an encoding problem. A line split by Enter ends, both halves, as it
// did; a line added after the last line end takes the file's most common end.
TEST_F(TextPageTest, EachLineKeepsItsOwnEnd) {
  auto atEnd = [](const char* typed) {
    return [typed](QPlainTextEdit* lines) {
      lines->moveCursor(QTextCursor::End);
      lines->textCursor().insertText(QString::fromUtf8(typed));
    };
  };
  const struct {
    const char* name;
    std::string bytes;
    std::function<void(QPlainTextEdit*)> edit;
    std::string saved;
  } cases[] = {
      {"mixed.txt", "line one\r\nline two\nline three\r\n", atEnd("X"),
       "line one\r\nline two\nline three\r\nX"},
      {"utf8-mixed.txt", "a\r\n\xe4\xb8\xad\nb\r\n", atEnd("\xc3\xbc"),
       "a\r\n\xe4\xb8\xad\nb\r\n\xc3\xbc"},
      {"lone-cr.txt", "a\rb", atEnd("c"), "a\rbc"},
      {"mostly-lf.txt", "a\nb\r\nc\n", atEnd("d"), "a\nb\r\nc\nd"},
      {"split.txt", "line one\r\nline two\nline three\r\n",
       [](QPlainTextEdit* lines) {
         lines->moveCursor(QTextCursor::Start);
         lines->moveCursor(QTextCursor::Down);
         lines->moveCursor(QTextCursor::EndOfLine);
         QTest::keyClick(lines, Qt::Key_Return);
         QTest::keyClicks(lines, "new");
       },
       "line one\r\nline two\nnew\nline three\r\n"},
      {"added.txt", "a\nb\r\nc\r\n",
       [](QPlainTextEdit* lines) {
         lines->moveCursor(QTextCursor::End);
         QTest::keyClicks(lines, "d");
         QTest::keyClick(lines, Qt::Key_Return);
         QTest::keyClicks(lines, "e");
       },
       "a\nb\r\nc\r\nd\r\ne"},
      {"joined.txt", "a\nb\r\nc\r\n",
       [](QPlainTextEdit* lines) {  // the first line end deleted: "ab" ends as "a" did
         lines->moveCursor(QTextCursor::Start);
         lines->moveCursor(QTextCursor::EndOfLine);
         QTest::keyClick(lines, Qt::Key_Delete);
       },
       "ab\nc\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeWeb(c.name, c.bytes);
    CyubPage& page = open(std::string("edit:///") + c.name);
    EXPECT_TRUE(page.textPage()->saveable());
    ASSERT_TRUE(page.save()) << "unchanged: " << page.textPage()->saveProblem();
    EXPECT_EQ(fileBytes(c.name), c.bytes);
    auto* lines = qobject_cast<QPlainTextEdit*>(gui::qtWidget(edit(page).handle()));
    ASSERT_NE(lines, nullptr);
    c.edit(lines);
    ASSERT_TRUE(page.textPage()->modified());
    ASSERT_TRUE(page.save()) << page.textPage()->saveProblem();
    EXPECT_EQ(fileBytes(c.name), c.saved);
    // Undone to what was read: the file's own bytes again.
    while (lines->document()->isUndoAvailable()) lines->undo();
    ASSERT_TRUE(page.save()) << page.textPage()->saveProblem();
    EXPECT_EQ(fileBytes(c.name), c.bytes);
    closePage(page);
  }
}

// UTF-8 files (with or without the byte-order mark) show their characters and are written
// back in UTF-8, the mark kept, whatever their script; GBK and ASCII files stay GBK; a short
// GBK file that is also valid UTF-8 reads as GBK, and a save that would make it invalid UTF-8
// asks first. A character the encoding cannot hold is refused, the file kept.
TEST_F(TextPageTest, EachFileIsShownAndSavedInItsOwnEncoding) {
  auto chooser = std::make_shared<AnsweringChooser>();
  ChooserScope scope(chooser);
  const struct {
    const char* name;
    std::string bytes;
    bool utf8;
    const char* shown;  // UTF-8, as the edit window holds it
    const char* typed;  // UTF-8
    std::string saved;
    bool asks = false;  // the save asks whether the file may stop being UTF-8
  } cases[] = {
      {"utf8.txt", "\xe4\xb8\xad\xe6\x96\x87 caf\xc3\xa9\r\n", true,
       "\xe4\xb8\xad\xe6\x96\x87 caf\xc3\xa9\n", "\xc3\xbc\xf0\x9f\x98\x80",
       "\xe4\xb8\xad\xe6\x96\x87 caf\xc3\xa9\r\n\xc3\xbc\xf0\x9f\x98\x80"},
      {"marked.txt", "\xef\xbb\xbfpi \xcf\x80\n", true, "pi \xcf\x80\n", "\xe4\xb8\xad",
       "\xef\xbb\xbfpi \xcf\x80\n\xe4\xb8\xad"},
      {"latin.txt", "na\xc3\xafve \xc3\x98\n", true, "na\xc3\xafve \xc3\x98\n", "!",
       "na\xc3\xafve \xc3\x98\n!"},
      {"gbk.txt", "\xd6\xd0\xce\xc4\r\n", false, "\xe4\xb8\xad\xe6\x96\x87\n",
       "\xe4\xb8\xad", "\xd6\xd0\xce\xc4\r\n\xd6\xd0"},
      // 支 (D6 A7) is also U+05A7 in UTF-8.
      {"short-gbk.txt", "\xd6\xa7\n", false, "\xe6\x94\xaf\n", "\xe4\xb8\xad",
       "\xd6\xa7\n\xd6\xd0", true},
      {"ascii.txt", "plain\n", false, "plain\n", "\xe4\xb8\xad", "plain\n\xd6\xd0"},
      // Latin text whose every letter beyond ASCII is a UTF-8 pair that also looks like a
      // common GBK pair (c3 a1-bf): UTF-8 all the same, and what is typed is written so.
      {"french.txt", "caf\xc3\xa9 cr\xc3\xa8me br\xc3\xbbl\xc3\xa9" "e\n", true,
       "caf\xc3\xa9 cr\xc3\xa8me br\xc3\xbbl\xc3\xa9" "e\n", " ol\xc3\xa9",
       "caf\xc3\xa9 cr\xc3\xa8me br\xc3\xbbl\xc3\xa9" "e\n ol\xc3\xa9"},
      {"spanish.txt", "a\xc3\xb1o se\xc3\xb1or\r\n", true, "a\xc3\xb1o se\xc3\xb1or\n",
       "\xc2\xa1s\xc3\xad!", "a\xc3\xb1o se\xc3\xb1or\r\n\xc2\xa1s\xc3\xad!"},
      // 猫茅 (C3 A8 C3 A9) is also "èé" in UTF-8, with no ASCII letter beside it: GBK.
      {"chinese-gbk.txt", "\xc3\xa8\xc3\xa9\n", false, "\xe7\x8c\xab\xe8\x8c\x85\n",
       "\xe4\xb8\xad", "\xc3\xa8\xc3\xa9\n\xd6\xd0", true},
      // 茅台 (C3 A9 CC A8) is also "é" and a combining ogonek in UTF-8: Chinese, GBK. Typed
      // ASCII keeps it valid UTF-8 and asks nothing.
      {"maotai.txt", "\xc3\xa9\xcc\xa8\r\n", false, "\xe8\x8c\x85\xe5\x8f\xb0\n", "!",
       "\xc3\xa9\xcc\xa8\r\n!"},
      // да где вода and αβγ δέλα: every UTF-8 pair also a common GBK pair (写邪 谐写械 ...),
      // but words of one alphabet: UTF-8, and what is typed is written so.
      {"ru.txt", "\xd0\xb4\xd0\xb0 \xd0\xb3\xd0\xb4\xd0\xb5 \xd0\xb2\xd0\xbe\xd0\xb4\xd0\xb0\n",
       true, "\xd0\xb4\xd0\xb0 \xd0\xb3\xd0\xb4\xd0\xb5 \xd0\xb2\xd0\xbe\xd0\xb4\xd0\xb0\n",
       "\xd0\xb6",
       "\xd0\xb4\xd0\xb0 \xd0\xb3\xd0\xb4\xd0\xb5 \xd0\xb2\xd0\xbe\xd0\xb4\xd0\xb0\n\xd0\xb6"},
      {"greek.txt", "\xce\xb1\xce\xb2\xce\xb3 \xce\xb4\xce\xad\xce\xbb\xce\xb1\r\n", true,
       "\xce\xb1\xce\xb2\xce\xb3 \xce\xb4\xce\xad\xce\xbb\xce\xb1\n", "\xce\xb6",
       "\xce\xb1\xce\xb2\xce\xb3 \xce\xb4\xce\xad\xce\xbb\xce\xb1\r\n\xce\xb6"},
      // A short Latin file holding only à.
      {"a-grave.txt", "\xc3\xa0", true, "\xc3\xa0", "\xc3\xa0", "\xc3\xa0\xc3\xa0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeWeb(c.name, c.bytes);
    CyubPage& page = open(std::string("edit:///") + c.name);
    auto* lines = qobject_cast<QPlainTextEdit*>(gui::qtWidget(edit(page).handle()));
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->toPlainText().toStdString(), c.shown);
    EXPECT_EQ(page.textPage()->utf8(), c.utf8);
    // The status bar names the encoding while the page is shown.
    EXPECT_EQ(page.statusText(),
              std::string(browser::kEncodingLabel) + (c.utf8 ? "UTF-8" : "GBK") +
                  (c.bytes.compare(0, 3, "\xef\xbb\xbf") == 0 ? browser::kByteOrderMarkNote : ""));
    ASSERT_TRUE(page.textPage()->saveable());
    ASSERT_TRUE(page.save()) << "unchanged";
    EXPECT_EQ(fileBytes(c.name), c.bytes) << "saved unchanged: byte for byte";
    lines->moveCursor(QTextCursor::End);
    lines->textCursor().insertText(QString::fromUtf8(c.typed));
    chooser->boxes.clear();
    chooser->answers = {gui::IDOK};
    ASSERT_TRUE(page.save()) << page.textPage()->saveProblem();
    EXPECT_EQ(fileBytes(c.name), c.saved);
    EXPECT_EQ(chooser->boxes,
              c.asks ? std::vector<std::string>{std::string(browser::kNoLongerUtf8Caption) +
                                                "|/" + c.name + "\n" +
                                                browser::kNoLongerUtf8Text}
                     : std::vector<std::string>{});
    closePage(page);
  }

  // A GBK file that is also valid UTF-8 stays as it is when the user says no.
  {
    const std::string bytes = "\xc3\xa9\xcc\xa8\r\n";
    writeWeb("declined.txt", bytes);
    CyubPage& page = open("edit:///declined.txt");
    auto* lines = qobject_cast<QPlainTextEdit*>(gui::qtWidget(edit(page).handle()));
    ASSERT_NE(lines, nullptr);
    lines->moveCursor(QTextCursor::End);
    lines->textCursor().insertText(QString::fromUtf8("\xe4\xb8\xad"));
    chooser->boxes.clear();
    chooser->answers = {gui::IDCANCEL};
    EXPECT_FALSE(page.save());
    EXPECT_EQ(chooser->boxes.size(), 1u);
    EXPECT_EQ(page.textPage()->saveProblem(), "") << "the user chose: nothing to tell";
    EXPECT_EQ(fileBytes("declined.txt"), bytes);
    EXPECT_TRUE(page.textPage()->modified());
    closePage(page);
  }

  // GBK cannot hold an emoji: the save says which character, on which line.
  const std::string gbk = "\xd6\xd0\r\nab\r\n";
  writeWeb("refused.txt", gbk);
  CyubPage& page = open("edit:///refused.txt");
  auto* lines = qobject_cast<QPlainTextEdit*>(gui::qtWidget(edit(page).handle()));
  ASSERT_NE(lines, nullptr);
  lines->moveCursor(QTextCursor::End);
  lines->textCursor().insertText(QString::fromUtf8("x\xf0\x9f\x98\x80"));
  EXPECT_FALSE(page.save());
  char expected[256];
  std::snprintf(expected, sizeof expected, browser::kNotSavedCharFormat, "GBK", "U+1F600",
                std::size_t{3});
  EXPECT_EQ(page.textPage()->saveProblem(), expected);
  EXPECT_EQ(fileBytes("refused.txt"), gbk);
  EXPECT_TRUE(page.textPage()->modified()) << "the edits are kept";
}

// A letter GBK lacks typed into ASCII text (or an empty file) read as GBK: the save offers
// UTF-8, which reads the old text the same; agreed, the file is UTF-8 from then on (later
// saves ask nothing), declined, nothing is written. A file with GBK Chinese is refused as
// before. A GBK file that is also valid UTF-8 asks once a page whether it may stop being so.
TEST_F(TextPageTest, ALetterGbkLacksMakesAnAsciiFileUtf8WhenTheUserAgrees) {
  auto chooser = std::make_shared<AnsweringChooser>();
  ChooserScope scope(chooser);
  const std::string offer = std::string(browser::kSaveAsUtf8Caption) + "|/";
  // Typed at the text's end (letters no key of the test's keyboard gives).
  auto type = [this](CyubPage& page, const char* utf8) {
    auto* lines = qobject_cast<QPlainTextEdit*>(gui::qtWidget(edit(page).handle()));
    ASSERT_NE(lines, nullptr);
    lines->moveCursor(QTextCursor::End);
    lines->textCursor().insertText(QString::fromUtf8(utf8));
  };
  auto unheld = [](const char* coding, const char* code, std::size_t line) {
    char text[256];
    std::snprintf(text, sizeof text, browser::kNotSavedCharFormat, coding, code, line);
    return std::string(text);
  };
  const struct {
    const char* name;
    std::string bytes;
    int answer;
    bool saved;
    std::string file;     // after the save
    std::string problem;  // said after it
    bool asked;
  } cases[] = {
      {"ascii.txt", "plain\r\n", gui::IDOK, true, "plain\r\nStra\xc3\x9f" "e", "", true},
      {"empty.txt", "", gui::IDOK, true, "Stra\xc3\x9f" "e", "", true},
      {"declined.txt", "plain\n", gui::IDCANCEL, false, "plain\n", "", true},
      {"chinese.txt", "\xd6\xd0\r\n", gui::IDOK, false, "\xd6\xd0\r\n",
       unheld("GBK", "U+00DF", 2), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeWeb(c.name, c.bytes);
    CyubPage& page = open(std::string("edit:///") + c.name);
    ASSERT_FALSE(page.textPage()->utf8());
    type(page, "Stra\xc3\x9f" "e");
    chooser->boxes.clear();
    chooser->answers = {c.answer};
    EXPECT_EQ(page.save(), c.saved);
    EXPECT_EQ(fileBytes(c.name), c.file);
    EXPECT_EQ(page.textPage()->saveProblem(), c.problem);
    ASSERT_EQ(chooser->boxes.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(chooser->boxes[0], offer + c.name + "\n" +
                                       unheld("GBK", "U+00DF", c.bytes.empty() ? 1 : 2) + "\n" +
                                       browser::kSaveAsUtf8Text);
    }
    EXPECT_EQ(page.textPage()->utf8(), c.saved);
    EXPECT_EQ(page.statusText(),
              std::string(browser::kEncodingLabel) + (c.saved ? "UTF-8" : "GBK"));
    if (c.saved) {
      type(page, "\xe4\xb8\xad");
      chooser->boxes.clear();
      ASSERT_TRUE(page.save()) << page.textPage()->saveProblem();
      EXPECT_EQ(fileBytes(c.name), c.file + "\xe4\xb8\xad") << "UTF-8 from then on";
      EXPECT_TRUE(chooser->boxes.empty());
    }
    closePage(page);
  }

  // Chinese GBK that is also valid UTF-8 (猫茅): asked at the first save that would end that,
  // not at a later one of the same page.
  writeWeb("cat.txt", "\xc3\xa8\xc3\xa9\n");
  CyubPage& page = open("edit:///cat.txt");
  auto* lines = qobject_cast<QPlainTextEdit*>(gui::qtWidget(edit(page).handle()));
  ASSERT_NE(lines, nullptr);
  chooser->boxes.clear();
  chooser->answers = {gui::IDOK, gui::IDOK, gui::IDOK};
  type(page, "\xe4\xb8\xad");
  ASSERT_TRUE(page.save());
  QTest::keyClick(lines, Qt::Key_Backspace);
  ASSERT_TRUE(page.save());
  EXPECT_EQ(fileBytes("cat.txt"), "\xc3\xa8\xc3\xa9\n");
  type(page, "\xe4\xb8\xad");
  ASSERT_TRUE(page.save());
  EXPECT_EQ(fileBytes("cat.txt"), "\xc3\xa8\xc3\xa9\n\xd6\xd0");
  EXPECT_EQ(chooser->boxes.size(), 1u) << "asked once";
}

TEST_F(TextPageTest, AFailedLoadIsToldBesideTheEmptyTextAndNeverReplacesTheFile) {
  writeWeb("folder/x.txt", "x");
  const struct {
    const char* command;
    const char* path;
    const char* reason;
  } cases[] = {
      {"edit:///folder", "/folder", browser::kFileUnreadableText},
      {"edit:///later.txt", "/later.txt", browser::kFileMissingText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    CyubPage& page = open(c.command);
    EXPECT_EQ(edit(page).text(), "") << "the reason is no part of the document";
    EXPECT_EQ(page.textPage()->failure().text(),
              std::string(browser::kFailureHeading) + "\n" + c.path + "\n" + c.reason);
    std::string title;
    page.getTitle(title);
    EXPECT_EQ(title, c.path) << "the page keeps its path";
  }
  CyubPage& page = open("edit:///later.txt");
  writeWeb("later.txt", "written meanwhile\r\n");
  EXPECT_FALSE(page.save());
  EXPECT_EQ(fileBytes("later.txt"), "written meanwhile\r\n");
}

// A page naming a FIFO nobody writes to is told as unreadable at once; the browser never
// waits for a writer. A watchdog lets a waiting open go after a deadline, so that a wait
// fails the test rather than holding it.
TEST_F(TextPageTest, APageNamingAFifoIsToldAtOnce) {
  const std::string fifo = tree.path("wwwroot/pipe.txt");
  std::filesystem::create_directories(tree.path("wwwroot"));
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::mutex lock;
  std::condition_variable opened;
  bool done = false, waited = false;
  std::thread watchdog([&] {
    std::unique_lock<std::mutex> hold(lock);
    if (opened.wait_for(hold, std::chrono::seconds(60), [&] { return done; })) return;
    waited = true;
    ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
  });
  CyubPage& page = open("edit:///pipe.txt");
  {
    std::lock_guard<std::mutex> hold(lock);
    done = true;
  }
  opened.notify_all();
  watchdog.join();
  EXPECT_FALSE(waited) << "the page waited for a writer";
  EXPECT_EQ(page.textPage()->failure().text(), std::string(browser::kFailureHeading) +
                                                   "\n/pipe.txt\n" + browser::kFileUnreadableText);
}

// The file went (with its folder) after it was opened: saving asks whether to overwrite,
// then makes the folder again.
TEST_F(TextPageTest, SavingMakesAMissingFolder) {
  auto chooser = std::make_shared<AnsweringChooser>();
  ChooserScope scope(chooser);
  writeWeb("deep/er/x.txt", "x");
  CyubPage& page = open("edit:///deep/er/x.txt");
  std::filesystem::remove_all(tree.path("wwwroot/deep"));
  edit(page).setText("y");
  chooser->answers = {gui::IDOK};
  ASSERT_TRUE(page.save());
  EXPECT_EQ(chooser->boxes, std::vector<std::string>{kChangedBox + "/deep/er/x.txt\n" +
                                                     browser::kChangedElsewhereText});
  EXPECT_EQ(fileBytes("deep/er/x.txt"), "y");
}

// Another program changed the file after the page read it: Ctrl+S asks, and only OK
// overwrites. A file the page itself saved is not asked about again.
TEST_F(TextPageTest, AFileChangedElsewhereIsOverwrittenOnlyWhenTheUserSaysSo) {
  auto chooser = std::make_shared<AnsweringChooser>();
  ChooserScope scope(chooser);
  const struct {
    const char* name;
    int answer;
    bool saved;
  } cases[] = {
      {"cancel.txt", gui::IDCANCEL, false},
      {"overwrite.txt", gui::IDOK, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeWeb(c.name, "read\r\n");
    CyubPage& page = open(std::string("edit:///") + c.name);
    writeWeb(c.name, "theirs\r\n");
    typeInto(page, "mine");
    chooser->boxes.clear();
    chooser->answers = {c.answer};
    EXPECT_EQ(page.save(), c.saved);
    EXPECT_EQ(chooser->boxes.size(), 1u);
    EXPECT_EQ(page.textPage()->saveProblem(), "") << "the user chose: nothing to tell";
    EXPECT_EQ(fileBytes(c.name), c.saved ? "read\r\nmine" : "theirs\r\n");
    EXPECT_EQ(page.textPage()->modified(), !c.saved);
    if (c.saved) {
      chooser->boxes.clear();
      typeInto(page, "!");
      EXPECT_TRUE(page.save());
      EXPECT_TRUE(chooser->boxes.empty());
      EXPECT_EQ(fileBytes(c.name), "read\r\nmine!");
    }
    closePage(page);
  }
}

// A save that fails leaves the file as it was and says why: on a full disk (a small tmpfs,
// mounted as root) and for a read-only file.
TEST_F(TextPageTest, AFailedSaveKeepsTheFileAndSaysWhy) {
  yubtest::SmallDisk disk;
  writeWeb("readonly.txt", "kept\r\n");
  std::filesystem::permissions(tree.path("wwwroot/readonly.txt"),
                               std::filesystem::perms::owner_read);
  struct Case {
    std::string command;
    std::string file;  // operating-system path
    platform::WriteProblem problem;
  };
  std::vector<Case> cases = {{"edit:///readonly.txt", tree.path("wwwroot/readonly.txt"),
                              platform::WriteProblem::ReadOnly}};
  if (disk.mounted()) {
    disk.write(disk.on("note.txt"), "line 1\r\nline 2\r\n");
    disk.fill();
    cases.push_back({"edit://" + disk.sys(disk.on("note.txt")), disk.path(disk.on("note.txt")),
                     platform::WriteProblem::DiskFull});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    std::ifstream in(c.file, std::ios::binary);
    const std::string before(std::istreambuf_iterator<char>(in), {});
    CyubPage& page = open(c.command);
    typeInto(page, "more");
    EXPECT_FALSE(page.save());
    EXPECT_EQ(page.textPage()->saveProblem(),
              std::string(browser::kNotSavedWriteText) +
                  platform::writeProblemText({c.problem, 0}));
    std::ifstream after(c.file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), before);
    EXPECT_TRUE(page.textPage()->modified()) << "the edits stay";
    closePage(page);
  }
  if (!disk.mounted()) GTEST_SKIP() << "the full disk needs root to mount a small disk";
}

// A file of this host is named in every box and note as a Linux user reads it, never in the
// system's drive form: the question before closing, why a save failed, the question about a
// file changed elsewhere, and the note of a file that is not there.
TEST_F(TextPageTest, BoxesAndNotesNameAHostFileByItsLinuxPath) {
  auto chooser = std::make_shared<AnsweringChooser>();
  ChooserScope scope(chooser);
  tree.write("host/a.txt", "a");
  tree.write("host/readonly.txt", "r");
  std::filesystem::permissions(tree.path("host/readonly.txt"),
                               std::filesystem::perms::owner_read);
  ASSERT_EQ(tree.sys("host/a.txt").rfind("Z:/", 0), 0u);

  CyubPage& page = open("edit://" + tree.sys("host/a.txt"));
  typeInto(page, "!");
  chooser->answers = {gui::IDCANCEL};
  EXPECT_FALSE(page.mayClose());
  tree.write("host/a.txt", "changed elsewhere");
  chooser->answers = {gui::IDCANCEL};
  EXPECT_FALSE(page.save());
  EXPECT_EQ(chooser->boxes,
            (std::vector<std::string>{
                kAskBox + tree.path("host/a.txt") + "\n" + browser::kAskSaveText,
                kChangedBox + tree.path("host/a.txt") + "\n" + browser::kChangedElsewhereText}));

  CyubPage& locked = open("edit://" + tree.sys("host/readonly.txt"));
  typeInto(locked, "!");
  chooser->boxes.clear();
  chooser->answers = {gui::IDYES, gui::IDOK};
  EXPECT_FALSE(locked.mayClose());
  ASSERT_EQ(chooser->boxes.size(), 2u);
  EXPECT_EQ(chooser->boxes[1].rfind(std::string(browser::kNotSavedCaption) + "|" +
                                        tree.path("host/readonly.txt") + "\n",
                                    0),
            0u)
      << chooser->boxes[1];

  CyubPage& missing = open("edit://" + tree.sys("host/missing.txt"));
  EXPECT_EQ(missing.textPage()->failure().text(),
            std::string(browser::kFailureHeading) + "\n" + tree.path("host/missing.txt") +
                "\n" + browser::kFileMissingText);
  std::string title;
  missing.getTitle(title);
  EXPECT_EQ(title, tree.sys("host/missing.txt")) << "what scripts read keeps the drive form";
}

// Typing marks the tab; a save, or undoing to what was read, clears it.
TEST_F(TextPageTest, TheTabMarksUnsavedEdits) {
  writeWeb("a.txt", "a");
  CyubPage& page = open("edit:///a.txt");
  std::string tab;
  EXPECT_FALSE(page.hasUnsavedEdits());
  typeInto(page, "b");
  page.getTabTitle(tab);
  EXPECT_EQ(tab, "*/a.txt");
  EXPECT_TRUE(page.hasUnsavedEdits());
  ASSERT_TRUE(page.save());
  page.getTabTitle(tab);
  EXPECT_EQ(tab, "/a.txt");
  typeInto(page, "c");
  QTest::keyClick(gui::qtWidget(edit(page).handle()), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(page.hasUnsavedEdits()) << "undone to what was saved";
}

// Before a page with unsaved edits closes, it asks: 是 saves, 否 discards, 取消 keeps it; a
// save that fails says why and keeps the page.
TEST_F(TextPageTest, ClosingAModifiedPageAsks) {
  auto chooser = std::make_shared<AnsweringChooser>();
  ChooserScope scope(chooser);
  writeWeb("readonly.txt", "r");
  std::filesystem::permissions(tree.path("wwwroot/readonly.txt"),
                               std::filesystem::perms::owner_read);
  const std::string ask = kAskBox + "/x.txt\n" + browser::kAskSaveText;
  const struct {
    const char* name;
    std::vector<int> answers;
    bool mayClose;
    std::string file;  // what the file holds afterwards
    int boxes;
  } cases[] = {
      {"x.txt", {gui::IDYES}, true, "x!", 1},
      {"x.txt", {gui::IDNO}, true, "x", 1},
      {"x.txt", {gui::IDCANCEL}, false, "x", 1},
      {"readonly.txt", {gui::IDYES, gui::IDOK}, false, "r", 2},  // the question, then why
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.answers[0]));
    writeWeb("x.txt", "x");
    CyubPage& page = open(std::string("edit:///") + c.name);
    EXPECT_TRUE(page.mayClose()) << "nothing to ask before an edit";
    typeInto(page, "!");
    chooser->boxes.clear();
    chooser->answers = c.answers;
    EXPECT_EQ(page.mayClose(), c.mayClose);
    EXPECT_EQ(fileBytes(c.name), c.file);
    ASSERT_EQ(chooser->boxes.size(), std::size_t(c.boxes));
    if (c.name == std::string("x.txt")) {
      EXPECT_EQ(chooser->boxes[0], ask);
    }
    // Answered 是 or 否, it is not asked again; kept, it still holds the edits.
    EXPECT_EQ(page.hasUnsavedEdits(), !c.mayClose);
    closePage(page);
  }
}

// 刷新 reads the file again. With unsaved edits it first asks, as closing does: 取消 keeps the
// edits and the status bar's encoding, 否 reads the file again, 是 saves, then reads it.
TEST_F(TextPageTest, RefreshingAModifiedPageAsks) {
  auto chooser = std::make_shared<AnsweringChooser>();
  ChooserScope scope(chooser);
  const std::string encoding = std::string(browser::kEncodingLabel) + "UTF-8";
  const std::string ask = kAskBox + "/r.txt\n" + browser::kAskSaveText;
  const struct {
    const char* name;
    bool edited;
    int answer;
    std::string shown;  // the window's text afterwards (GBK, CR LF between lines)
    std::string file;   // what the file holds afterwards
  } cases[] = {
      {"unedited: read again", false, gui::IDCANCEL, "caf\xa8\xa6 2\r\n", "caf\xc3\xa9 2\n"},
      {"kept", true, gui::IDCANCEL, "caf\xa8\xa6 1\r\n!", "caf\xc3\xa9 2\n"},
      {"discarded", true, gui::IDNO, "caf\xa8\xa6 2\r\n", "caf\xc3\xa9 2\n"},
      {"saved", true, gui::IDYES, "caf\xa8\xa6 1\r\n!", "caf\xc3\xa9 1\n!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeWeb("r.txt", "caf\xc3\xa9 1\n");
    CyubPage& page = open("edit:///r.txt");
    ASSERT_EQ(page.statusText(), encoding);
    if (c.edited) typeInto(page, "!");
    chooser->boxes.clear();
    // Saving over the other program's file is asked too, and allowed.
    chooser->answers = {c.answer, gui::IDOK};
    if (c.answer == gui::IDYES) {
      page.refresh();
    } else {
      writeWeb("r.txt", "caf\xc3\xa9 2\n");  // another program's change
      page.refresh();
    }
    EXPECT_EQ(edit(page).text(), c.shown);
    EXPECT_EQ(fileBytes("r.txt"), c.file);
    EXPECT_EQ(chooser->boxes.empty() ? std::string() : chooser->boxes[0],
              c.edited ? ask : std::string());
    EXPECT_EQ(page.hasUnsavedEdits(), c.answer == gui::IDCANCEL && c.edited);
    EXPECT_EQ(page.statusText(), encoding) << "the status bar still names the encoding";
    closePage(page);
  }
}

// A file larger than what goes in at once shows its first lines at once and says its progress
// in the status bar while the rest goes in at the next turns of the event loop (read-only
// meanwhile, not saved); then it is whole and saves. Esc stops the loading: the part shown
// stays, read-only, and is never saved.
TEST_F(TextPageTest, ALargeFileGoesInBitByBitAndEscStopsIt) {
  std::string big;
  for (int i = 0; i < 40000; ++i) big += "line " + std::to_string(i) + " of a large file\r\n";
  ASSERT_GT(big.size(), 4 * browser::kFirstLoadBytes);
  writeWeb("big.txt", big);
  const std::string loading = browser::kLoadingBefore;
  auto waitForLoad = [](browser::CyubPage_TXT& text) {
    QElapsedTimer clock;
    clock.start();
    while (text.loading() && clock.elapsed() < 120000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  };

  CyubPage& page = open("edit:///big.txt");
  browser::CyubPage_TXT& text = *page.textPage();
  auto* lines = qobject_cast<QPlainTextEdit*>(gui::qtWidget(edit(page).handle()));
  ASSERT_NE(lines, nullptr);
  ASSERT_TRUE(text.loading());
  EXPECT_EQ(lines->document()->firstBlock().text(), QStringLiteral("line 0 of a large file"));
  EXPECT_LT(lines->document()->blockCount(), 40001);
  EXPECT_EQ(page.statusText().compare(0, loading.size(), loading), 0) << page.statusText();
  EXPECT_TRUE(lines->isReadOnly());
  EXPECT_FALSE(page.hasUnsavedEdits());
  EXPECT_FALSE(page.save());
  EXPECT_EQ(text.saveProblem(), browser::kNotSavedLoadingText);
  waitForLoad(text);
  ASSERT_FALSE(text.loading());
  EXPECT_EQ(lines->document()->blockCount(), 40001);
  EXPECT_EQ(page.statusText(), std::string(browser::kEncodingLabel) + "GBK");
  EXPECT_FALSE(lines->isReadOnly());
  EXPECT_FALSE(page.hasUnsavedEdits());
  typeInto(page, "end");
  ASSERT_TRUE(page.save()) << text.saveProblem();
  EXPECT_EQ(fileBytes("big.txt"), big + "end");
  closePage(page);

  CyubPage& stopped = open("edit:///big.txt");
  auto* part = qobject_cast<QPlainTextEdit*>(gui::qtWidget(edit(stopped).handle()));
  ASSERT_NE(part, nullptr);
  ASSERT_TRUE(stopped.textPage()->loading());
  QTest::keyClick(part, Qt::Key_Escape);
  EXPECT_FALSE(stopped.textPage()->loading());
  EXPECT_EQ(stopped.statusText(),
            std::string(browser::kEncodingLabel) + "GBK" + browser::kLoadStoppedNote);
  EXPECT_LT(part->document()->blockCount(), 40001);
  EXPECT_TRUE(part->isReadOnly());
  EXPECT_FALSE(stopped.save());
  EXPECT_EQ(stopped.textPage()->saveProblem(), browser::kNotSavedPartText);
  EXPECT_EQ(fileBytes("big.txt"), big + "end");
  // Nothing of the loading runs after the stop.
  QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
  EXPECT_LT(part->document()->blockCount(), 40001);
}

// A file whose first line has no end for most of its length goes in in parts all the same,
// as rows of bounded length (a GBK pair never cut between parts); the rows join again: the
// file saves byte for byte, and a line end typed in a row is the one line end added. Esc
// stops it with the part shown, the start of the file's text.
TEST_F(TextPageTest, ALineWithoutEndsGoesInInPartsAndSavesWhole) {
  std::string line;
  // "a line without end " and 中文, in GBK.
  while (line.size() < 8 * browser::kFirstLoadBytes) line += "a line without end \xd6\xd0\xce\xc4 ";
  const std::string bytes = line + "\r\nlast";
  writeWeb("one.txt", bytes);
  const QString shown = QString::fromStdU16String(platform::toUtf16Lossy(line, platform::CodePage::Gbk));
  auto rowsBounded = [](const QTextDocument& document) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
      if (static_cast<std::size_t>(block.length()) > gui::kRowUnits + 2) return false;
    return true;
  };

  CyubPage& page = open("edit:///one.txt");
  browser::CyubPage_TXT& text = *page.textPage();
  auto* lines = qobject_cast<QPlainTextEdit*>(gui::qtWidget(edit(page).handle()));
  ASSERT_NE(lines, nullptr);
  ASSERT_TRUE(text.loading()) << "the rest of the line goes in later";
  EXPECT_TRUE(shown.startsWith(lines->document()->firstBlock().text()));
  EXPECT_LT(lines->document()->characterCount(), shown.size() / 2);
  EXPECT_TRUE(rowsBounded(*lines->document()));
  QElapsedTimer clock;
  clock.start();
  while (text.loading() && clock.elapsed() < 120000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  ASSERT_FALSE(text.loading());
  EXPECT_TRUE(rowsBounded(*lines->document()));
  EXPECT_GT(lines->document()->blockCount(), 8);
  EXPECT_EQ(gui::unfoldedText(*lines->document()), shown + "\nlast");
  ASSERT_TRUE(page.save()) << text.saveProblem();
  EXPECT_EQ(fileBytes("one.txt"), bytes) << "saved unchanged: byte for byte";
  QTextCursor row(lines->document()->findBlockByNumber(2));
  row.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 5);
  lines->setTextCursor(row);
  QTest::keyClick(lines, Qt::Key_Return);
  // Where the Enter went in the file's bytes: after the GBK form of what comes before it.
  std::string before;
  ASSERT_TRUE(platform::fromUtf16(shown.left(2 * gui::kRowUnits + 5).toStdU16String(),
                                  platform::CodePage::Gbk, before));
  const std::size_t split = before.size();
  ASSERT_TRUE(page.save()) << text.saveProblem();
  EXPECT_EQ(fileBytes("one.txt"), line.substr(0, split) + "\r\n" + line.substr(split) + "\r\nlast");
  closePage(page);

  writeWeb("one.txt", bytes);
  CyubPage& stopped = open("edit:///one.txt");
  auto* part = qobject_cast<QPlainTextEdit*>(gui::qtWidget(edit(stopped).handle()));
  ASSERT_NE(part, nullptr);
  ASSERT_TRUE(stopped.textPage()->loading());
  QTest::keyClick(part, Qt::Key_Escape);
  EXPECT_FALSE(stopped.textPage()->loading());
  // What is in is read with the keys: selected and copied whole.
  QTest::keyClick(part, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClick(part, Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
  QTest::keySequence(part, QKeySequence::Copy);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), gui::unfoldedText(*part->document()));
  const QString held = gui::unfoldedText(*part->document());
  EXPECT_FALSE(held.isEmpty());
  EXPECT_LT(held.size(), shown.size());
  EXPECT_TRUE(shown.startsWith(held));
  EXPECT_FALSE(stopped.save());
  EXPECT_EQ(stopped.textPage()->saveProblem(), browser::kNotSavedPartText);
}

// Every other way a modified text page leaves its holder asks the same question first: a new
// "edit:" command in the same page, a command of another kind, going back or forward through
// the history, and a page file opened in it. 取消 keeps the page with its edits (and the
// history as it was), 是 saves, 否 discards.
TEST_F(TextPageTest, LeavingAModifiedPageForAnotherAsks) {
  auto chooser = std::make_shared<AnsweringChooser>();
  ChooserScope scope(chooser);
  writeWeb("b.txt", "b");
  writeWeb("page.sca", "#begin design scada\r\n<LDL>\r\n%\t$$I\r\n[type]\tbrick_combination"
                       "\r\n</LDL>\r\n#end design scada\r\n");
  const std::string ask = kAskBox + "/a.txt\n" + browser::kAskSaveText;
  const struct {
    const char* way;
    std::function<bool(CyubPage&)> leave;
    int kindAfter;  // the holder's kind once the page has left
  } ways[] = {
      {"a new edit: command",
       [](CyubPage& page) {
         YUB_X next("edit:///b.txt");
         return page.openCmd(next);
       },
       browser::kPageText},
      {"a command of another kind",
       [](CyubPage& page) {
         YUB_X next("SCADA:///page.sca");
         return page.openCmd(next);
       },
       browser::kPageScada},
      {"back", [](CyubPage& page) { return page.goToHistory(0); }, browser::kPageScada},
      {"a page file", [](CyubPage& page) { return page.openScadaFile("/page.sca"); },
       browser::kPageScada},
  };
  const struct {
    int answer;
    bool leaves;
    std::string file;  // what a.txt holds afterwards
  } answers[] = {
      {gui::IDCANCEL, false, "a"},
      {gui::IDYES, true, "a!"},
      {gui::IDNO, true, "a"},
  };
  for (const auto& w : ways) {
    for (const auto& a : answers) {
      SCOPED_TRACE(std::string(w.way) + " " + std::to_string(a.answer));
      writeWeb("a.txt", "a");
      // The history holds a SCADA page before the text page, for going back.
      CyubPage& page = newPage(browser::kPageScada);
      YUB_X first("SCADA:///page.sca"), text("edit:///a.txt");
      ASSERT_TRUE(page.openCmd(first));
      ASSERT_TRUE(page.openCmd(text));
      ASSERT_EQ(page.getType(), browser::kPageText);
      typeInto(page, "!");
      chooser->boxes.clear();
      chooser->answers = {a.answer};
      EXPECT_EQ(w.leave(page), a.leaves);
      EXPECT_EQ(chooser->boxes, std::vector<std::string>{ask});
      EXPECT_EQ(fileBytes("a.txt"), a.file);
      if (a.leaves) {
        EXPECT_EQ(page.getType(), w.kindAfter);
        EXPECT_FALSE(page.hasUnsavedEdits());
      } else {
        ASSERT_EQ(page.getType(), browser::kPageText) << "kept";
        EXPECT_TRUE(page.hasUnsavedEdits());
        EXPECT_EQ(edit(page).text(), "a!");
        std::string url;
        page.getUrl(url);
        EXPECT_EQ(url, "edit:///a.txt");
        EXPECT_EQ(page.historyIndex(), -1);
        EXPECT_EQ(Wrapper_YUB_IContainer(page.history()).getSize(), 2);
      }
      closePage(page);
    }
  }
  // Nothing to ask without edits.
  chooser->boxes.clear();
  CyubPage& page = open("edit:///a.txt");
  YUB_X next("edit:///b.txt");
  EXPECT_TRUE(page.openCmd(next));
  EXPECT_TRUE(chooser->boxes.empty());
  closePage(page);
}

}  // namespace
}  // namespace pages_test
