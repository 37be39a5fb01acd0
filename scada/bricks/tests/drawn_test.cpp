// The stroke and box kinds (Line, Arc, Bezier, Rect, Table): their design lines, what they
// ask of a device context, hit tests, drags and switch-mode texts, built in a real page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "brick_host.h"
#include "gui/image_dc.h"
#include "gui/recording_dc.h"
#include "scada/bricks/drawn.h"
#include "yubtest/values.h"

namespace bricks_test {
namespace {

class DrawnBricks : public BrickHost {
protected:
  // A new page window and context, so no member of an earlier page stays behind.
  ScadaBrick_Combination& freshPage(const std::string& text) {
    root.reset();
    page = std::make_unique<scada::testing::FakePageWindow>(false);
    return loadPage(text);
  }
};

// A page whose root holds one brick "b" with the given LDL lines.
std::string pageOf(const std::string& type, const std::string& lines) {
  return "%\t$$I\r\n[type]\tbrick_combination\r\n%\t$$I.sons\r\n[]\tb\r\n%\tb\r\n[type]\t" +
         type + "\r\n" + lines;
}

// The calls of the log whose text starts with one of the prefixes.
std::vector<std::string> callsStarting(const gui::RecordingDc& dc,
                                       std::initializer_list<const char*> prefixes) {
  std::vector<std::string> out;
  for (const std::string& call : dc.calls())
    for (const char* p : prefixes)
      if (call.rfind(p, 0) == 0) out.push_back(call);
  return out;
}

using yubtest::intOf;

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(DrawnBricks, LineDesignLinesAndDrawing) {
  ScadaBrick& b = *loadPage(pageOf("brick_line",
                                   "(x)\t10\r\n(y)\t20\r\n(width)\t100\r\n(pen.style)\tDASH\r\n"
                                   "(pen.width)\t2\r\n(pen.color)\tBlue\r\n"
                                   "(endArrow.type)\tfilledTriangle\r\n(endArrow.length)\t12\r\n"
                                   "(endArrow.width)\t9\r\n"))
                       .findByName("b");
  ASSERT_EQ(b.getType(), kBrickLine);
  auto& line = static_cast<ScadaBrick_Line&>(b);
  EXPECT_EQ((std::vector<int32_t>{line.x, line.y, line.x2(), line.y2()}),
            (std::vector<int32_t>{10, 20, 110, 20}));
  std::string own;
  ASSERT_TRUE(line.writeOwnDesignCode(own));
  EXPECT_EQ(own,
            "(pen.style)\tdash\r\n(pen.width)\t2\r\n(pen.color)\tBlue\r\n(lineType)\tfree\r\n"
            "(x2)\t27.5000%\r\n(y2)\t6.6667%\r\n(endArrow.type)\tfilledTriangle\r\n"
            "(endArrow.length)\t12\r\n(endArrow.width)\t9\r\n");
  EXPECT_EQ(line.penAlpha, 255);

  gui::RecordingDc dc;
  line.drawContent(dc);
  const std::vector<std::string> calls = dc.calls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0].substr(0, calls[0].find(" pen")), "line 10,20 110,20");
  EXPECT_TRUE(contains(calls[0], "pen=1/2/0xFF0000")) << calls[0];
  EXPECT_TRUE(contains(calls[1], "polygon")) << calls[1];
  EXPECT_EQ(dc.bkMode(), gui::OPAQUE);
  EXPECT_EQ(dc.pen(), gui::Pen{});
}

TEST_F(DrawnBricks, LineLayoutTypesAndDefaults) {
  struct Row {
    const char* what;
    const char* lines;
    int32_t x2, y2, type;
    uint32_t color;
  } rows[] = {
      {"unknown word", "(lineType)\tdiagonal\r\n(width)\t100\r\n", 110, 20, 0, 0},
      {"number out of range", "(lineType)\t7\r\n(width)\t100\r\n", 110, 20, 0, 0},
      {"no pen: black", "(x2)\t50\r\n(y2)\t60\r\n", 50, 60, 0, 0},
      {"vert forces x2", "(lineType)\tVERT\r\n(width)\t100\r\n(height)\t40\r\n", 10, 60, 2, 0},
      {"horz by number", "(lineType)\t1\r\n(x2)\t30\r\n(y2)\t90\r\n", 30, 20, 1, 0},
      {"color after pen wins", "(pen.color)\tBlue\r\n(color)\tRed\r\n", 10, 20, 0, 0x0000FF},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    auto& line = static_cast<ScadaBrick_Line&>(
        *freshPage(pageOf("brick_line", std::string("(x)\t10\r\n(y)\t20\r\n") + row.lines))
             .findByName("b"));
    EXPECT_EQ((std::vector<int32_t>{line.x2(), line.y2(), line.lineType}),
              (std::vector<int32_t>{row.x2, row.y2, row.type}));
    EXPECT_EQ(line.pen.color, row.color);
    EXPECT_EQ((std::vector<int32_t>{line.pen.style, line.pen.width}), (std::vector<int32_t>{0, 1}));
  }
}

