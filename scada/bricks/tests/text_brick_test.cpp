// The text brick: reading, the script methods, its design text, and what it draws, both as
// calls on a recording device context and as pixels of an offscreen picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "brick_host.h"
#include "gui/image_dc.h"
#include "gui/recording_dc.h"
#include "scada/bricks/text_brick.h"
#include "yubtest/review_picture.h"

namespace bricks_test {
namespace {

class TextBrick : public BrickHost {
protected:
  // A page whose root holds one text brick "t" 10,20 200 x 60 with the given lines.
  ScadaBrick_Text& textPage(const std::string& lines) {
    root.reset();
    page = std::make_unique<scada::testing::FakePageWindow>(false);
    ScadaBrick* b = loadPage("%\t$$I\r\n[type]\tbrick_combination\r\n%\t$$I.sons\r\n[]\tt\r\n"
                             "%\tt\r\n[type]\tbrick_text\r\n(x)\t10\r\n(y)\t20\r\n(width)\t200\r\n"
                             "(height)\t60\r\n" +
                             lines)
                        .findByName("t");
    EXPECT_EQ(b->getType(), kBrickText);
    return static_cast<ScadaBrick_Text&>(*b);
  }

  static uint8_t call(ScadaBrick& b, const char* name, std::initializer_list<YUB_X*> args = {}) {
    return objmodel::sendCall(b.properties.getObject(), name, nullptr, args);
  }
};

// The box of the pixels that differ from the background colour; empty when none does.
gui::Rect inkBox(const gui::Image& image, gui::Argb background) {
  gui::Rect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != background) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
      }
  return box.left == INT32_MAX ? gui::Rect{} : box;
}

// A picture of the brick on white, saved for a look.
gui::Image picture(ScadaBrick& b, const char* png) {
  gui::ImageDc dc(220, 90);
  dc.selectBrush(gui::Brush::solid(0xFFFFFF));
  dc.patBlt({0, 0, 220, 90}, gui::PatRop::PatCopy);
  b.paint(dc);
  dc.image().savePng(yubtest::reviewPath(png));
  return dc.image();
}

constexpr gui::Argb kWhite = 0xFFFFFFFF;

TEST_F(TextBrick, ReadsItsKeysAndWritesThemBack) {
  ScadaBrick_Text& t = textPage(
      "(text)\tA\\nB\r\n(align)\tright\r\n(alignY)\ttop\r\n(font.name)\tArial\r\n"
      "(font.size)\t16\r\n(shadow.x)\t2\r\n(shadow.color)\tGray\r\n");
  EXPECT_EQ(t.text, "A\nB");
  EXPECT_EQ((std::vector<int32_t>{t.alignX, t.alignY}), (std::vector<int32_t>{2, 1}));
  std::string own;
  ASSERT_TRUE(t.writeOwnDesignCode(own));
  EXPECT_EQ(own,
            "(text)\tA\\nB\r\n(color)\tBlack\r\n(shadow.x)\t2\r\n(shadow.color)\tGray\r\n"
            "(font.name)\tArial\r\n(font.size)\t16\r\n(font.weight)\t400\r\n(alignX)\t2\r\n"
            "(alignY)\t1\r\n\r\n");
  struct Row {
    const char* prop;
    const char* text;
  } rows[] = {{"TEXT", "A\\nB"}, {"alignX", "right"}, {"alignY", "top"},   {"color", "Black"},
              {"shadowX", "2"},  {"shadowColor", "Gray"}, {"fontName", "Arial"},
              {"fontSize", "16"}, {"italic", "0"},    {"menuText", "0"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.prop);
    std::string out;
    EXPECT_TRUE(t.getPropText(row.prop, out));
    EXPECT_EQ(out, row.text);
  }
  // A CR has no written form: it is dropped, never written raw.
  YUB_X withCr("x\r\ny");
  EXPECT_EQ(call(t, "setText", {&withCr}), 1);
  own.clear();
  t.writeOwnDesignCode(own);
  EXPECT_EQ(own.substr(0, own.find("\r\n")), "(text)\tx\\ny");
}

