// The text page: commands, titles, saving only what reads back unchanged, line ends, the
// edit window.
#include <QFontInfo>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "gui/qt_window.h"
#include "pages_fixture.h"

namespace pages_test {
namespace {

using browser::CyubPage;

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

TEST_F(TextPageTest, SavingWritesTheFilesOwnLineEndsAndOneZero) {
  const struct {
    const char* name;
    std::string before;
    std::string edited;  // as the edit window gives it
    std::string after;
  } cases[] = {
      {"crlf", "a\r\nb\r\n", "a\r\nb\r\nc", std::string("a\r\nb\r\nc\0", 8)},
      {"lf", "a\nb\n", "a\r\nb\r\nc", std::string("a\nb\nc\0", 6)},
      {"none", "ab", "ab\r\nc", std::string("ab\r\nc\0", 6)},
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
    // A file this page wrote (ending in its zero) opens and saves again.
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
  } cases[] = {
      {"utf8.txt", "UTF-8: \xe4\xb8\xad\xe6\x96\x87\xe3\x80\x82\r\n"},  // 中文。
      {"binary.bin", std::string("MZ\0\x01\x02rest", 8)},
      {"mixed.txt", "a\r\nb\nc\r\n"},
      {"lone-cr.txt", "a\rb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeWeb(c.name, c.bytes);
    CyubPage& page = open(std::string("edit:///") + c.name);
    EXPECT_FALSE(page.textPage()->saveable());
    EXPECT_FALSE(page.save());
    EXPECT_EQ(fileBytes(c.name), c.bytes);
    closePage(page);
  }
  // GBK text with a character whose second byte is "\" saves.
  writeWeb("gbk.txt", "\xd6\xd0\xce\xc4\x95\x5c\r\n");  // 中文 and 昞
  CyubPage& page = open("edit:///gbk.txt");
  EXPECT_TRUE(page.save());
  EXPECT_EQ(fileBytes("gbk.txt"), std::string("\xd6\xd0\xce\xc4\x95\x5c\r\n\0", 9));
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

TEST_F(TextPageTest, SavingMakesAMissingFolder) {
  writeWeb("deep/er/x.txt", "x");
  CyubPage& page = open("edit:///deep/er/x.txt");
  std::filesystem::remove_all(tree.path("wwwroot/deep"));
  edit(page).setText("y");
  ASSERT_TRUE(page.save());
  EXPECT_EQ(fileBytes("deep/er/x.txt"), std::string("y\0", 2));
}

}  // namespace
}  // namespace pages_test
