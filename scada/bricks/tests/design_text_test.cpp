// The design text a page's root writes, compared as bytes, and texts that survive a reload.
#include <gtest/gtest.h>

#include "brick_host.h"

namespace bricks_test {
namespace {

using DesignText = BrickHost;

const char* const kRootHead = "\r\n%\t$$I\r\n[type]\tbrick_combination\r\n\r\n%\t$$I.sons\r\n";

TEST_F(DesignText, EmptyRoot) {
  loadPage("%\t$$I\r\n[type]\tbrick_combination\r\n");
  EXPECT_EQ(design(), std::string(kRootHead) + "\r\n\r\n");
}

TEST_F(DesignText, RootWithOnePlainSon) {
  loadPage(
      "%\t$$I\r\n[type]\tbrick_combination\r\n%\t$$I.sons\r\n[]\t$b\r\n"
      "%\t$b\r\n(x)\t10\r\n(y)\t20\r\n(width)\t30\r\n(height)\t40\r\n");
  EXPECT_EQ(design(), std::string(kRootHead) +
                          "[]\t$b\r\n\r\n"
                          "\r\n%\t$b\r\n[type]\tbrick\r\n(x)\t10\r\n(y)\t20\r\n(width)\t30\r\n"
                          "(height)\t40\r\n\r\n"
                          "\r\n");
}

TEST_F(DesignText, LocksMarginTipAndHitTesting) {
  ScadaBrick_Combination& r = loadPage(
      "%\t$$I\r\n[type]\tbrick_combination\r\n%\t$$I.sons\r\n[]\t$s\r\n"
      "%\t$s\r\n(x)\t100%-40\r\n(lockX)\t1\r\n(y)\t5\r\n(width)\t40\r\n(height)\t50%\r\n"
      "(margin.left)\t2\r\n(margin.top)\t3\r\n(tip)\thello\r\n(canHitTest)\t0\r\n");
  ScadaBrick* s = r.findByName("$s");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->x, 360);
  EXPECT_EQ(s->height, 150);
  EXPECT_EQ(design(), std::string(kRootHead) +
                          "[]\t$s\r\n\r\n"
                          "\r\n%\t$s\r\n[type]\tbrick\r\n(x)\t100%-40\r\n(y)\t5\r\n(width)\t40\r\n"
                          "(height)\t50.0000%\r\n(margin.left)\t2\r\n(margin.top)\t3\r\n"
                          "(tip)\thello\r\n(lockX)\t1\r\n(canHitTest)\t0\r\n\r\n"
                          "\r\n");
}

TEST_F(DesignText, GeometryTexts) {
  ScadaBrick_Combination& r = loadPage(
      "%\t$$I\r\n[type]\tbrick_combination\r\n%\t$$I.sons\r\n[]\ta\r\n[]\tz\r\n"
      "%\ta\r\n(x)\t7\r\n(lockX)\t1\r\n(y)\t25%\r\n(lockHeight)\t1\r\n"
      "%\tz\r\n[type]\tbrick_combination\r\n(width)\t0\r\n(height)\t10\r\n"
      "%\tz.sons\r\n[]\tp\r\n%\tp\r\n(x)\t50%\r\n(width)\t50%\r\n(y)\t2\r\n");
  ScadaBrick* a = r.findByName("a");
  ASSERT_NE(a, nullptr);
  // a locked integer keeps its digits; a locked value that is not stored is empty
  EXPECT_EQ(a->geometryText(0), "7");
  EXPECT_EQ(a->geometryText(1), "25.0000%");
  EXPECT_EQ(a->geometryText(3), "");
  EXPECT_EQ(a->switchModeText(1, "25.0000%"), "75");
  EXPECT_EQ(a->switchModeText(0, "7"), "1.7500%");
  // percent mode in a parent of zero content width: empty x and width, pixels for y
  ScadaBrick* p = r.findByName("p");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->geometryText(0), "");
  EXPECT_EQ(p->geometryText(2), "");
  EXPECT_EQ(p->geometryText(1), "2");
  // no parent: no geometry at all
  EXPECT_EQ(r.geometryText(0), "");
  // a parent without width measures nothing: the design keeps the author's percentages
  // (an empty value would lose them)
  EXPECT_NE(design().find("(x)\t50%\r\n(y)\t2\r\n(width)\t50%\r\n(height)\t0\r\n"),
            std::string::npos)
      << design();
}

