// Design texts taken apart into sections and keyed lines: written back byte for byte, the
// keys two texts differ in, and the merge a design save writes.
#include <gtest/gtest.h>

#include "pageeditor/design_text.h"

namespace pageeditor {
namespace {

// Wraps section text in the design-block markers and the LDL tags, all with CRLF line ends; every
// design text in these tests is built this way.
std::string page(const std::string& sections) {
  return "#begin design scada\r\n<LDL>\r\n" + sections + "</LDL>\r\n#end design scada\r\n";
}

// The root brick $$I, of type brick_combination, followed by the header of its $$I.sons section;
// callers append that section's "[]\t$name" child lines and then the sections that follow.
const std::string kRoot = "\r\n%\t$$I\r\n[type]\tbrick_combination\r\n\r\n%\t$$I.sons\r\n";

TEST(DesignTextLines, WritesBackEveryByte) {
  // Cases: an empty text, an empty page, blank lines plus a tab-led continuation line ("\ttwo"),
  // and script lines before <LDL>. Each must come back byte for byte.
  for (const std::string& text :
       {std::string(), page(""), page(kRoot + "[]\t$a\r\n\r\n\r\n%\t$a\r\n(x)\t1\r\n(tip)\tone\r\n\ttwo\r\n\r\n"),
        std::string("#begin design scada\r\n$$Template = newObject() ;\r\n<LDL>\r\n%\t$$Template\r\n"
                    "</LDL>\r\n#end design scada\r\n")}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(writeDesignText(parseDesignText(text)), text);
  }
  // A tab-led line continues the previous key's value even when it reads like a section header. So
  // "\t%\tnot a section" opens no second section and adds no second keyed line.
  const DesignText parsed = parseDesignText(page("\r\n%\t$a\r\n(tip)\tone\r\n\t%\tnot a section\r\n"));
  ASSERT_EQ(parsed.sections.size(), 1u);
  ASSERT_EQ(parsed.sections[0].lines.size(), 1u);
  // The key keeps its brackets: "(tip)", not "tip".
  EXPECT_EQ(parsed.sections[0].lines[0].key, "(tip)");
}

TEST(DesignTextLines, ChangedKeysNameTheBricksAndKeys) {
  const DesignText before = parseDesignText(
      page(kRoot + "[]\t$a\r\n\r\n%\t$a\r\n(x)\t1\r\n(text)\tA\r\n\r\n%\t$gone\r\n(x)\t0\r\n"));
  const DesignText after = parseDesignText(
      page(kRoot + "[]\t$a\r\n[]\t$new\r\n\r\n%\t$a\r\n(x)\t2\r\n(text)\tA\r\n(visible)\t0\r\n\r\n"
                   "%\t$new\r\n(x)\t5\r\n"));
  // A key is a (section header, key) pair. Here $a (x) changed from 1 to 2, and (visible) and the
  // $new bricks were added. The whole $gone section was removed. (text) A is unchanged and absent.
  // A child line's key includes its value, as "[]\t$new".
  const std::set<DesignKey> changed = changedKeys(before, after);
  EXPECT_EQ(changed, (std::set<DesignKey>{{"%\t$$I.sons", "[]\t$new"},
                                          {"%\t$a", "(x)"},
                                          {"%\t$a", "(visible)"},
                                          {"%\t$gone", "(x)"},
                                          {"%\t$new", "(x)"}}));
  // Keys are grouped under each section name without its "%\t", sorted within the section, and the
  // groups are joined with "; ".
  EXPECT_EQ(describeKeys(changed), "$$I.sons: []\t$new; $a: (visible), (x); $gone: (x); $new: (x)");
  // With a limit of 2, the first two keys are written and the rest become "...".
  EXPECT_EQ(describeKeys(changed, 2), "$$I.sons: []\t$new; $a: (visible), ...");
  // Identical texts differ in no key.
  EXPECT_TRUE(changedKeys(before, before).empty());
}

TEST(DesignTextLines, MergeKeepsTheDesignedValuesUnderTheUsersEdits) {
  // `designed` is the design as loaded. Each case's `now` is what the running page holds at save
  // time, and `edited` lists the keys the user changed.
  const std::string designed =
      page(kRoot + "[]\t$a\r\n[]\t$clock\r\n\r\n%\t$a\r\n(x)\t1\r\n(y)\t1\r\n\r\n"
                   "%\t$clock\r\n(x)\t9\r\n(text)\t--:--\r\n(tip)\tnow\r\n(color)\tRed\r\n\r\n");
  // A name for the trace, the page's current text, the user's keys and the expected written text.
  struct Case {
    const char* name;
    std::string now;
    std::set<DesignKey> edited;
    std::string written;
  } cases[] = {
      {"nothing edited: the design as loaded",
       page(kRoot + "[]\t$a\r\n[]\t$clock\r\n\r\n%\t$a\r\n(x)\t1\r\n(y)\t1\r\n\r\n"
                    "%\t$clock\r\n(x)\t9\r\n(text)\t09:34\r\n(visible)\t0\r\n(color)\tRed\r\n\r\n"),
       {}, designed},
      {"the user's move kept, the script's text and hiding not, a dropped tip back in place",
       page(kRoot + "[]\t$a\r\n[]\t$clock\r\n\r\n%\t$a\r\n(x)\t6\r\n(y)\t1\r\n\r\n"
                    "%\t$clock\r\n(x)\t9\r\n(text)\t09:34\r\n(visible)\t0\r\n(color)\tRed\r\n\r\n"),
       {{"%\t$a", "(x)"}},
       page(kRoot + "[]\t$a\r\n[]\t$clock\r\n\r\n%\t$a\r\n(x)\t6\r\n(y)\t1\r\n\r\n"
                    "%\t$clock\r\n(x)\t9\r\n(text)\t--:--\r\n(tip)\tnow\r\n(color)\tRed\r\n\r\n")},
      {"a brick the user made and one the user deleted",
       page(kRoot + "[]\t$a\r\n[]\t$b\r\n\r\n%\t$a\r\n(x)\t1\r\n(y)\t1\r\n\r\n"
                    "%\t$b\r\n(x)\t3\r\n\r\n"),
       {{"%\t$$I.sons", "[]\t$b"}, {"%\t$$I.sons", "[]\t$clock"}, {"%\t$b", "(x)"}},
       page(kRoot + "[]\t$a\r\n[]\t$b\r\n\r\n%\t$a\r\n(x)\t1\r\n(y)\t1\r\n\r\n"
                    "%\t$b\r\n(x)\t3\r\n\r\n")},
      {"a brick the page's script deleted goes back, one it made stays out",
       page(kRoot + "[]\t$a\r\n[]\t$made\r\n\r\n%\t$a\r\n(x)\t1\r\n(y)\t1\r\n\r\n"
                    "%\t$made\r\n(x)\t5\r\n\r\n"),
       {},
       designed},
      {"the user's move kept beside a brick the page's script deleted",
       page(kRoot + "[]\t$clock\r\n\r\n%\t$clock\r\n(x)\t2\r\n(text)\t--:--\r\n"
                    "(tip)\tnow\r\n(color)\tRed\r\n\r\n"),
       {{"%\t$clock", "(x)"}},
       page(kRoot + "[]\t$a\r\n[]\t$clock\r\n\r\n%\t$a\r\n(x)\t1\r\n(y)\t1\r\n\r\n"
                    "%\t$clock\r\n(x)\t2\r\n(text)\t--:--\r\n(tip)\tnow\r\n(color)\tRed\r\n\r\n")},
      {"a key the user removed stays out",
       page(kRoot + "[]\t$a\r\n[]\t$clock\r\n\r\n%\t$a\r\n(x)\t1\r\n(y)\t1\r\n\r\n"
                    "%\t$clock\r\n(x)\t9\r\n(text)\t--:--\r\n(color)\tRed\r\n\r\n"),
       {{"%\t$clock", "(tip)"}},
       page(kRoot + "[]\t$a\r\n[]\t$clock\r\n\r\n%\t$a\r\n(x)\t1\r\n(y)\t1\r\n\r\n"
                    "%\t$clock\r\n(x)\t9\r\n(text)\t--:--\r\n(color)\tRed\r\n\r\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the edited keys come from `now`; everything else reverts to `designed`. In case 2, $a
    // (x) stays at 6, while $clock's text goes back from 09:34 to --:--, (visible) is dropped and
    // (tip) returns.
    EXPECT_EQ(mergeDesign(parseDesignText(designed), parseDesignText(c.now), c.edited), c.written);
  }
}

// A new layout's geometry taken into the design as loaded: changed, added and removed lines.
TEST(DesignTextLines, TakeKeysCopiesTheKeysLines) {
  // "(x)\t" with an empty value is still a keyed line.
  DesignText designed = parseDesignText(
      page("\r\n%\t$a\r\n(x)\t\r\n(width)\t\r\n(text)\t--\r\n(tip)\tgone\r\n\r\n"));
  const DesignText laid = parseDesignText(
      page("\r\n%\t$a\r\n(x)\t50.0000%\r\n(width)\t\r\n(text)\t12:00\r\n(color)\tRed\r\n\r\n"
           "%\t$b\r\n(x)\t1\r\n"));
  // Listed keys only. $a (x) takes 50.0000%, (tip) goes because `laid` lacks it, and (color) is
  // added. The unlisted (text) stays "--".
  takeKeys(designed, laid,
           {{"%\t$a", "(x)"}, {"%\t$a", "(tip)"}, {"%\t$a", "(color)"}, {"%\t$b", "(x)"}});
  // The added (color) line lands after the section's trailing blank line. $b gets nothing, since
  // `designed` has no $b section.
  EXPECT_EQ(writeDesignText(designed),
            page("\r\n%\t$a\r\n(x)\t50.0000%\r\n(width)\t\r\n(text)\t--\r\n\r\n(color)\tRed\r\n"));
}

}  // namespace
}  // namespace pageeditor
