// Loading a brick and writing its design code gives back every key its author wrote, with
// the value as written: the page editor writes a brick the user changed with this writer,
// and whatever it does not give back is lost from the page.
#include <gtest/gtest.h>

#include <vector>

#include "scada/bricks/drawn.h"
#include "wnd/wnd_host.h"

namespace bricks_test {
namespace {

using RoundTrip = WndHost;

struct Case {
  const char* name;  // the brick's name, also the trace
  const char* type;  // its type line's value
  // The author's lines, each in the form the writer uses for its value, so each must come
  // back exactly.
  std::vector<const char*> lines;
};

TEST_F(RoundTrip, EveryKeyComesBackAsWritten) {
  const Case cases[] = {
      // Points in pixels stay pixels, a percentage stays that percentage.
      {"line", "brick_line",
       {"(x)\t10", "(y)\t10", "(x2)\t90", "(y2)\t40", "(lineType)\tfree", "(pen.style)\tdash",
        "(pen.width)\t2", "(pen.color)\tRed", "(pen.join)\tround", "(startArrow.type)\tlines",
        "(startArrow.length)\t12", "(startArrow.width)\t9", "(endArrow.type)\t6",
        "(endArrow.length)\t0", "(endArrow.width)\t0"}},
      {"percentLine", "brick_line", {"(x)\t0", "(y)\t0", "(x2)\t50%", "(y2)\t100%-40"}},
      {"numberedPen", "brick_line", {"(pen.style)\t3", "(pen.width)\t1", "(pen.color)\t#123456"}},
      {"arc", "brick_arc",
       {"(x)\t0", "(y)\t0", "(x2)\t30", "(y2)\t20", "(x3)\t60", "(y3)\t0", "(pen.join)\tbevel"}},
      {"bezier", "brick_bezier",
       {"(x)\t0", "(y)\t0", "(x2)\t20", "(y2)\t5", "(x3)\t40", "(y3)\t15", "(x4)\t60",
        "(y4)\t25%", "(pen.cap)\tflat"}},
      // The decorations every kind has, with keys their writers leave out and keys their
      // readers do not know.
      {"decorated", "brick",
       {"(margin.size)\t4", "(margin.left)\t10", "(padding.sizeX)\t3", "[border.color]\tRed",
        "(border.colorAlpha)\t255", "[border.type]\tcommon", "(border.roundSizeY)\t4",
        "(border.style)\tdotted", "[bgn.type]\tcommon", "[bgn.color]\tBlue",
        "(bgn.fillStyle)\t3", "(bgn.shadowX)\t3", "(bgn.shadow.x)\t2", "(bgn.shadow.y)\t0",
        "(bgn.shadow.color)\tGray", "(bgn.imageFile)\tunused.png", "(bgnColor)\tRed"}},
      // Flags written out at their default values, the short background colour.
      {"plain", "brick",
       {"(lockX)\t0", "(lockHeight)\t0", "(canHitTest)\t1", "(visible)\t1",
        "(bgnColor)\t#FF0000", "(tip)\t"}},
      {"menu", "brick_text", {"(text)\t", "(menuText)\t0", "(align)\t1"}},
      {"text", "brick_text",
       {"(text)\thi", "(color)\tRed", "(font.name)\tArial", "(font.size)\t5",
        "(font.weight)\t700", "(font.italic)\t0", "(font.family)\tserif", "(shadow.x)\t2",
        "(shadow.color)\tRed", "(shadow.blur)\t4"}},
      // A group's members, beside a son whose lines share the group's keys.
      {"group", "brick_combination",
       {"(margin.left)\t5", "(margin.right)\t0", "(text)\tgroup", "(bindingData)\tb",
        "%\t$group.sons", "[]\t$son", "%\t$son", "(margin.left)\t7", "(text)\tson"}},
      // Members that another kind reads are this kind's author's own.
      {"rect", "brick_rect", {"(color)\tRed", "(text)\tlabel", "(x2)\t5"}},
      {"table", "brick_table",
       {"(rowSize)\t3", "(colSize)\t2", "(rowHeight)\t20", "(colWidth)\t50", "(text)\tgrid"}},
      // Style flags outside the kind's table are the author's.
      {"list", "brick_ListBox",
       {"(text)\tmenu", "(WS_VSCROLL)\t1", "(LBS_SORT)\t1", "(font.name)\tArial",
        "(font.size)\t14", "(color)\tRed"}},
      {"combo", "brick_ComboBox", {"(text)\tpick", "(WS_VSCROLL)\t1", "(CBS_SORT)\t1"}},
      // A number where a text belongs shows as the empty text, and reads so again.
      {"numberCombo", "brick_ComboBox", {"(text)\t7"}},
      {"numberStatic", "brick_Static", {"(text)\t12"}},
      {"edit", "brick_Edit",
       {"(text)\thello", "(WS_EX_CLIENTEDGE)\t1", "(WS_HSCROLL)\t1", "(initVisible)\t1"}},
      {"button", "brick_Button", {"(text)\tOK", "(color)\tRed", "(ES_NUMBER)\t1"}},
      {"pushButton", "brick_Button", {"(style)\tpushButton"}},
      {"static", "brick_Static", {"(text)\tT", "(staticType)\tSS_CENTER", "(url)\tx"}},
      {"slider", "brick_SliderControl", {"(style)\tvertical", "(text)\tlevel"}},
      {"flatSlider", "brick_SliderControl", {"(style)\tupright"}},
      {"plainList", "brick_ListBox", {"(checkListBox)\t0", "(dataBinding)\t"}},
      {"progress", "brick_ProgressControl", {"(text)\tload", "(pen.width)\t2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = std::string("$") + c.name;  // a brick of its own, not a member
    std::string section = "%\t" + name + "\r\n[type]\t" + c.type + "\r\n";
    for (const char* line : c.lines) section += std::string(line) + "\r\n";
    loadSons("[]\t" + name + "\r\n", section);
    ASSERT_NE(root->findByName(name.c_str()), nullptr);
    const std::string written = design();
    const std::size_t start = written.find("\r\n%\t" + name + "\r\n");
    ASSERT_NE(start, std::string::npos) << written;
    const std::string own = written.substr(start);
    for (const char* line : c.lines)
      EXPECT_NE(own.find("\n" + std::string(line) + "\r\n"), std::string::npos)
          << line << "\n" << own;
    // What was written reads back as the same brick: written again, it is the same text.
    freshPage(written);
    EXPECT_EQ(design(), written);
  }
}

// A point the user moved is written where it now is, in the author's unit.
TEST_F(RoundTrip, AMovedPointKeepsTheAuthorsUnit) {
  const struct {
    const char* x2;
    int32_t move;
    const char* expected;
  } cases[] = {
      {"90", 10, "(x2)\t100\r\n"},
      {"50%", 40, "(x2)\t60.0000%\r\n"},
      {"100%-40", -10, "(x2)\t87.5000%\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x2);
    loadSons("[]\t$l\r\n", std::string("%\t$l\r\n[type]\tbrick_line\r\n(x)\t0\r\n(y)\t0\r\n(x2)\t") +
                             c.x2 + "\r\n(y2)\t0\r\n");
    auto* line = dynamic_cast<ScadaBrick_Line*>(root->findByName("$l"));
    ASSERT_NE(line, nullptr);
    line->x2() += c.move;
    EXPECT_NE(design().find(c.expected), std::string::npos) << design();
    // The end of a design-mode drag puts the point into the object in the same unit, and
    // leaves the point that did not move as the author wrote it.
    line->writePointsBack();
    EXPECT_NE(design().find(c.expected), std::string::npos) << design();
    EXPECT_NE(design().find("(y2)\t0\r\n"), std::string::npos) << design();
  }
}

}  // namespace
}  // namespace bricks_test