TEST_F(DesignText, NestedGroupsWriteElementLinesThenSections) {
  loadPage(
      "%\t$$I\r\n[type]\tbrick_combination\r\n%\t$$I.sons\r\n[]\t$g\r\n[]\t$c\r\n"
      "%\t$g\r\n[type]\tbrick_combination\r\n%\t$g.sons\r\n[]\t$a\r\n[]\t$b\r\n"
      "%\t$a\r\n%\t$b\r\n%\t$c\r\n");
  const std::string zeros = "(x)\t0\r\n(y)\t0\r\n(width)\t0\r\n(height)\t0\r\n";
  EXPECT_EQ(design(), std::string(kRootHead) + "[]\t$g\r\n[]\t$c\r\n\r\n" +
                          "\r\n%\t$g\r\n[type]\tbrick_combination\r\n" + zeros +
                          "\r\n%\t$g.sons\r\n[]\t$a\r\n[]\t$b\r\n\r\n" +
                          "\r\n%\t$a\r\n[type]\tbrick\r\n" + zeros + "\r\n" +
                          "\r\n%\t$b\r\n[type]\tbrick\r\n" + zeros + "\r\n" +
                          "\r\n" +
                          "\r\n%\t$c\r\n[type]\tbrick\r\n" + zeros + "\r\n" +
                          "\r\n");
}

TEST_F(DesignText, ClonedGroupWritesItsSectionLineButNoSons) {
  ScadaBrick_Combination& r = loadPage(
      "%\t$$I\r\n[type]\tbrick_combination\r\n%\t$$I.sons\r\n[]\tg\r\n"
      "%\tg\r\n[type]\tbrick_combination\r\n(cloneFromFile)\tmissing.scat\r\n");
  ScadaBrick_Combination* g = static_cast<ScadaBrick_Combination*>(r.findByName("g"));
  ASSERT_NE(g, nullptr);
  g->addBrick(new ScadaBrick);  // sons that came from the template are not written
  std::string out;
  g->writeDesignCode("g", out);
  EXPECT_EQ(out,
            "\r\n%\tg\r\n[type]\tbrick_combination\r\n(cloneFromFile)\tmissing.scat\r\n"
            "(x)\t0\r\n(y)\t0\r\n(width)\t0\r\n(height)\t0\r\n\r\n%\tg.sons\r\n\r\n");
}

TEST_F(DesignText, ReplacesItsOutTextAndPassesGbkBytes) {
  ScadaBrick_Combination& r = loadPage(
      "%\t$$I\r\n[type]\tbrick_combination\r\n%\t$$I.sons\r\n[]\t$\xD6\xD0\r\n"
      "%\t$\xD6\xD0\r\n(archor)\t\xCE\xC4\r\n");
  std::string out = "left over";
  r.writeDesignCode("$$I", out);
  EXPECT_EQ(out.find("left over"), std::string::npos);
  EXPECT_NE(out.find("[]\t$\xD6\xD0\r\n"), std::string::npos);
  EXPECT_NE(out.find("\r\n%\t$\xD6\xD0\r\n[type]\tbrick\r\n"), std::string::npos);
  EXPECT_NE(out.find("(archor)\t\xCE\xC4\r\n"), std::string::npos);
}

// Saved and loaded again, a page writes the same bytes, and texts with line breaks come back
// whole without adding sections or members.
TEST_F(DesignText, MultiLineTextsSurviveAReload) {
  ScadaBrick_Combination& r = loadPage(
      "%\t$$I\r\n[type]\tbrick_combination\r\n%\t$$I.sons\r\n[]\tb\r\n%\tb\r\n(x)\t4\r\n");
  const std::string tip = "line one\r\n%\tevil\r\n(x)\t99\r\n\r\n</LDL>\r\nlast";
  setMember(r.findByName("b")->properties, "tip", YUB_X(tip));
  setMember(r.findByName("b")->properties, "archor", YUB_X("go\r\nthere"));
  const std::string saved = design();

  page = std::make_unique<scada::testing::FakePageWindow>(false);
  ScadaBrick_Combination& again = loadPage(saved);
  ASSERT_EQ(again.sons.size(), 1u);
  ScadaBrick* b = again.findByName("b");
  ASSERT_NE(b, nullptr);
  std::string readTip;
  EXPECT_TRUE(b->getTipText(readTip));
  EXPECT_EQ(readTip, tip);
  EXPECT_EQ(b->x, 4);
  YUB_X none;
  EXPECT_FALSE(b->getProp(none, "evil"));
  EXPECT_EQ(design(), saved);
}