TEST_F(DrawnBricks, LineHitsAlongItsStrokeOnlyWhileVisible) {
  ScadaBrick& b = *loadPage(pageOf("brick_line", "(x)\t10\r\n(y)\t20\r\n(x2)\t110\r\n(y2)\t20\r\n"))
                       .findByName("b");
  struct Row {
    int32_t px, py;
    bool hit;
    int16_t sub;
    int32_t handle;
  } rows[] = {
      {60, 22, true, 1, 0},    // 2 px beside the stroke
      {60, 26, false, 0, 0},   // 6 px beside, away from the ends
      {14, 25, true, 0, 0},    // 5 px beside, near the start
      {14, 26, false, 0, 0},   // 6 px: the handle's bottom edge is not in it
      {110, 14, true, 0, 1},   // 6 px above the end
      {60, 10, false, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.px << "," << row.py);
    scadaHitInfo out;
    EXPECT_EQ(b.hitHandle(row.px, row.py, out), row.hit);
    EXPECT_EQ(b.ptInBrick(row.px, row.py), row.hit);
    if (row.hit) {
      EXPECT_EQ((std::vector<int32_t>{out.sub, out.handleIndex}),
                (std::vector<int32_t>{row.sub, row.handle}));
    }
  }
  b.visible = 0;
  EXPECT_FALSE(b.ptInBrick(60, 21));
  EXPECT_FALSE(b.hitTest(1, 60, 21));
  b.visible = 1;
  b.parent->visible = 0;
  EXPECT_FALSE(b.hitTest(1, 60, 21));
  b.parent->visible = 1;
  // Beyond the bounds of the segment test only the handles hit.
  auto& line = static_cast<ScadaBrick_Line&>(b);
  line.x2() = 20000;
  EXPECT_FALSE(b.ptInBrick(60, 20));
  EXPECT_TRUE(b.ptInBrick(10, 20));
}

