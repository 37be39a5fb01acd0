// Templates: a brick whose object names a "cloneFromFile" page takes the template's members
// under its own, and a saved instance keeps its template's sons when it is loaded again.
#include <gtest/gtest.h>

#include "brick_host.h"
#include "yubtest/named_calls.h"

namespace bricks_test {
namespace {

using Template = BrickHost;

// The template's object is read from $templateObj; its one son, inner, sits at x 3, and its tip
// and archor are what the instance's own keys must override or add to.
const char* const kTemplate =
    "$s = newObject();\n"
    "$s.x = 3;\n"
    "$s.width = 10;\n"
    "$sons = newObject();\n"
    "$sons.inner = $s;\n"
    "$templateObj = newObject();\n"
    "$templateObj.type = 'brick_combination';\n"
    "$templateObj.tip = 'from template';\n"
    "$templateObj.archor = 'templ';\n"
    "$templateObj.width = 77;\n"
    "$templateObj.sons = $sons;\n";

using runtime_test::tree;

// The instance writes its own tip, so only the template's archor is taken, while the cloneFromFile
// key stays in the object.
TEST_F(Template, OwnMembersWinOverTheTemplates) {
  const std::string path = folder.sys("t.scat");
  folder.write("t.scat", kTemplate);
  ScadaBrick_Combination group;
  YUB_X object = ldlObject("(cloneFromFile)\t" + path + "\r\n(tip)\town\r\n");
  group.initFromObject(page.get(), object);
  EXPECT_EQ(text(member(object, "tip")), "own");
  EXPECT_EQ(text(member(object, "archor")), "templ");
  EXPECT_EQ(text(member(object, "cloneFromFile")), path);
  EXPECT_EQ(names(group.sons), "inner");
  EXPECT_EQ(group.properties.getObject(), object.getObject());  // shared, not copied
}

// Three ways a template fails: no file, a script that does not parse, and a script without
// $templateObj; each must leave every member as it was.
TEST_F(Template, AFailingTemplateLeavesTheObjectAsItWas) {
  folder.write("broken.scat", "$templateObj = newObject(;\n");
  folder.write("empty.scat", "$other = 1;\n");
  for (const std::string& file : {std::string("missing.scat"), std::string("broken.scat"),
                                  std::string("empty.scat")}) {
    SCOPED_TRACE(file);
    YUB_X object = ldlObject("(cloneFromFile)\t" + folder.sys(file) + "\r\n(tip)\town\r\n");
    const std::string before = tree(object);
    ScadaBrick brick;
    brick.initFromObject(nullptr, object);
    EXPECT_EQ(tree(object), before);
  }
}

TEST_F(Template, ASavedInstanceKeepsItsTemplatesSonsOnReload) {
  folder.write("t.scat", kTemplate);
  const std::string page1 = "%\t$$I\r\n[type]\tbrick_combination\r\n%\t$$I.sons\r\n[]\t$g\r\n"
                            "%\t$g\r\n[type]\tbrick_combination\r\n(cloneFromFile)\t" +
                            folder.sys("t.scat") + "\r\n(x)\t5\r\n";
  ScadaBrick_Combination* g = static_cast<ScadaBrick_Combination*>(loadPage(page1).findByName("$g"));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(names(g->sons), "inner");
  // The template's son at x 3 inside $g at x 5 gives 3 + 5 = 8, so the son's x is offset by its
  // group's x.
  EXPECT_EQ(g->sons[0]->x, 8);
  const std::string saved = design();
  // The saved page writes $g.sons as an empty section, so the template's sons are not saved as the
  // instance's own and come back from the template on reload.
  EXPECT_NE(saved.find("\r\n%\t$g.sons\r\n\r\n"), std::string::npos) << saved;

  // A fresh page, so the second load starts with none of the first load's bricks.
  page = std::make_unique<scada::testing::FakePageWindow>(false);
  g = static_cast<ScadaBrick_Combination*>(loadPage(saved).findByName("$g"));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(names(g->sons), "inner");
  // The design written after the reload matches the first one, so saving and reloading is stable.
  EXPECT_EQ(design(), saved);
}

}  // namespace
}  // namespace bricks_test
