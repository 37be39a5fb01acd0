// A code page's text fed into an edit part by part: cut where a part may end, converted, each
// line end the edit's, what the conversion found told to its owner.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextDocument>
#include <memory>
#include <string>

#include "gui/coded_text.h"
#include "gui/rows_edit.h"
#include "gui/text_feed.h"
#include "gui/text_rows.h"

namespace {

constexpr int kEndProperty = QTextFormat::UserProperty + 1;

// A part of a text's bytes goes into the edit up to a near line end, or else is cut between
// two characters of the text's encoding, never in a CR LF: a text without line ends goes in
// in parts of about the size asked.
TEST(CodedText, APartEndsAtANearLineEndOrBetweenCharacters) {
  const struct {
    const char* what;
    std::string bytes;
    std::size_t from, count;
    bool utf8;
    std::size_t end;
  } cases[] = {
      {"a line end within reach", "abcdefg\nijklmnop", 0, 4, false, 8},
      {"a line end just at the size", "abc\ndefgh", 0, 4, false, 4},
      {"no line end: the size", "abcdefghijklmnop", 0, 4, false, 4},
      {"a line end beyond reach", "abcdefghijklmnop\n", 2, 4, false, 6},
      {"the rest is smaller", "abcdef", 2, 8, false, 6},
      {"not inside a UTF-8 character", "ab\xe4\xb8\xad\xe6\x96\x87xxxxxxxxxxxx", 0, 4, true, 2},
      {"after a whole UTF-8 character", "ab\xe4\xb8\xad\xe6\x96\x87xxxxxxxxxxxx", 0, 5, true, 5},
      {"not inside a GBK pair", "a\xd6\xd0\xce\xc4xxxxxxxxxxxxxx", 0, 2, false, 3},
      {"GBK pairs counted from the part's start", "\xd6\xd0\xd6\xd0\xd6\xd0xxxxxxxxxx", 2, 1, false, 4},
      {"a GBK trail byte like ASCII", "\x81\x40\x81\x40\x81\x40xxxxxxxxxx", 0, 3, false, 4},
      {"not between CR and LF", "abc\r\ndefghijklmnopqrstuvw", 0, 4, false, 5},
      {"a lone CR ends as any byte", "abc\rdefghijklmnopqrstuvw", 0, 4, false, 4},
      {"never empty", "\xe4\xb8\xadxxxxxxxxxxxxxxxxx", 0, 1, true, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(gui::partEnd(c.bytes, c.from, c.count, c.utf8), c.end);
  }
}

// The bytes in parts of any size give the text as one conversion would, each line end the
// edit's; what was found: the ends of each kind, bytes that are no text or would not read
// back, characters the edit breaks a line at.
TEST(CodedText, PartsOfAnySizeGiveTheTextAndTellWhatTheyFound) {
  using End = gui::CodedText::End;
  const struct {
    const char* what;
    std::string bytes;
    platform::CodePage coding;
    std::u16string text;
    std::size_t lf, crlf, cr;
    bool lossy, breaks;
  } cases[] = {
      {"GBK with every line end", "a\xd6\xd0\r\nb\nc\rd", platform::CodePage::Gbk,
       u"a\u4e2d\nb\nc\nd", 1, 1, 1, false, false},
      {"UTF-8", "\xe4\xb8\xad\xe6\x96\x87\r\nx", platform::CodePage::Utf8, u"\u4e2d\u6587\nx", 0, 1, 0,
       false, false},
      {"bytes that are no UTF-8", "a\xff\nb", platform::CodePage::Utf8, u"a\ufffd\nb", 1, 0, 0, true, false},
      {"a paragraph separator", "a\xe2\x80\xa9" "b", platform::CodePage::Utf8, u"a\u2029b", 0, 0, 0, false, true},
  };
  for (const auto& c : cases) {
    for (const std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{64}}) {
      SCOPED_TRACE(std::string(c.what) + ", parts of " + std::to_string(size));
      gui::CodedText coded(c.bytes, c.coding);
      gui::FeedPart part;
      while (!coded.atEnd()) coded.next(size, part);
      EXPECT_EQ(part.text, c.text);
      EXPECT_EQ(coded.ends(End::Lf), c.lf);
      EXPECT_EQ(coded.ends(End::CrLf), c.crlf);
      EXPECT_EQ(coded.ends(End::Cr), c.cr);
      EXPECT_EQ(coded.lossy(), c.lossy);
      EXPECT_EQ(coded.breaksLines(), c.breaks);
      EXPECT_EQ(coded.percent(), 100);
    }
  }
}

// Fed into an edit: a long line of many megabytes shows its start at once as rows, the bytes
// after a byte-order mark; each line that ends otherwise than the common end carries its end
// in its last row's format, the others none.
TEST(CodedText, AFeedOfBytesShowsItsStartAtOnceAndMarksEachLinesOwnEnd) {
  std::string line;
  while (line.size() < 3 * 1024 * 1024) line += "0123456789\xd6\xd0";
  const std::string bytes = "\xef\xbb\xbf" "ab\r\ncd\n" + line + "\nx\r\n";
  gui::RowsTextEdit edit;
  auto coded = std::make_unique<gui::CodedText>(bytes, platform::CodePage::Gbk, 3);
  coded->markLineEnds(gui::CodedText::End::Lf, kEndProperty);
  gui::CodedText* source = coded.get();
  bool whole = false;
  gui::TextFeed feed(edit, std::move(coded), [&](bool all) { whole = all; });
  ASSERT_TRUE(feed.feeding());
  EXPECT_LT(feed.percent(), 50);
  EXPECT_TRUE(edit.rowMargin());
  EXPECT_EQ(edit.document()->firstBlock().text(), "ab");
  QElapsedTimer clock;
  clock.start();
  while (feed.feeding() && clock.elapsed() < 120000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  ASSERT_TRUE(whole);
  EXPECT_EQ(gui::unfoldedText(*edit.document()),
            "ab\ncd\n" + QString::fromStdU16String(platform::toUtf16Lossy(line, platform::CodePage::Gbk)) + "\nx\n");
  EXPECT_EQ(source->ends(gui::CodedText::End::CrLf), 2u);
  // Each paragraph that ends a line: its own end where it differs from LF.
  std::vector<int> ends;
  for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next())
    if (!gui::joinsNext(block)) ends.push_back(block.blockFormat().intProperty(kEndProperty));
  const std::vector<int> expected = {static_cast<int>(gui::CodedText::End::CrLf), 0, 0,
                                     static_cast<int>(gui::CodedText::End::CrLf), 0};
  EXPECT_EQ(ends, expected);
}

}  // namespace
