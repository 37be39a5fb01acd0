// Long texts: laid out in pieces that measure as Qt measures the text whole, and measured or
// drawn by the graphics object as long work that a stop ends between two pieces.
#include <QFont>
#include <QFontMetricsF>
#include <memory>
#include <thread>

#include "gdip_test_support.h"
#include "gui/qt_interop.h"
#include "platform/script_watch.h"
#include "platform/thread_stop.h"
#include "text_pieces.h"
#include "yubtest/slow_question.h"

namespace {

using graphics::text::kTextPieceBytes;
using graphics::text::Piece;
using graphics::text::PieceLayout;
using graphics::text::TextPieces;

constexpr int kFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip;

// Lines of varied lengths (empty ones, GBK letters, "\r\n" ends) until the text is at least
// `bytes` long.
std::string linesOf(std::size_t bytes) {
  std::string text;
  for (int i = 0; text.size() < bytes; ++i) {
    switch (i % 5) {
      case 0: text += "Hello, world " + std::to_string(i); break;
      case 1: break;  // an empty line
      case 2: text += "\xD6\xD0\xCE\xC4 text " + std::string(i % 97, 'W'); break;
      case 3: text += "tab\tand \xC4\xE3\xBA\xC3\r"; break;
      default: text += std::string(i % 300, 'i'); break;
    }
    text += '\n';
  }
  return text;
}

QSizeF wholeSize(const QFont& font, const std::string& text) {
  return QFontMetricsF(font)
      .boundingRect(QRectF(0, 0, 0, 0), kFlags, gui::qtText(text))
      .size();
}

QSizeF piecewiseSize(const QFont& font, const std::string& text, std::string& joined) {
  const QFontMetricsF metrics(font);
  TextPieces pieces(text);
  PieceLayout layout(metrics.leading());
  Piece piece;
  joined.clear();
  bool lineEnded = false;
  while (pieces.next(piece)) {
    EXPECT_LE(piece.bytes.size(), kTextPieceBytes);
    if (lineEnded) joined += '\n';
    joined += piece.bytes;
    lineEnded = piece.endsLine;
    layout.origin(piece);
    layout.add(piece, metrics.boundingRect(QRectF(0, 0, 0, 0), kFlags, gui::qtText(piece.bytes))
                          .size());
  }
  return layout.size();
}

// Texts of lines no longer than a piece measure in pieces exactly as whole; a line longer
// than a piece is cut between two GBK letters and measures within a pixel per cut; the
// pieces put back together are the text.
TEST(TextPieces, PiecesMeasureAsTheWholeText) {
  QFont font("Arial");
  font.setPixelSize(17);
  QFont leaded("Arial");
  leaded.setPixelSize(23);
  const std::string lines = linesOf(2 * kTextPieceBytes + 1234);
  std::string wide;  // one line of two-byte letters, cut across the piece bound
  while (wide.size() < 2 * kTextPieceBytes + 3) wide += "a\xD6\xD0";
  const struct {
    const char* what;
    const QFont& font;
    std::string text;
    double widthWithin;
  } cases[] = {
      {"short", font, "Hello\nworld", 0},
      {"one piece", font, linesOf(kTextPieceBytes - 100), 0},
      {"lines", font, lines, 0},
      {"lines, other size", leaded, lines, 0},
      {"ends with a line end", font, lines + "\n", 0},
      {"a long line among lines", font, "first\n" + wide + "\nlast", 3.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string joined;
    const QSizeF pieces = piecewiseSize(c.font, c.text, joined);
    const QSizeF whole = wholeSize(c.font, c.text);
    EXPECT_EQ(joined, c.text);
    EXPECT_NEAR(pieces.width(), whole.width(), c.widthWithin);
    EXPECT_DOUBLE_EQ(pieces.height(), whole.height());
  }
}

class LongTextTest : public gfx_test::GdipTest {
protected:
  void SetUp() override {
    GdipTest::SetUp();
    make(font, "GDI::newFont", {YUB_X("Arial"), YUB_X(12)});
    solidBrush(black, 0xFF000000u);
    graphics = memGraphics(heldGraphics, 40, 40);
  }

  // Stopped at the third question, after two pieces of the work (yubtest/slow_question.h).
  static int stoppedAtTheThirdQuestion(const std::function<void()>& call) {
    return yubtest::stoppedAtTheThirdQuestion(call);
  }

  double member(const YUB_X& object, const char* name) {
    Wrapper_YUB_IContainer sizes(object);
    YUB_X key(name), value;
    sizes.get(&key, &value);
    return gfx_test::realOf(value);
  }

  YUB_X heldGraphics, font, black;
  YUB_IEntry* graphics = nullptr;
};

// Measuring a text of many pieces asks the slow-script question between pieces; Stop ends
// it with the result 0 and the sizes 0.0. Unstopped, it gives the size of the text's lines
// placed one under the other, as a text of one piece is measured.
TEST_F(LongTextTest, MeasuringALongTextStopsBetweenPieces) {
  const std::string line = "Hello, world";
  std::string text;
  while (text.size() < 4 * kTextPieceBytes) text += line + "\n";
  text.pop_back();
  const int32_t lineCount = static_cast<int32_t>(text.size() / (line.size() + 1) + 1);

  YUB_X result, lineValue(line), twoValue(line + "\n" + line), textValue(text), box, boxTwo;
  ASSERT_EQ(call(graphics, "measureString", &result, {&lineValue, &font, &box}), 1);
  ASSERT_EQ(call(graphics, "measureString", &result, {&twoValue, &font, &boxTwo}), 1);
  const double lineHeight = member(box, "cy"), step = member(boxTwo, "cy") - lineHeight;

  YUB_X sizes(0);
  EXPECT_EQ(stoppedAtTheThirdQuestion([&] {
              EXPECT_EQ(call(graphics, "measureString", &result, {&textValue, &font, &sizes}), 1);
            }),
            3);
  EXPECT_EQ(gfx_test::intOf(result), 0);
  EXPECT_EQ(member(sizes, "cx"), 0.0);
  EXPECT_EQ(member(sizes, "cy"), 0.0);

  ASSERT_EQ(call(graphics, "measureString", &result, {&textValue, &font, &sizes}), 1);
  EXPECT_EQ(gfx_test::intOf(result), 1);
  EXPECT_DOUBLE_EQ(member(sizes, "cx"), member(box, "cx"));
  EXPECT_DOUBLE_EQ(member(sizes, "cy"), (lineCount - 1) * step + lineHeight);
}

// Drawing a long text checks for a stop between pieces: a stop already requested draws
// nothing and answers 0, the question answered Stop ends it mid-way with 0; unstopped it
// draws and answers 1.
TEST_F(LongTextTest, DrawingALongTextStopsBetweenPieces) {
  std::string text;
  while (text.size() < 4 * kTextPieceBytes) text += "WWWW ";  // one long line
  YUB_X textValue(text), x(0), y(0);
  auto draw = [&] { return call(graphics, "drawString", nullptr, {&textValue, &font, &x, &y, &black}); };
  {
    auto stop = std::make_shared<platform::ThreadStop>();
    platform::ThreadStopScope scope(stop);
    stop->request();
    EXPECT_EQ(draw(), 0);
  }
  EXPECT_EQ(inkCount(graphics), 0);
  EXPECT_EQ(stoppedAtTheThirdQuestion([&] { EXPECT_EQ(draw(), 0); }), 3);
  EXPECT_GT(inkCount(graphics), 0);  // the first two pieces
  EXPECT_EQ(draw(), 1);
}

}  // namespace
