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
      "%\t$$I\r\n[type]\tbrick_combination\r\n%\t$$I.sons\r\n[]\tb\r\n"
      "%\tb\r\n(x)\t10\r\n(y)\t20\r\n(width)\t30\r\n(height)\t40\r\n");
  EXPECT_EQ(design(), std::string(kRootHead) +
                          "[]\tb\r\n\r\n"
                          "\r\n%\tb\r\n[type]\tbrick\r\n(x)\t10\r\n(y)\t20\r\n(width)\t30\r\n"
                          "(height)\t40\r\n\r\n"
                          "\r\n");
}

TEST_F(DesignText, LocksMarginTipAndHitTesting) {
  ScadaBrick_Combination& r = loadPage(
      "%\t$$I\r\n[type]\tbrick_combination\r\n%\t$$I.sons\r\n[]\ts\r\n"
      "%\ts\r\n(x)\t100%-40\r\n(lockX)\t1\r\n(y)\t5\r\n(width)\t40\r\n(height)\t50%\r\n"
      "(margin.left)\t2\r\n(margin.top)\t3\r\n(tip)\thello\r\n(canHitTest)\t0\r\n");
  ScadaBrick* s = r.findByName("s");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->x, 360);
  EXPECT_EQ(s->height, 150);
  EXPECT_EQ(design(), std::string(kRootHead) +
                          "[]\ts\r\n\r\n"
                          "\r\n%\ts\r\n[type]\tbrick\r\n(x)\t100%-40\r\n(y)\t5\r\n(width)\t40\r\n"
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
  EXPECT_EQ(design().find("(x)\t\r\n(y)\t2\r\n(width)\t\r\n(height)\t0\r\n") != std::string::npos,
            true)
      << design();
}

TEST_F(DesignText, NestedGroupsWriteElementLinesThenSections) {
  loadPage(
      "%\t$$I\r\n[type]\tbrick_combination\r\n%\t$$I.sons\r\n[]\tg\r\n[]\tc\r\n"
      "%\tg\r\n[type]\tbrick_combination\r\n%\tg.sons\r\n[]\ta\r\n[]\tb\r\n"
      "%\ta\r\n%\tb\r\n%\tc\r\n");
  const std::string zeros = "(x)\t0\r\n(y)\t0\r\n(width)\t0\r\n(height)\t0\r\n";
  EXPECT_EQ(design(), std::string(kRootHead) + "[]\tg\r\n[]\tc\r\n\r\n" +
                          "\r\n%\tg\r\n[type]\tbrick_combination\r\n" + zeros +
                          "\r\n%\tg.sons\r\n[]\ta\r\n[]\tb\r\n\r\n" +
                          "\r\n%\ta\r\n[type]\tbrick\r\n" + zeros + "\r\n" +
                          "\r\n%\tb\r\n[type]\tbrick\r\n" + zeros + "\r\n" +
                          "\r\n" +
                          "\r\n%\tc\r\n[type]\tbrick\r\n" + zeros + "\r\n" +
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
      "%\t$$I\r\n[type]\tbrick_combination\r\n%\t$$I.sons\r\n[]\t\xD6\xD0\r\n"
      "%\t\xD6\xD0\r\n(archor)\t\xCE\xC4\r\n");
  std::string out = "left over";
  r.writeDesignCode("$$I", out);
  EXPECT_EQ(out.find("left over"), std::string::npos);
  EXPECT_NE(out.find("[]\t\xD6\xD0\r\n"), std::string::npos);
  EXPECT_NE(out.find("\r\n%\t\xD6\xD0\r\n[type]\tbrick\r\n"), std::string::npos);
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

}  // namespace
}  // namespace bricks_test
