// What scripts keep of bricks past their end: the face "getBrick" gives answers 0 to every
// call once the brick has been deleted (by its own script, a timer, its group's deletion,
// a reload of the page), and a script holding it runs on to its last line. A brick a script
// deletes while it is being built goes once its build has returned.
#include <array>
#include <functional>
#include <string>

#include "events_fixture.h"

namespace {

using namespace pw_test;

class KeptFaces : public EventsTest {
protected:
  void SetUp() override { createWindow(); }
  // $a in the root, the group $g holding $c.
  void loadPage() {
    load("", {"$a", "$g"},
         brickLdl("$a", 10, 10, 40, 30, {}) +
             "%\t$g\n[type]\tbrick_combination\n(x)\t100\n(y)\t10\n(width)\t80\n"
             "(height)\t60\n%\t$g.sons\n[]\t$c\n" +
             brickLdl("$c", 5, 5, 20, 20, {}));
  }
};

// Calls of every sort on the face kept in $$log.k (which a reload keeps), each logging its name and "none" when it gave nothing (else
// what it gave), then "end".
std::string useKept() {
  const char* const calls[] = {"getX()", "getName()", "moveTo(1, 2)", "getContainer()",
                               "getBrick()", "getDC_X()", "getRect()", "delete()"};
  std::string script;
  for (const char* call : calls)
    script += std::string("$r = \"stale\"; $r = $k->") + call + "; if (isNone($r)) { $r = \"none\"; } " +
              "$$log.s = $$log.s + \"" + call + ":\" + $r + \" \";";
  return "$k = $$log.k;" + script + "$$log.s = $$log.s + \"end\";";
}

TEST_F(KeptFaces, TheFaceAnswersForItsBrickWhileItLivesAndIsTheSameEachTime) {
  loadPage();
  ASSERT_TRUE(window.runScriptText(
      "$k = $a->getBrick(); $$log.k = $k; $$log.j = $k->getBrick(); $k->moveTo(3, 4);"
      "$$log.s = $k->getName() + \" \" + $k->getX() + \" \" + $k->getY();"));
  EXPECT_EQ(log(), "$a 3 4");
  ScadaBrick* a = window.rootGroup()->findByName("$a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ((std::array{a->x, a->y}), (std::array{3, 4}));
  YUB_X kKey("k"), jKey("j"), k, j, again;
  ASSERT_EQ(call(log_.getObject(), "get", &k, {&kKey}), 1);
  ASSERT_EQ(call(log_.getObject(), "get", &j, {&jKey}), 1);
  ASSERT_TRUE(k.isObject());
  EXPECT_NE(k.getObject(), static_cast<YUB_IEntry*>(a));
  EXPECT_EQ(k.getObject(), j.getObject());
  ASSERT_EQ(call(a->properties.getObject(), "getBrick", &again), 1);
  EXPECT_EQ(again.getObject(), k.getObject());
}

TEST_F(KeptFaces, AKeptFaceAnswersNothingOnceItsBrickHasGone) {
  struct Case {
    const char* name;
    const char* keep;             // keeps the face in $$log.k (and may end the brick itself)
    std::function<void()> after;  // what else ends it
  } cases[] = {
      {"its own delete", "$$log.k = $a->getBrick(); $$log.k->delete();", [] {}},
      {"a timer",
       "$$log.k = $a->getBrick();"
       "$$scadaWnd->setTimeout(0, '$d = $a->getBrick(); $d->delete();');",
       [&] { window.runDueTimeouts(); }},
      {"its group's delete", "$$log.k = $c->getBrick(); $d = $g->getBrick(); $d->delete();", [] {}},
      {"a reload", "$$log.k = $a->getBrick();",
       [&] {
         window.timeouts().askReload(folder.sys("page.sca"));
         window.reloadTick();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loadPage();
    ASSERT_TRUE(window.runScriptText(c.keep));
    c.after();
    YUB_X key("k"), kept;
    ASSERT_EQ(call(log_.getObject(), "get", &kept, {&key}), 1);
    ASSERT_TRUE(kept.isObject());
    clearLog();
    ASSERT_TRUE(window.runScriptText(useKept().c_str()));
    EXPECT_EQ(log(),
              "getX():none getName():none moveTo(1, 2):none getContainer():none "
              "getBrick():none getDC_X():none getRect():none delete():none end");
  }
}

TEST_F(KeptFaces, AFaceOfThePageRootAnswersNothingOnceItsPageHasGone) {
  // The root group is a member of its window and stays for the next page; a face of it
  // kept past its page answers nothing, and its "delete" frees nothing.
  const std::function<void()> ends[] = {
      [&] {
        window.timeouts().askReload(folder.sys("page.sca"));
        window.reloadTick();
      },
      [&] { window.releasePage(); },
  };
  for (const auto& end : ends) {
    SCOPED_TRACE(&end == &ends[0] ? "a reload" : "the window's end");
    loadPage();
    ASSERT_TRUE(window.runScriptText("$$log.k = $$I->getBrick();"));
    end();
    YUB_X key("k"), kept;
    ASSERT_EQ(call(log_.getObject(), "get", &kept, {&key}), 1);
    ASSERT_TRUE(kept.isObject());
    YUB_CallRecord getX{};
    getX.name = "getX";
    YUB_X x;
    getX.result = &x;
    EXPECT_EQ(kept.getObject()->entry(&getX), 0);
    // The face's own end at most: the root stays a whole member of its window.
    YUB_CallRecord del{};
    del.name = "delete";
    kept.getObject()->entry(&del);
    EXPECT_EQ(kept.getObject()->entry(&getX), 0);
    EXPECT_EQ(window.rootGroup()->getType(), kBrickCombination);
    EXPECT_EQ(window.rootGroup()->name, "$$I");
  }
}

TEST_F(KeptFaces, AGroupItsBindingDataDeletesGoesOnceItsBuildHasReturned) {
  // The group's binding-data script deletes the group while it is being built: at a page
  // load, and through "initByX".
  folder.write("unbind.yub", "$k = $$I->getBrick(); $k->delete();");
  const std::string group = "%\t$g\n[type]\tbrick_combination\n(x)\t100\n(y)\t10\n(width)\t80\n"
                            "(height)\t60\n(bindingData)\t" + folder.sys("unbind.yub") +
                            "\n%\t$g.sons\n[]\t$c\n" + brickLdl("$c", 5, 5, 20, 20, {});
  load("", {"$a", "$g"}, brickLdl("$a", 10, 10, 40, 30, {}) + group);
  ASSERT_EQ(window.rootGroup()->sons.size(), 1u);
  EXPECT_EQ(window.rootGroup()->findByName("$g"), nullptr);
  EXPECT_EQ(window.rootGroup()->findByName("$c"), nullptr);

  // "initByX" on a group in the tree, with an object whose binding data deletes it.
  clearLog();
  load("", {"$a", "$g"},
       brickLdl("$a", 10, 10, 40, 30, {}) +
           "%\t$g\n[type]\tbrick_combination\n%\t$g.sons\n[]\t$c\n" +
           brickLdl("$c", 5, 5, 20, 20, {}));
  ASSERT_NE(window.rootGroup()->findByName("$g"), nullptr);
  YUB_X path(folder.sys("unbind.yub"));
  ASSERT_TRUE(window.setRunnerExternVar("$$path", &path));
  ASSERT_TRUE(window.runScriptText(
      "$o = Util::newObject(); $o.bindingData = $$path; $k = $g->getBrick();"
      "$r = $k->initByX($o); $$log.s = $$log.s + \"after \" + isNone($k->getX());"));
  EXPECT_EQ(log(), "after 1");
  EXPECT_EQ(window.rootGroup()->findByName("$g"), nullptr);
  EXPECT_EQ(window.rootGroup()->sons.size(), 1u);
}

}  // namespace
