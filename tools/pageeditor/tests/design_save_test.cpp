// The design-save rule as text: the author's section kept when the design is unchanged,
// patched where the user changed it, the bricks of unknown types named, and the lines a whole
// rewrite would drop named.
#include <gtest/gtest.h>

#include "pageeditor/design_save.h"

namespace pageeditor {
namespace {

// Wraps LDL sections in the design markers with CR LF line ends, as a page file holds them.
std::string section(const std::string& sections) {
  return "#begin design scada\r\n<LDL>\r\n" + sections + "</LDL>\r\n#end design scada\r\n";
}

// The author's way: no blank lines, "[x]" brackets, a member son path, an unknown type.
const std::string kAuthored = section(
    "%\t$$I\r\n[type]\tbrick_combination\r\n[bgn.color]\t#eef2f8\r\n"
    "%\t$$I.sons.b\r\n[type]\tbrick_Buton\r\n[x]\t10\r\n(y)\t20\r\n(width)\t50\r\n(height)\t30\r\n"
    "(text)\tbutton\r\n"
    "%\t$$I.sons.t\r\n[type]\tbrick_text\r\n(x)\t1\r\n(y)\t2\r\n(width)\t3\r\n(height)\t4\r\n"
    "(alignX)\tleft\r\n[color]\t#22304a\r\n");

// What the design window writes for it (sections with blank lines, its own brackets, the
// unknown brick as a plain one without the text it does not know).
std::string loadedWith(const std::string& bx, const std::string& extra = "",
                       const std::string& sons = "") {
  // bx sets button b's x, extra is appended to the $$I.sons.t section, and sons follows that
  // section, so each case varies one thing from the load.
  return section(
      "\r\n%\t$$I\r\n[type]\tbrick_combination\r\n[bgn.type]\tcommon\r\n[bgn.color]\t#eef2f8\r\n"
      "\r\n%\t$$I.sons\r\n"
      "\r\n%\t$$I.sons.b\r\n[type]\tbrick\r\n(x)\t" + bx + "\r\n(y)\t20\r\n(width)\t50\r\n(height)\t30\r\n"
      "\r\n%\t$$I.sons.t\r\n[type]\tbrick_text\r\n(x)\t1\r\n(y)\t2\r\n(width)\t3\r\n(height)\t4\r\n"
      "(color)\t#22304a\r\n(alignX)\t1\r\n" + extra + sons + "\r\n");
}

TEST(DesignSaveRule, PatchesOnlyWhatTheUserChanged) {
  // The design code the window wrote at load time: the baseline each written form is compared
  // with.
  const std::string loaded = loadedWith("10");
  const std::string newBrick =
      "\r\n%\t$$I.sons\r\n[]\t$brick0\r\n\r\n%\t$brick0\r\n[type]\tbrick\r\n(x)\t5\r\n\r\n";
  const struct {
    const char* what;
    std::string written;
    std::string expected;
  } cases[] = {
      {"nothing changed: every byte kept", loaded, kAuthored},
      {"a move: the one line, the unknown type and its text kept", loadedWith("40"),
       section("%\t$$I\r\n[type]\tbrick_combination\r\n[bgn.color]\t#eef2f8\r\n"
               "%\t$$I.sons.b\r\n[type]\tbrick_Buton\r\n(x)\t40\r\n(y)\t20\r\n(width)\t50\r\n"
               "(height)\t30\r\n(text)\tbutton\r\n"
               "%\t$$I.sons.t\r\n[type]\tbrick_text\r\n(x)\t1\r\n(y)\t2\r\n(width)\t3\r\n(height)\t4\r\n"
               "(alignX)\tleft\r\n[color]\t#22304a\r\n")},
      {"a line added at its section's end", loadedWith("10", "(visible)\t0\r\n"),
       section("%\t$$I\r\n[type]\tbrick_combination\r\n[bgn.color]\t#eef2f8\r\n"
               "%\t$$I.sons.b\r\n[type]\tbrick_Buton\r\n[x]\t10\r\n(y)\t20\r\n(width)\t50\r\n"
               "(height)\t30\r\n(text)\tbutton\r\n"
               "%\t$$I.sons.t\r\n[type]\tbrick_text\r\n(x)\t1\r\n(y)\t2\r\n(width)\t3\r\n(height)\t4\r\n"
               "(alignX)\tleft\r\n[color]\t#22304a\r\n(visible)\t0\r\n")},
      {"a new brick: its son line and section after the section before them",
       loadedWith("10", "", newBrick),
       section("%\t$$I\r\n[type]\tbrick_combination\r\n[bgn.color]\t#eef2f8\r\n"
               "%\t$$I.sons.b\r\n[type]\tbrick_Buton\r\n[x]\t10\r\n(y)\t20\r\n(width)\t50\r\n"
               "(height)\t30\r\n(text)\tbutton\r\n"
               "%\t$$I.sons.t\r\n[type]\tbrick_text\r\n(x)\t1\r\n(y)\t2\r\n(width)\t3\r\n(height)\t4\r\n"
               "(alignX)\tleft\r\n[color]\t#22304a\r\n"
               "%\t$$I.sons\r\n[]\t$brick0\r\n%\t$brick0\r\n[type]\tbrick\r\n(x)\t5\r\n\r\n\r\n")},
  };
  // The design window writes CR LF whatever the file holds: a file whose lines end in LF
  // gets its changed and added lines with LF.
  for (const char* lineEnd : {"\r\n", "\n"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (lineEnd[0] == '\n' ? ", LF file" : ", CR LF file"));
      // The authored file is tried with CR LF and with LF line ends, while loaded and written stay
      // CR LF; the expectation takes the file's line ends.
      EXPECT_EQ(patchedSection(withLineEnds(kAuthored, lineEnd), loaded, c.written),
                withLineEnds(c.expected, lineEnd));
    }
  }
}

// Deleting $a removes its son line under $$I.sons, its own section and its $a.cmds section,
// leaving the authored form of everything else.
TEST(DesignSaveRule, DeletedBrickGoesWithItsSonLineAndSections) {
  const std::string authored = section(
      "%\t$$I\r\n[type]\tbrick_combination\r\n%\t$$I.sons\r\n[]\t$a\r\n[]\t$b\r\n"
      "%\t$a\r\n[type]\tbrick\r\n%\t$a.cmds\r\n[]\tgo\r\n%\t$b\r\n[type]\tbrick\r\n");
  const std::string loaded = section(
      "\r\n%\t$$I\r\n[type]\tbrick_combination\r\n\r\n%\t$$I.sons\r\n[]\t$a\r\n[]\t$b\r\n\r\n"
      "\r\n%\t$a\r\n[type]\tbrick\r\n(cmds[0])\tgo\r\n\r\n\r\n%\t$b\r\n[type]\tbrick\r\n\r\n");
  const std::string written = section(
      "\r\n%\t$$I\r\n[type]\tbrick_combination\r\n\r\n%\t$$I.sons\r\n[]\t$b\r\n\r\n"
      "\r\n%\t$b\r\n[type]\tbrick\r\n\r\n");
  EXPECT_EQ(patchedSection(authored, loaded, written),
            section("%\t$$I\r\n[type]\tbrick_combination\r\n%\t$$I.sons\r\n[]\t$b\r\n"
                    "%\t$b\r\n[type]\tbrick\r\n"));
}

// An empty result means no patch could be made.
TEST(DesignSaveRule, NoSinglePlaceGivesNoPatch) {
  // The author set the member twice: which one the user changed is not known.
  const std::string authored =
      section("%\t$a\r\n[type]\tbrick\r\n(x)\t1\r\n%\t$a\r\n[x]\t2\r\n");
  EXPECT_EQ(patchedSection(authored, section("\r\n%\t$a\r\n[type]\tbrick\r\n(x)\t2\r\n"),
                           section("\r\n%\t$a\r\n[type]\tbrick\r\n(x)\t9\r\n")),
            "");
  // An empty authored text has no section to patch, so it too gives no patch.
  EXPECT_EQ(patchedSection("", section("%\t$a\r\n(x)\t1\r\n"), section("%\t$a\r\n(x)\t2\r\n")), "");
}

// withSection puts the new section in place of the old one, from the begin marker through the end
// marker's line.
TEST(DesignSaveRule, WithSectionKeepsEveryOtherByte) {
  const std::string text = "// head\n" + section("%\t$a\r\n") + "// tail";
  EXPECT_EQ(withSection(text, "NEW\r\n"), "// head\nNEW\r\n// tail");
  // A text with no section gets the new one after a line end: CR LF after a text with no line end
  // at all, LF after a text whose lines end in LF.
  EXPECT_EQ(withSection("// no section", "NEW\r\n"), "// no section\r\nNEW\r\n");
  EXPECT_EQ(withSection("// no section\n// LF", "NEW\n"), "// no section\n// LF\nNEW\n");
  // Writing back the very section the text holds returns the text unchanged.
  EXPECT_EQ(withSection(text, section("%\t$a\r\n")), text);
}

// The window read b as a plain brick, so its authored type brick_Buton is named with b's section
// path.
TEST(DesignSaveRule, NamesTheBricksOfUnknownTypes) {
  EXPECT_EQ(unknownTypes(kAuthored, loadedWith("10")),
            (std::vector<UnknownType>{{"$$I.sons.b", "brick_Buton"}}));
  EXPECT_EQ(describeUnknownTypes(unknownTypes(kAuthored, loadedWith("10"))),
            "$$I.sons.b (brick_Buton)");
  // Types written in another case, and plain bricks, are known.
  EXPECT_TRUE(unknownTypes(section("%\t$a\r\n[type]\tBRICK_TEXT\r\n%\t$b\r\n[type]\tBrick\r\n"),
                           section("%\t$a\r\n[type]\tbrick_text\r\n%\t$b\r\n[type]\tbrick\r\n"))
                  .empty());
}

TEST(DesignSaveRule, NamesTheLinesAWholeRewriteDrops) {
  // A whole rewrite would drop b's type line and its text line, since the window wrote neither
  // back.
  const std::set<DesignKey> lost = authoredLinesLost(kAuthored, loadedWith("10"), loadedWith("10"));
  EXPECT_EQ(lost, (std::set<DesignKey>{{"%\t$$I.sons.b", "(text)\tbutton"},
                                       {"%\t$$I.sons.b", "[type]\tbrick_Buton"}}));
  EXPECT_EQ(describeLostLines(lost), "$$I.sons.b: (text) button, [type] brick_Buton");
  // A different bracket or value form is no loss, and neither is a brick the user deleted. A brick
  // the load never showed is lost. List items written back as indexed members count as kept.
  const struct {
    const char* what;
    std::string authored, loaded, written;
    std::set<DesignKey> lost;
  } cases[] = {
      {"other brackets, another value form: kept",
       section("%\t$a\r\n[x]\t1\r\n(alignX)\tleft\r\n"), section("%\t$a\r\n(x)\t1\r\n"),
       section("%\t$a\r\n(x)\t1\r\n(alignX)\t1\r\n"), {}},
      {"a brick the user deleted: no loss", section("%\t$a\r\n(x)\t1\r\n%\t$gone\r\n(y)\t1\r\n"),
       section("%\t$a\r\n(x)\t1\r\n%\t$gone\r\n(y)\t1\r\n"), section("%\t$a\r\n(x)\t1\r\n"), {}},
      {"a brick the page never showed: lost", section("%\t$a\r\n(x)\t1\r\n%\t$gone\r\n(y)\t1\r\n"),
       section("%\t$a\r\n(x)\t1\r\n"), section("%\t$a\r\n(x)\t1\r\n"),
       {{"%\t$gone", "(y)\t1"}}},
      {"a list under the brick's path, written as its members: kept",
       section("%\t$l\r\n[type]\tbrick_ListBox\r\n%\t$l.cmds\r\n[]\tgo\r\n[]\tstop\r\n"),
       section("%\t$l\r\n[type]\tbrick_ListBox\r\n(cmds[0])\tgo\r\n(cmds[1])\tstop\r\n"),
       section("%\t$l\r\n[type]\tbrick_ListBox\r\n(cmds[0])\tgo\r\n(cmds[1])\tstop\r\n"), {}},
      {"a list item the rewrite drops: lost",
       section("%\t$l\r\n[type]\tbrick_ListBox\r\n%\t$l.cmds\r\n[]\tgo\r\n[]\tstop\r\n"),
       section("%\t$l\r\n[type]\tbrick_ListBox\r\n(cmds[0])\tgo\r\n"),
       section("%\t$l\r\n[type]\tbrick_ListBox\r\n(cmds[0])\tgo\r\n"), {{"%\t$l.cmds", "[]\tstop"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(authoredLinesLost(c.authored, c.loaded, c.written), c.lost);
  }
}

// loaded sets the baseline that changes compares a written form against.
TEST(DesignSaveState, AnUnchangedDesignIsNoChange) {
  DesignSave save;
  const std::string loaded = loadedWith("10");
  save.loaded(loaded);
  EXPECT_FALSE(save.changes(save.writtenCode(loaded)));
  // A timer's change with no input of the user's is no change of the design either.
  const std::string ticked = loadedWith("10", "(text)\t12:00\r\n");
  // A text line that appears with no user input between beforeInput and afterInput is not a
  // change.
  EXPECT_FALSE(save.changes(save.writtenCode(ticked)));
  save.beforeInput(ticked);
  // afterInput returns true here because the input moved b from 10 to 30.
  EXPECT_TRUE(save.afterInput(loadedWith("30", "(text)\t12:00\r\n")));
  // The written code keeps the user's move but not the timer's later text line, so it equals
  // loadedWith("30").
  const std::string written = save.writtenCode(loadedWith("30", "(text)\t12:01\r\n"));
  EXPECT_TRUE(save.changes(written));
  EXPECT_EQ(written, loadedWith("30"));
}

// The save's decision with the window's part played by the test: what loads back, what the
// user answers.
TEST(DesignSaveDecision, KeepsPatchesOrRewritesAskingFirst) {
  // The page has script lines around its design section, and every written form must keep them.
  const std::string page = "// script\r\n" + kAuthored + "// more\r\n";
  const std::string moved = loadedWith("40");
  std::string patched = page;
  // patched is the authored page with only b's x line replaced, in the window's bracket form.
  patched.replace(patched.find("[x]\t10"), 6, "(x)\t40");
  // whole is the page with the section as the window writes it, which drops b's type and text
  // lines.
  const std::string whole = "// script\r\n" + moved + "// more\r\n";
  const struct {
    const char* what;
    std::string shown;
    bool patchLoadsBack, wholeLoadsBack, agree;
    std::optional<std::string> written;
    std::vector<std::string> seen;  // the seams called, in order
  } cases[] = {
      {"unchanged: the text itself, nothing loaded", loadedWith("10"), true, true, true, page, {}},
      {"moved: the author's lines with the move", moved, true, true, true, patched, {"patch"}},
      {"the patch does not load back: the whole section, asked", moved, false, true, true, whole,
       {"patch", "whole", "ask"}},
      {"asked and refused: nothing", moved, false, true, false, std::nullopt,
       {"patch", "whole", "ask"}},
      {"neither loads back: nothing, not asked", moved, false, false, true, std::nullopt,
       {"patch", "whole"}},
  };
  // Each case records the seams called, in order: the patch check, the whole-section check, and
  // the question about lost lines.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DesignSave save;
    save.loaded(loadedWith("10"));
    // A shown form that differs from the load is entered as a user change, so the save has
    // something to write.
    if (c.shown != loadedWith("10")) {
      save.beforeInput(loadedWith("10"));
      ASSERT_TRUE(save.afterInput(c.shown));
    }
    std::vector<std::string> seen;
    DesignSave::Seams seams;
    // tell tells the whole-section check from the patch check. Each says the text loads back only
    // when it is the expected text and the case allows it.
    seams.loadsBack = [&](const std::string& text, const std::string&, bool, bool tell) {
      seen.push_back(tell ? "whole" : "patch");
      return tell ? (text == whole && c.wholeLoadsBack) : (text == patched && c.patchLoadsBack);
    };
    // The lines asked about must be b's type and text lines.
    seams.agreeToLose = [&](const std::set<DesignKey>& lines) {
      seen.push_back("ask");
      EXPECT_EQ(describeLostLines(lines), "$$I.sons.b: (text) button, [type] brick_Buton");
      return c.agree;
    };
    // No case here expects a refusal.
    seams.refuse = [&](SpliceFault) { seen.push_back("refuse"); };
    DesignSave::Request request;
    request.text = page;
    request.shown = c.shown;
    // nullopt means nothing is written; the unchanged case returns the page itself without calling
    // any seam.
    EXPECT_EQ(save.pageText(request, seams), c.written);
    EXPECT_EQ(seen, c.seen);
  }
}

}  // namespace
}  // namespace pageeditor