TEST_F(TextBrick, ColoursWordsAndDefaults) {
  struct Row {
    const char* what;
    const char* lines;
    uint8_t noColor;
    uint32_t color;
    int32_t alignX, alignY;
  } rows[] = {
      {"a word naming no colour is black", "(color)\tnotacolour\r\n", 0, 0, 0, 0},
      {"Transparent has no colour", "(color)\tTransparent\r\n", 1, 0, 0, 0},
      {"red", "(color)\tRed\r\n", 0, 0x0000FF, 0, 0},
      {"no color: black", "", 0, 0, 0, 0},
      {"numbers for alignments", "(alignX)\t2\r\n(alignY)\t7\r\n", 0, 0, 2, 7},
      {"align sets both", "(align)\tleft\r\n", 0, 0, 1, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ScadaBrick_Text& t = textPage(row.lines);
    EXPECT_EQ(t.noColor, row.noColor);
    EXPECT_EQ(t.color, row.color);
    EXPECT_EQ((std::vector<int32_t>{t.alignX, t.alignY}),
              (std::vector<int32_t>{row.alignX, row.alignY}));
    ASSERT_TRUE(t.font);
  }
  // The default font when the object has none.
  EXPECT_EQ(textPage("").font->desc()->height, 18);
}

TEST_F(TextBrick, ScriptMethodsChangeTextAndColour) {
  ScadaBrick_Text& t = textPage("(text)\tA\r\n(color)\tRed\r\n");
  // "setText" takes exactly one argument; the entry answers 1 either way.
  YUB_X n(int32_t{42}), other("x");
  EXPECT_EQ(call(t, "setText"), 1);
  EXPECT_EQ(call(t, "setText", {&n, &other}), 1);
  EXPECT_EQ(t.text, "A");
  EXPECT_EQ(call(t, "setText", {&n}), 1);
  EXPECT_EQ(t.text, "42");
  YUB_X stored = member(t.properties, "text");
  EXPECT_TRUE(stored.isString());
  EXPECT_EQ(text(stored), "42");
  // "updateText" takes the object's text unchanged; another kind of value changes nothing.
  setMember(t.properties, "text", YUB_X("C\\nD"));
  EXPECT_EQ(call(t, "updateText"), 1);
  EXPECT_EQ(t.text, "C\\nD");
  setMember(t.properties, "text", YUB_X(int32_t{5}));
  call(t, "updateText");
  EXPECT_EQ(t.text, "C\\nD");
  YUB_X key("text");
  objmodel::sendCall(t.properties.getObject(), "erase", nullptr, {&key});
  call(t, "updateText");
  EXPECT_EQ(t.text, "");
  // "updateColor" after "color" is gone: no colour.
  EXPECT_EQ(t.noColor, 0);
  YUB_X colorKey("color");
  objmodel::sendCall(t.properties.getObject(), "erase", nullptr, {&colorKey});
  EXPECT_EQ(call(t, "updateColor"), 1);
  EXPECT_EQ((std::vector<uint32_t>{t.noColor, t.color}), (std::vector<uint32_t>{1, 0}));
}

TEST_F(TextBrick, CopiesAnotherTextBrick) {
  ScadaBrick_Text& t = textPage("(text)\tcopy me\r\n(alignX)\t1\r\n(font.size)\t30\r\n(menuText)\t1\r\n");
  ScadaBrick_Text copy;
  ASSERT_TRUE(copy.copyFrom(page.get(), &t));
  EXPECT_EQ(copy.text, "copy me");
  EXPECT_EQ(copy.alignX, 1);
  EXPECT_EQ(copy.menuText, 1);
  ASSERT_TRUE(copy.font);
  EXPECT_EQ(copy.font->desc()->height, 30);
  EXPECT_NE(copy.font.get(), t.font.get());
  EXPECT_TRUE(copy.copyFrom(page.get(), &copy));
  EXPECT_TRUE(copy.font);
  ScadaBrick plain;
  EXPECT_FALSE(copy.copyFrom(page.get(), &plain));
  EXPECT_FALSE(copy.font);
}

TEST_F(TextBrick, LinesAreSplitAtLineFeedsAndStacked) {
  ScadaBrick_Text& t = textPage("(text)\tA\\n\\nB\\nC\r\n(alignY)\tbottom\r\n(font.size)\t16\r\n");
  gui::RecordingDc dc;
  t.drawContent(dc);
  std::vector<std::string> outs;
  for (const std::string& c : dc.calls()) outs.push_back(c.substr(0, c.find(" text=")));
  ASSERT_EQ(outs.size(), 3u) << "the empty line is dropped";
  // Three lines of the same height h end at the content bottom 80.
  dc.selectFont(*t.font->desc());
  const int h = dc.textExtent("A").cy;
  ASSERT_GT(h, 0);
  EXPECT_EQ(outs[2].substr(0, outs[2].find(' ', 8)),
            "textOut " + std::to_string(110 - dc.textExtent("C").cx / 2) + "," +
                std::to_string(80 - h));
  // Only line feeds: nothing.
  t.text = "\n\n";
  dc.clear();
  t.drawContent(dc);
  EXPECT_TRUE(dc.calls().empty());
  EXPECT_EQ(dc.bkMode(), gui::OPAQUE);
}

TEST_F(TextBrick, AlignmentPlacesTheInk) {
  struct Row {
    const char* what;
    const char* lines;
    bool left, right, top, bottom;  // which content edges the ink keeps close to
  } rows[] = {
      {"left top", "(alignX)\tleft\r\n(alignY)\ttop\r\n", true, false, true, false},
      {"right bottom", "(alignX)\tright\r\n(alignY)\tbottom\r\n", false, true, false, true},
      {"centre", "", false, false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ScadaBrick_Text& t = textPage(std::string("(text)\tMiddle\r\n(font.size)\t20\r\n") + row.lines);
    const gui::Rect ink = inkBox(picture(t, "text_brick_align.png"), kWhite);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_EQ(ink.left - 10 < 6, row.left) << ink.left;
    EXPECT_EQ(210 - ink.right < 6, row.right) << ink.right;
    EXPECT_EQ(ink.top - 20 < 8, row.top) << ink.top;
    EXPECT_EQ(80 - ink.bottom < 8, row.bottom) << ink.bottom;
    if (!row.left && !row.right) {
      EXPECT_LE(std::abs((ink.left - 10) - (210 - ink.right)), 3);
    }
  }
}

TEST_F(TextBrick, MenuTextUnderlinesItsAccessKey) {
  ScadaBrick_Text& t = textPage("(text)\t&File\r\n(menuText)\t1\r\n(alignX)\tleft\r\n"
                                "(alignY)\ttop\r\n(font.size)\t20\r\n");
  const gui::Image menu = picture(t, "text_brick_menu.png");
  t.menuText = 0;
  t.text = "File";
  const gui::Image plain = picture(t, "text_brick_plain.png");
  const gui::Rect withKey = inkBox(menu, kWhite), without = inkBox(plain, kWhite);
  // The ampersand is not drawn: the same width; the underline reaches lower.
  EXPECT_LE(std::abs(withKey.right - without.right), 1);
  EXPECT_GT(withKey.bottom, without.bottom);
}

TEST_F(TextBrick, TransparentTextShowsOnlyItsShadow) {
  ScadaBrick_Text& t = textPage("(text)\tShade\r\n(color)\tTransparent\r\n(shadow.x)\t3\r\n"
                                "(shadow.y)\t3\r\n(shadow.color)\tRed\r\n(font.size)\t24\r\n");
  const gui::Image image = picture(t, "text_brick_shadow.png");
  int red = 0, dark = 0;
  for (gui::Argb p : image.toArgb()) {
    if (p == 0xFFFF0000) ++red;
    if ((p & 0xFFFFFF) == 0) ++dark;
  }
  EXPECT_GT(red, 20);
  EXPECT_EQ(dark, 0);
  // Without a shadow nothing at all.
  t.shadow = {};
  EXPECT_TRUE(inkBox(picture(t, "text_brick_none.png"), kWhite).isEmpty());
}

// A look at every kind in one picture: text in Latin and CJK, lines with arrows, arc, Bezier,
// rectangle and table.
// The text of a logged textOut call.
std::string loggedText(const std::string& call) {
  const size_t from = call.find('"') + 1;
  return call.substr(from, call.rfind('"') - from);
}

// Texts of megabytes lay out only what the clip can show: one line far wider than its box
// is measured and drawn as the part its alignment shows (its start, middle or end, cut
// between GBK characters), and of a million lines only those in the clip are drawn.
TEST_F(TextBrick, HugeTextsLayOutOnlyWhatTheClipShows) {
  const std::string half(1 << 20, 'a');
  const std::string wide = "<" + half + "MID" + std::string(1 << 20, 'b') + ">";
  std::string cjk = "A";
  for (int i = 0; i < (1 << 20); ++i) cjk += "\xD6\xD0";  // 中
  std::string many;
  constexpr int kLines = 1000000;
  for (int i = 0; i < kLines; ++i) many += "line " + std::to_string(i) + "\n";
  struct Case {
    const char* what;
    const std::string& text;
    const char* keys;
    const char* first;  // what the first drawn text starts with
    const char* last;   // what the last drawn text ends with
  } cases[] = {
      {"one line, left", wide, "(alignX)\tleft\r\n", "<aaa", "aaa"},
      {"one line, centred", wide, "", "aaa", "bbb"},
      {"one line, right", wide, "(alignX)\tright\r\n", "bbb", "bbb>"},
      {"one line of CJK, right", cjk, "(alignX)\tright\r\n", "\xD6\xD0", "\xD6\xD0"},
      {"lines, top", many, "(alignY)\ttop\r\n", "line 0", ""},
      {"lines, bottom", many, "(alignY)\tbottom\r\n", "line 9999", "line 999999"},
      {"lines, centred", many, "", "line 49999", ""},
      {"lines of a font sized to them", many, "(alignY)\ttop\r\n(font.size)\t0\r\n", "line 0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string keys = c.keys;
    if (keys.find("font.size") == std::string::npos) keys += "(font.size)\t16\r\n";
    ScadaBrick_Text& t = textPage(keys);
    t.text = c.text;
    gui::RecordingDc dc;
    const gui::Region clip = gui::Region::rect({0, 0, 400, 300});
    dc.selectClip(&clip);
    t.drawContent(dc);
    ASSERT_FALSE(dc.calls().empty());
    EXPECT_LE(dc.calls().size(), 300u);  // lines of at least one pixel in a clip 300 high
    size_t bytes = 0;
    for (const std::string& call : dc.calls()) bytes += loggedText(call).size();
    EXPECT_LE(bytes, 64u << 10);
    const std::string first = loggedText(dc.calls().front());
    const std::string last = loggedText(dc.calls().back());
    EXPECT_EQ(first.rfind(c.first, 0), 0u) << first.substr(0, 40);
    EXPECT_TRUE(last.size() >= std::strlen(c.last) &&
                last.compare(last.size() - std::strlen(c.last), std::string::npos, c.last) == 0)
        << last.substr(last.size() > 40 ? last.size() - 40 : 0);
    if (&c.text == &wide && t.alignX == ScadaBrick_Text::kCenterX) {
      EXPECT_NE(first.find("MID"), std::string::npos);
    }
    if (&c.text == &cjk) {
      EXPECT_EQ(first.size() % 2, 0u);
      EXPECT_EQ(first.find_first_not_of("\xD6\xD0"), std::string::npos);
    }
  }
}

// Fifty megabytes of text, on one line and on many, painted into a real picture: the paint
// ends and shows the text (YUB_BRICK_GRAB names a PNG file to keep the picture).
TEST_F(TextBrick, FiftyMegabytesPaintTheirVisibleLines) {
  std::string line;
  for (int i = 0; line.size() < (50u << 20); ++i) line += "word" + std::to_string(i % 10) + " ";
  std::string lines = line;
  for (size_t i = 40; i < lines.size(); i += 41) lines[i] = '\n';
  for (const std::string* text : {&line, &lines}) {
    for (const char* keys : {"(alignX)\tleft\r\n(alignY)\ttop\r\n", "(font.size)\t0\r\n"}) {
      SCOPED_TRACE(std::string(keys) + (text == &line ? " one line" : " many lines"));
      ScadaBrick_Text& t = textPage(keys);
      t.text = *text;
      gui::ImageDc dc(220, 90);
      dc.selectBrush(gui::Brush::solid(0xFFFFFF));
      dc.patBlt({0, 0, 220, 90}, gui::PatRop::PatCopy);
      t.paint(dc);
      if (const char* grab = std::getenv("YUB_BRICK_GRAB")) {
    EXPECT_TRUE(dc.image().savePng(grab));
  }
      if (std::strcmp(keys, "(font.size)\t0\r\n") != 0) {
        EXPECT_FALSE(inkBox(dc.image(), kWhite).isEmpty());
      }
    }
  }
}

TEST_F(TextBrick, EveryKindInOnePicture) {
  root.reset();
  page = std::make_unique<scada::testing::FakePageWindow>(false);
  loadPage(
      "%\t$$I\r\n[type]\tbrick_combination\r\n%\t$$I.sons\r\n[]\tt\r\n[]\tc\r\n[]\tl\r\n"
      "[]\ta\r\n[]\tz\r\n[]\tr\r\n[]\tg\r\n"
      "%\tt\r\n[type]\tbrick_text\r\n(x)\t10\r\n(y)\t10\r\n(width)\t180\r\n(height)\t30\r\n"
      "(text)\tPump 1 running\r\n(font.size)\t18\r\n(shadow.x)\t1\r\n(shadow.y)\t1\r\n"
      "(shadow.color)\tSilver\r\n"
      "%\tc\r\n[type]\tbrick_text\r\n(x)\t200\r\n(y)\t10\r\n(width)\t180\r\n(height)\t30\r\n"
      "(text)\t\xD6\xD0\xCE\xC4\xB1\xEA\xC7\xA9\r\n(font.size)\t20\r\n(color)\tBlue\r\n"
      "%\tl\r\n[type]\tbrick_line\r\n(x)\t20\r\n(y)\t60\r\n(x2)\t180\r\n(y2)\t90\r\n"
      "(pen.width)\t2\r\n(pen.color)\tNavy\r\n(endArrow.type)\tfilledTriangle\r\n"
      "(endArrow.length)\t14\r\n(endArrow.width)\t10\r\n(startArrow.type)\tlines\r\n"
      "%\ta\r\n[type]\tbrick_arc\r\n(x)\t200\r\n(y)\t110\r\n(width)\t160\r\n(color)\tRed\r\n"
      "(endArrow.type)\tfilledTriangle\r\n"
      "%\tz\r\n[type]\tbrick_bezier\r\n(x)\t20\r\n(y)\t110\r\n(width)\t160\r\n(height)\t60\r\n"
      "(color)\tGreen\r\n(pen.width)\t2\r\n"
      "%\tr\r\n[type]\tbrick_rect\r\n(x)\t20\r\n(y)\t190\r\n(width)\t120\r\n(height)\t80\r\n"
      "(color)\tPurple\r\n"
      "%\tg\r\n[type]\tbrick_table\r\n(x)\t200\r\n(y)\t190\r\n(width)\t180\r\n(height)\t90\r\n"
      "(rowSize)\t3\r\n(rowHeight)\t30\r\n(colSize)\t2\r\n(colWidth)\t90\r\n(color)\tBlack\r\n");
  root->findByName("z")->setSelected(1);
  gui::ImageDc dc(400, 300);
  dc.selectBrush(gui::Brush::solid(0xFFFFFF));
  dc.patBlt({0, 0, 400, 300}, gui::PatRop::PatCopy);
  root->paint(dc);
  dc.image().savePng(yubtest::reviewPath("drawn_bricks.png"));
  // The CJK label left ink in its box.
  gui::Rect cjk{};
  for (int y = 10; y < 40; ++y)
    for (int x = 200; x < 380; ++x)
      if (dc.image().pixel(x, y) != kWhite) cjk = {x, y, x + 1, y + 1};
  EXPECT_FALSE(cjk.isEmpty());
}

}  // namespace
}  // namespace bricks_test
