// The line writers: both member forms, dotted keys, number spellings, and values that would
// break the line format.
#include <gtest/gtest.h>

#include "records_support.h"
#include "scada/bricks/records/background.h"
#include "scada/bricks/records/ldl_lines.h"

namespace {

// Each case writes into the same string, which still holds the previous case's line ("old" for the
// first case). The whole string is compared, so every writer must replace what the string held
// rather than append to it.
TEST(LdlLines, EachWriterGivesExactlyOneLine) {
  std::string out = "old";
  struct Case {
    const char* what;
    // This is a plain function pointer, so each case's lambda must capture nothing.
    void (*write)(std::string&);
    const char* line;
  } cases[] = {
      {"value line", [](std::string& o) { scadaLDL::writeLine("0", o, "canHitTest"); },
       "(canHitTest)\t0\r\n"},
      {"empty value", [](std::string& o) { scadaLDL::writeLine("", o, "x"); }, "(x)\t\r\n"},
      {"text line", [](std::string& o) { scadaLDL::writeTextLine("brick_Button", o, "type"); },
       "[type]\tbrick_Button\r\n"},
      {"negative int", [](std::string& o) { scadaLDL::writeInt("x", -12, o); }, "(x)\t-12\r\n"},
      {"dotted", [](std::string& o) { scadaLDL::writeDotted("a", o, "left", "margin"); },
       "(margin.left)\ta\r\n"},
      {"dotted int", [](std::string& o) { scadaLDL::writeDottedInt("x", o, "bgn.shadow", 3); },
       "(bgn.shadow.x)\t3\r\n"},
      {"real as the runtime spells it", [](std::string& o) { scadaLDL::writeFontAutoSize(o, 1.25); },
       "(font.autoSizeRate)\t1.2500\r\n"},
      {"line breaks in a value", [](std::string& o) { scadaLDL::writeLine("a\r\nb\nc", o, "tip"); },
       "(tip)\ta\r\n\tb\r\n\tc\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.write(out);
    EXPECT_EQ(out, c.line);
  }
}

// The alt text carries a CR LF followed by what looks like a member line. The writer puts a tab
// before every continued line, so the reader keeps the text inside bgn.alt and the page gains no
// top-level canHitTest.
TEST(LdlLines, AScriptsLineBreakCannotAddMembersToASavedPage) {
  scadaBgn b;
  b.type = scadaBgn::Image;
  b.alt = "text\r\n(canHitTest)\t0";
  const std::string lines = b.write();
  EXPECT_EQ(lines, "[bgn.type]\timage\r\n[bgn.alt]\ttext\r\n\t(canHitTest)\t0\r\n");
  // The lines are read back through the runtime's own LDL reader.
  YUB_X page = records_test::objectFromLdl(lines);
  EXPECT_TRUE(records_test::memberOf(page, "canHitTest").isNone());
  // the text comes back whole
  YUB_X alt = records_test::memberOf(records_test::memberOf(page, "bgn"), "alt");
  EXPECT_STREQ(alt.getCStr(), "text\r\n(canHitTest)\t0");
}

}  // namespace