// A son whose name is no page variable (a load copies only "$" names into the page context)
// is written as a member section under its group's ".sons" path, in its place among the
// listed sons; the ".sons" section is opened again before the next listed name.
TEST_F(DesignText, SonsNamedWithoutDollarAreMemberSections) {
  loadPage(
      "%\t$$I\r\n[type]\tbrick_combination\r\n%\t$$I.sons\r\n[]\t$a\r\n"
      "%\t$$I.sons.banner\r\n[type]\tbrick_combination\r\n%\t$$I.sons.banner.sons.in\r\n"
      "(x)\t1\r\n%\t$$I.sons\r\n[]\t$c\r\n%\t$a\r\n%\t$c\r\n");
  const std::string zeros = "(x)\t0\r\n(y)\t0\r\n(width)\t0\r\n(height)\t0\r\n";
  const std::string saved = design();
  EXPECT_EQ(saved, std::string(kRootHead) + "[]\t$a\r\n" +
                       "\r\n%\t$$I.sons.banner\r\n[type]\tbrick_combination\r\n" + zeros +
                       "\r\n%\t$$I.sons.banner.sons\r\n" +
                       "\r\n%\t$$I.sons.banner.sons.in\r\n[type]\tbrick\r\n" +
                       "(x)\t1\r\n(y)\t0\r\n(width)\t0\r\n(height)\t0\r\n\r\n" + "\r\n\r\n" +
                       "\r\n%\t$$I.sons\r\n[]\t$c\r\n\r\n" +
                       "\r\n%\t$a\r\n[type]\tbrick\r\n" + zeros + "\r\n" +
                       "\r\n%\t$c\r\n[type]\tbrick\r\n" + zeros + "\r\n" + "\r\n");

  page = std::make_unique<scada::testing::FakePageWindow>(false);
  ScadaBrick_Combination& again = loadPage(saved);
  ASSERT_EQ(again.sons.size(), 3u);
  EXPECT_EQ(again.sons[0]->name, "$a");
  EXPECT_EQ(again.sons[1]->name, "banner");
  EXPECT_EQ(again.sons[2]->name, "$c");
  EXPECT_NE(again.findByName("in"), nullptr);
  EXPECT_EQ(design(), saved);
}

// Members the writer does not own (event scripts, values the page's scripts read, the
// author's own sub-objects) are written back, so a save keeps what the page does; a text that
// would read back as a number keeps the text form.
TEST_F(DesignText, AuthorMembersAreKept) {
  ScadaBrick_Combination& r = loadPage(
      "%\t$$I\r\n[type]\tbrick_combination\r\n(defaultWidth)\t300\r\n%\t$$I.sons\r\n"
      "[]\t$b\r\n%\t$b\r\n(x)\t4\r\n(onClick)\t$$main->go(1);\r\n\tsecond line\r\n"
      "(popMainMenu)\t3\r\n[code]\t007\r\n(data.k)\t1\r\n(ES_MULTILINE)\t1\r\n"
      "%\t$b.list\r\n[]\tx\r\n[]\t5\r\n[]\t08\r\n%\t$b.texts\r\n[]\tt\r\n");
  const std::string saved = design();
  for (const char* line :
       {"(defaultWidth)\t300\r\n", "(onClick)\t$$main->go(1);\r\n\tsecond line\r\n",
        "(popMainMenu)\t3\r\n", "[code]\t007\r\n", "(data.k)\t1\r\n",
        // a list of nameless elements, by index; a plain brick's "texts" is the author's own
        "(list[0])\tx\r\n(list[1])\t5\r\n[list[2]]\t08\r\n", "(texts[0])\tt\r\n"})
    EXPECT_NE(saved.find(line), std::string::npos) << line << "\n" << saved;
  // A plain brick has no control whose style would write the flag: it is the author's own.
  EXPECT_NE(saved.find("(ES_MULTILINE)\t1\r\n"), std::string::npos) << saved;
  // The property editor reads them by name.
  std::string text;
  EXPECT_TRUE(r.findByName("$b")->getPropText("popMainMenu", text));
  EXPECT_EQ(text, "3");
  EXPECT_FALSE(r.findByName("$b")->getPropText("absent", text));

  page = std::make_unique<scada::testing::FakePageWindow>(false);
  loadPage(saved);
  EXPECT_EQ(design(), saved);
}

// An author's expression that mixes terms keeps its meaning at any size until the user moves
// that edge; a single percentage is written as today's percentage.
TEST_F(DesignText, MixedGeometryExpressionsStayUntilMoved) {
  ScadaBrick_Combination& r = loadPage(
      "%\t$$I\r\n[type]\tbrick_combination\r\n%\t$$I.sons\r\n[]\t$b\r\n"
      "%\t$b\r\n(x)\t100%-40\r\n(y)\t10\r\n(width)\t50% 10\r\n(height)\t25%\r\n");
  EXPECT_NE(design().find("(x)\t100%-40\r\n(y)\t10\r\n(width)\t50% 10\r\n(height)\t25.0000%\r\n"),
            std::string::npos)
      << design();
  ScadaBrick* b = r.findByName("$b");
  ASSERT_NE(b, nullptr);
  // The property editor reads what the design code writes, so its OK gives the expression back.
  auto designValue = [b](const char* getter) {
    YUB_X out;
    EXPECT_EQ(objmodel::sendCall(b->properties.getObject(), getter, &out), 1) << getter;
    return out.isString() ? std::string(out.getCStr()) : std::string();
  };
  EXPECT_EQ(designValue("getDC_X"), "100%-40");
  EXPECT_EQ(designValue("getDC_Width"), "50% 10");
  EXPECT_EQ(designValue("getDC_Height"), "25.0000%");
  b->changedX = 1;  // as a drag leaves it
  EXPECT_NE(design().find("(x)\t90.0000%\r\n"), std::string::npos) << design();
  EXPECT_EQ(designValue("getDC_X"), "90.0000%");
}

}  // namespace
}  // namespace bricks_test