TEST_F(DrawnBricks, LineDragsMoveEndsAndBodyWithoutWritingBack) {
  auto& line = static_cast<ScadaBrick_Line&>(
      *loadPage(pageOf("brick_line", "(x)\t10\r\n(y)\t20\r\n(x2)\t110\r\n(y2)\t20\r\n"
                                     "(lineType)\thorz\r\n"))
           .findByName("b"));
  line.beginDrag(110, 20);  // the end handle
  line.dragTo(120, 50);
  EXPECT_EQ((std::vector<int32_t>{line.x, line.y, line.x2(), line.y2()}),
            (std::vector<int32_t>{10, 50, 120, 50}));
  line.beginDrag(60, 50);  // the body
  line.lockX = 1;
  line.endDrag(70, 45);
  EXPECT_EQ((std::vector<int32_t>{line.x, line.y, line.x2(), line.y2()}),
            (std::vector<int32_t>{10, 45, 120, 45}));
  EXPECT_EQ((std::vector<int32_t>{line.changedX, line.changedY}), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(intOf(member(line.properties, "y")), 20);
  EXPECT_EQ(intOf(member(line.properties, "x2")), 110);
  line.layout();
  EXPECT_EQ(line.y, 20);
}

TEST_F(DrawnBricks, CoordinateTextsInPixelsOrPercent) {
  ScadaBrick& b = *loadPage(pageOf("brick_line", "(x)\t10%\r\n(y)\t20\r\n(x2)\t100\r\n(y2)\t30\r\n"))
                       .findByName("b");
  struct Row {
    const char* prop;
    const char* text;
  } rows[] = {
      {"X2", "25.0000%"}, {"y2", "30"}, {"lineType", "free"}, {"penStyle", "solid"},
      {"penWidth", "1"},  {"endArrowType", "none"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.prop);
    std::string out;
    EXPECT_TRUE(b.getPropText(row.prop, out));
    EXPECT_EQ(out, row.text);
  }
  struct Call {
    const char* name;
    const char* arg;  // null: no argument
    const char* result;
  } calls[] = {
      {"getDC_X2_SwitchMode", "25%", "100"},
      {"getDC_X2_SwitchMode", nullptr, "25.0000%"},
      {"getDC_Y2_SwitchMode", "30", "10.0000%"},
  };
  for (const Call& call : calls) {
    SCOPED_TRACE(call.name);
    YUB_X out, arg(call.arg ? call.arg : "");
    const uint8_t answer = call.arg
                               ? objmodel::sendCall(b.properties.getObject(), call.name, &out, {&arg})
                               : objmodel::sendCall(b.properties.getObject(), call.name, &out);
    ASSERT_EQ(answer, 1);
    EXPECT_EQ(text(out), call.result);
  }
  // The line has no third point.
  YUB_X out;
  EXPECT_EQ(objmodel::sendCall(b.properties.getObject(), "getDC_X3_SwitchMode", &out), 0);
}

TEST_F(DrawnBricks, ArcFromAFlatBoxGetsItsBulge) {
  auto& arc = static_cast<ScadaBrick_Arc&>(
      *loadPage(pageOf("brick_arc", "(x)\t0\r\n(y)\t50\r\n(width)\t100\r\n(height)\t0\r\n"))
           .findByName("b"));
  EXPECT_EQ((std::vector<int32_t>{arc.x2(), arc.y2(), arc.x3(), arc.y3()}),
            (std::vector<int32_t>{50, 25, 100, 50}));
  std::string own;
  arc.writeOwnDesignCode(own);
  EXPECT_EQ(own,
            "(pen.style)\tsolid\r\n(pen.width)\t1\r\n(pen.color)\tBlack\r\n(x2)\t12.5000%\r\n"
            "(x3)\t25.0000%\r\n(y2)\t8.3333%\r\n(y3)\t16.6667%\r\n");

  gui::RecordingDc dc;
  arc.drawContent(dc);
  ASSERT_FALSE(dc.calls().empty());
  // Centre (50, 87.5) rounded to 88, radius 62.5 to 63; from the end round to the start.
  EXPECT_EQ(dc.calls()[0].substr(0, dc.calls()[0].find(" pen")), "arc -13,25,113,151 100,50 0,50")
      << dc.calls()[0];
  EXPECT_EQ(dc.brush(), gui::Brush{});

  // A drag of the middle point sideways along a slanted chord leaves it on the bisector.
  arc.x = 0, arc.y = 0, arc.x3() = 100, arc.y3() = 100, arc.x2() = 30, arc.y2() = 70;
  arc.fitMiddlePoint();
  const int32_t before = arc.x2() + arc.y2();
  arc.beginDrag(arc.x2(), arc.y2());
  ASSERT_EQ(arc.hit.handleIndex, 1);
  arc.dragTo(arc.x2() + 10, arc.y2() + 10);  // along the chord
  EXPECT_EQ(arc.x2() + arc.y2(), before);      // still on the bisector x + y = 100
  EXPECT_EQ((std::vector<int32_t>{arc.x2(), arc.y2()}), (std::vector<int32_t>{30, 70}));
  EXPECT_EQ((std::vector<int32_t>{arc.dragX, arc.dragY}), (std::vector<int32_t>{arc.x2(), arc.y2()}));
}

TEST_F(DrawnBricks, DegenerateArcsDrawTheirChords) {
  auto& arc = static_cast<ScadaBrick_Arc&>(
      *loadPage(pageOf("brick_arc", "(x)\t0\r\n(y)\t50\r\n(width)\t100\r\n(height)\t0\r\n"))
           .findByName("b"));
  struct Row {
    const char* what;
    int32_t x, y, x2, y2, x3, y3;
  } rows[] = {
      {"middle on the chord", 0, 0, 50, 0, 100, 0},
      {"middle nearer the start than the half chord: asin of more than 1", 0, 0, 4, 0, 10, 0},
      {"start and end in one place", 0, 50, 30, 10, 0, 50},
      {"middle on the start", 0, 50, 0, 50, 100, 50},
      {"everything in one place", 0, 50, 0, 50, 0, 50},
      {"far beyond any page", INT32_MIN, 0, INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    arc.x = row.x, arc.y = row.y;
    arc.x2() = row.x2, arc.y2() = row.y2, arc.x3() = row.x3, arc.y3() = row.y3;
    gui::RecordingDc dc;
    arc.drawContent(dc);
    EXPECT_TRUE(callsStarting(dc, {"arc"}).empty());
    EXPECT_EQ(callsStarting(dc, {"line "}).size(), 2u);
    scadaHitInfo out;
    arc.hitHandle(row.x2, row.y2, out);
    arc.beginDrag(5, 50);
    arc.dragTo(6, 52);  // fitting stays defined
  }
}

TEST_F(DrawnBricks, ArcHitsItsChordsUnlessItCannotBeHit) {
  auto& arc = static_cast<ScadaBrick_Arc&>(
      *loadPage(pageOf("brick_arc", "(x)\t0\r\n(y)\t50\r\n(width)\t100\r\n(height)\t0\r\n"))
           .findByName("b"));
  scadaHitInfo out;
  ASSERT_TRUE(arc.hitHandle(25, 39, out));  // on the first chord
  EXPECT_EQ((std::vector<int32_t>{out.sub, out.handleIndex}), (std::vector<int32_t>{1, 0}));
  ASSERT_TRUE(arc.hitHandle(52, 27, out));
  EXPECT_EQ((std::vector<int32_t>{out.sub, out.handleIndex}), (std::vector<int32_t>{0, 1}));
  EXPECT_FALSE(arc.hitHandle(50, 48, out));  // under the middle, off both chords
  arc.canHitTest = 0;
  EXPECT_FALSE(arc.hitTest(1, 25, 39));
  arc.selected = 1;
  EXPECT_TRUE(arc.hitTest(1, 25, 39));
}

TEST_F(DrawnBricks, BezierPointsControlLinesAndDrags) {
  auto& bz = static_cast<ScadaBrick_Bezier&>(
      *loadPage(pageOf("brick_bezier", "(x)\t0\r\n(y)\t0\r\n(width)\t200\r\n(height)\t100\r\n"
                                       "(canHitTest)\t0\r\n"))
           .findByName("b"));
  EXPECT_EQ((std::vector<int32_t>{bz.x2(), bz.y2(), bz.x3(), bz.y3(), bz.x4(), bz.y4()}),
            (std::vector<int32_t>{50, 0, 150, 100, 200, 100}));
  gui::RecordingDc dc;
  bz.drawContent(dc);
  EXPECT_EQ(callsStarting(dc, {"polyBezier"}).size(), 1u);
  EXPECT_TRUE(callsStarting(dc, {"line "}).empty());
  bz.selected = 1;
  dc.clear();
  bz.drawContent(dc);
  const std::vector<std::string> lines = callsStarting(dc, {"line "});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "line 0,0 50,0 pen=2/1/0x00FF00");
  EXPECT_EQ(lines[1], "line 150,100 200,100 pen=2/1/0x00FF00");
  bz.selected = 0;
  // A forced hit test answers along a control line even with canHitTest 0.
  EXPECT_FALSE(bz.hitTest(0, 25, 1));
  EXPECT_TRUE(bz.hitTest(1, 25, 1));

  bz.beginDrag(200, 100);  // the end: its control point follows
  bz.dragTo(210, 90);
  EXPECT_EQ((std::vector<int32_t>{bz.x3(), bz.y3(), bz.x4(), bz.y4()}),
            (std::vector<int32_t>{160, 90, 210, 90}));
  bz.beginDrag(0, 0);  // the start
  bz.dragTo(-5, 5);
  EXPECT_EQ((std::vector<int32_t>{bz.x, bz.y, bz.x2(), bz.y2()}),
            (std::vector<int32_t>{-5, 5, 45, 5}));
  std::string own;
  bz.writeOwnDesignCode(own);
  EXPECT_TRUE(contains(own, "(x2)\t11.2500%\r\n(x3)\t40.0000%\r\n(x4)\t52.5000%\r\n(y2)\t1.6667%"))
      << own;
}

TEST_F(DrawnBricks, TableGridWithShadowAndItsEightLines) {
  auto& table = static_cast<ScadaBrick_Table&>(
      *loadPage(pageOf("brick_table", "(x)\t10\r\n(y)\t20\r\n(width)\t200\r\n(height)\t100\r\n"
                                      "(rowSize)\t3\r\n(colSize)\t2\r\n(colWidth)\t80\r\n"
                                      "(color)\tRed\r\n(colorHLines)\tBlue\r\n"))
           .findByName("b"));
  gui::RecordingDc dc;
  table.drawContent(dc);
  std::vector<std::string> shapes;
  for (const std::string& call : dc.calls()) shapes.push_back(call.substr(0, call.find(" brush")));
  EXPECT_EQ(shapes, (std::vector<std::string>{
                        "rectangle 11,21,211,121 pen=0/1/0x808080",
                        "line 11,41 211,41 pen=0/1/0x808080",
                        "line 11,61 211,61 pen=0/1/0x808080",
                        "line 91,21 91,121 pen=0/1/0x808080",
                        "rectangle 10,20,210,120 pen=0/1/0x0000FF",
                        "line 10,40 210,40 pen=0/1/0xFF0000",
                        "line 10,60 210,60 pen=0/1/0xFF0000",
                        "line 90,20 90,120 pen=0/1/0x0000FF",
                    }));
  std::string own;
  table.writeOwnDesignCode(own);
  EXPECT_EQ(own,
            "(rowSize)\t3\r\n(colSize)\t2\r\n(rowHeight)\t20\r\n(colWidth)\t80\r\n(color)\tRed\r\n"
            "(colorBorder)\tRed\r\n(colorHLines)\tBlue\r\n(colorVLines)\tRed\r\n");
  table.rowSize = 1;
  table.colSize = 0;
  dc.clear();
  table.drawContent(dc);
  EXPECT_EQ(dc.calls().size(), 2u);  // the two rectangles only
}

// Grids far larger than any paint draw only what the paint can show: on a recording DC
// clipped to the page the lines are bounded by the clip whatever the grid's size, each line
// lies where the full grid has it and spans no more than the clip (a pixel more each side).
TEST_F(DrawnBricks, HugeTablesDrawOnlyWhatTheClipShows) {
  const gui::Rect clip{0, 0, 400, 300};
  struct Case {
    const char* what;
    const char* keys;
    size_t most;  // calls at most: two rectangles and the lines in the clip, each twice
  } cases[] = {
      {"rows and columns 0 pixels: every line on the first", "(rowHeight)\t0\r\n(colWidth)\t0\r\n",
       2 + 4},
      {"1 pixel", "(rowHeight)\t1\r\n(colWidth)\t1\r\n", 2 + 2 * (302 + 402)},
      {"7 pixels up and left", "(rowHeight)\t-7\r\n(colWidth)\t-7\r\n", 2 + 2 * (302 + 402) / 7 + 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& table = static_cast<ScadaBrick_Table&>(
        *freshPage(pageOf("brick_table", std::string("(x)\t10\r\n(y)\t20\r\n(width)\t300\r\n"
                                                     "(height)\t200\r\n(rowSize)\t200000\r\n"
                                                     "(colSize)\t200000\r\n") +
                                             c.keys))
             .findByName("b"));
    gui::RecordingDc dc;
    const gui::Region region = gui::Region::rect(clip);
    dc.selectClip(&region);
    table.drawContent(dc);
    EXPECT_LE(dc.calls().size(), c.most);
    EXPECT_GE(dc.calls().size(), 4u);  // the rectangles and at least a line each way
    for (const std::string& call : dc.calls()) {
      int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      if (std::sscanf(call.c_str(), "line %d,%d %d,%d", &x1, &y1, &x2, &y2) != 4) continue;
      for (int v : {x1, x2}) EXPECT_TRUE(v >= clip.left - 1 && v <= clip.right + 1) << call;
      for (int v : {y1, y2}) EXPECT_TRUE(v >= clip.top - 1 && v <= clip.bottom + 1) << call;
      // On the grid: a whole number of steps from the content's corner (or its shadow's).
      const int step = table.rowHeight;
      const int at = y1 == y2 ? y1 - 20 : x1 - 10;
      if (step != 0)
        EXPECT_TRUE(at % step == 0 || (at - 1) % step == 0) << call;
      else
        EXPECT_TRUE(at == 0 || at == 1) << call;
    }
  }
}

// A grid of two billion rows and columns painted into a real picture: the paint ends and
// shows the grid's first cells (YUB_BRICK_GRAB names a PNG file to keep the picture).
TEST_F(DrawnBricks, TwoBillionRowsPaintTheirFirstCells) {
  ScadaBrick_Combination& root = freshPage(
      "%\t$$I\r\n[type]\tbrick_combination\r\n%\t$$I.sons\r\n[]\tg\r\n[]\tz\r\n"
      "%\tg\r\n[type]\tbrick_table\r\n(x)\t10\r\n(y)\t10\r\n(width)\t180\r\n(height)\t280\r\n"
      "(rowSize)\t2000000000\r\n(colSize)\t2000000000\r\n(rowHeight)\t25\r\n(colWidth)\t40\r\n"
      "(color)\tBlue\r\n"
      "%\tz\r\n[type]\tbrick_table\r\n(x)\t210\r\n(y)\t10\r\n(width)\t180\r\n(height)\t280\r\n"
      "(rowSize)\t2000000000\r\n(colSize)\t2000000000\r\n(rowHeight)\t0\r\n(colWidth)\t0\r\n"
      "(color)\tRed\r\n");
  gui::ImageDc dc(400, 300);
  dc.selectBrush(gui::Brush::solid(0xFFFFFF));
  dc.patBlt({0, 0, 400, 300}, gui::PatRop::PatCopy);
  root.paint(dc);
  if (const char* grab = std::getenv("YUB_BRICK_GRAB")) {
    EXPECT_TRUE(dc.image().savePng(grab));
  }
  const gui::Image& image = dc.image();
  constexpr gui::Argb kBlue = 0xFF0000FF, kRed = 0xFFFF0000, kWhite = 0xFFFFFFFF;
  // The blue grid: rows every 25 pixels, columns every 40, past the table's own bottom.
  EXPECT_EQ(image.pixel(25, 35), kBlue);   // the first row line
  EXPECT_EQ(image.pixel(25, 285), kBlue);  // the eleventh
  EXPECT_EQ(image.pixel(50, 100), kBlue);  // the first column line
  EXPECT_EQ(image.pixel(25, 100), kWhite);
  // The red grid of 0-pixel rows: its lines all lie on its top and left edges.
  EXPECT_EQ(image.pixel(300, 10), kRed);
  EXPECT_EQ(image.pixel(210, 150), kRed);
  EXPECT_EQ(image.pixel(300, 150), kWhite);
}

TEST_F(DrawnBricks, RectOutlinesItsContent) {
  ScadaBrick& b = *loadPage(pageOf("brick_rect", "(x)\t10\r\n(y)\t20\r\n(width)\t50\r\n"
                                                 "(height)\t30\r\n(padding.size)\t2\r\n(color)\tRed\r\n"))
                       .findByName("b");
  gui::RecordingDc dc;
  b.drawContent(dc);
  ASSERT_EQ(dc.calls().size(), 1u);
  EXPECT_EQ(dc.calls()[0], "rectangle 12,22,58,48 pen=0/1/0x0000FF brush=null");
  std::string own;
  b.writeOwnDesignCode(own);
  EXPECT_EQ(own, "(color)\tRed\r\n");
}

// The design text of a page with every stroke kind reads back to the same page: after the
// first round (percentages of four decimals truncate to whole pixels) nothing moves, and
// the arc keeps its bulge on the same side.
TEST_F(DrawnBricks, DesignTextReadsBack) {
  freshPage(
      "%\t$$I\r\n[type]\tbrick_combination\r\n%\t$$I.sons\r\n[]\tl\r\n[]\ta\r\n[]\tz\r\n"
      "%\tl\r\n[type]\tbrick_line\r\n(x)\t10\r\n(y)\t20\r\n(x2)\t110\r\n(y2)\t60\r\n"
      "%\ta\r\n[type]\tbrick_arc\r\n(x)\t0\r\n(y)\t50\r\n(width)\t100\r\n"
      "%\tz\r\n[type]\tbrick_bezier\r\n(x)\t0\r\n(y)\t0\r\n(width)\t200\r\n(height)\t100\r\n");
  auto* arc = static_cast<ScadaBrick_Arc*>(root->findByName("a"));
  EXPECT_EQ(arc->y2(), 25);
  const std::string first = design();
  freshPage(first);
  const std::string second = design();
  arc = static_cast<ScadaBrick_Arc*>(root->findByName("a"));
  EXPECT_EQ((std::vector<int32_t>{arc->x2(), arc->y2()}), (std::vector<int32_t>{50, 24}));
  freshPage(second);
  EXPECT_EQ(design(), second);
}

}  // namespace
}  // namespace bricks_test
