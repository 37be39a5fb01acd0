// The design-section splice over bytes, every case of a save from the design tab.
#include <gtest/gtest.h>

#include "pageeditor/brick_status.h"
#include "pageeditor/section_splice.h"

namespace pageeditor {
namespace {

// A complete design section in CR LF form, with both markers and a closing CR LF; it is the code
// spliced in, written byte for byte into CR LF files and through lf() into LF files.
constexpr char kSection[] = "#begin design scada\r\n<LDL>\r\nNEW\r\n</LDL>\r\n#end design scada\r\n";

// The text with its CR LF line ends written as LF.
std::string lf(const std::string& text) { return withLineEnds(text, "\n"); }

// The first begin marker and the next end marker bound what is replaced, and a line end right
// after the end marker goes with it: an end marker followed by CR LF and B yields d then B, with
// no doubled line. Text after the end marker on its own line stays behind the new section. Markers
// match only as written, so "#Begin" counts as no begin and leaves an end without one.
TEST(SectionSplice, EveryFileShape) {
  const std::string d = kSection;
  struct Case {
    const char* name;
    // Whether the file was read, is missing or could not be read; a missing file given code yields
    // the section alone, the same as an empty file that was read.
    PageFile file;
    std::string text;
    std::string code;
    // With a fault, expected is empty: a refusal returns no text at all, not the original text.
    SpliceFault fault;
    std::string expected;
  } cases[] = {
      // Refusals first: nothing is written.
      {"unreadable file", PageFile::unreadable, "", d, SpliceFault::unreadable, ""},
      {"empty code", PageFile::read, "A\r\n#begin design scada\r\n#end design scada\r\n", "",
       SpliceFault::noDesignCode, ""},
      {"empty code, missing file", PageFile::missing, "", "", SpliceFault::noDesignCode, ""},
      {"begin without end", PageFile::read, "A\r\n#begin design scada\r\nOLD\r\n", d,
       SpliceFault::badMarkers, ""},
      {"end before begin", PageFile::read,
       "A\r\n#end design scada\r\nB\r\n#begin design scada\r\n", d, SpliceFault::badMarkers, ""},
      {"end without begin", PageFile::read, "A\r\n#end design scada\r\n", d,
       SpliceFault::badMarkers, ""},
      {"begin marker written otherwise", PageFile::read,
       "#Begin design scada\r\n#end design scada\r\n", d, SpliceFault::badMarkers, ""},
      // Writes.
      {"missing file", PageFile::missing, "", d, SpliceFault::none, d},
      {"line before and after", PageFile::read,
       "A\r\n#begin design scada\r\nOLD\r\n#end design scada\r\nB\r\n", d, SpliceFault::none,
       "A\r\n" + d + "B\r\n"},
      {"saved again: the same bytes", PageFile::read, "A\r\n" + d + "B\r\n", d,
       SpliceFault::none, "A\r\n" + d + "B\r\n"},
      {"empty lines after the section kept", PageFile::read, "A\r\n" + d + "\r\n\r\nB\r\n", d,
       SpliceFault::none, "A\r\n" + d + "\r\n\r\nB\r\n"},
      // A file whose lines end in LF: the section's lines take LF too.
      {"a bare LF after the old marker", PageFile::read,
       "#begin design scada\nOLD\n#end design scada\nB\n", d, SpliceFault::none,
       lf(d) + "B\n"},
      {"LF lines before and after", PageFile::read,
       "A\n#begin design scada\nOLD\n#end design scada\nB\n", d, SpliceFault::none,
       "A\n" + lf(d) + "B\n"},
      {"LF file saved again: the same bytes", PageFile::read, "A\n" + lf(d) + "B\n", d,
       SpliceFault::none, "A\n" + lf(d) + "B\n"},
      {"text after the old marker on its line", PageFile::read,
       "#begin design scada\r\n#end design scada // done\r\n", d, SpliceFault::none,
       d + " // done\r\n"},
      {"marker at offset 0", PageFile::read, "#begin design scada\r\nOLD\r\n#end design scada\r\n",
       d, SpliceFault::none, d},
      {"end marker ends the file", PageFile::read,
       "A\r\n#begin design scada\r\nOLD\r\n#end design scada", d, SpliceFault::none, "A\r\n" + d},
      {"only the first section replaced", PageFile::read,
       "#begin design scada\r\n#end design scada\r\nX\r\n#begin design scada\r\n"
       "#end design scada\r\n",
       d, SpliceFault::none,
       d + "X\r\n#begin design scada\r\n#end design scada\r\n"},
      {"no markers: appended after a CR LF", PageFile::read, "$a = 1;", d, SpliceFault::none,
       "$a = 1;\r\n" + d},
      {"no markers, ends with CR LF", PageFile::read, "$a = 1;\r\n", d, SpliceFault::none,
       "$a = 1;\r\n" + d},
      {"no markers, ends with a bare LF", PageFile::read, "$a = 1;\n", d, SpliceFault::none,
       "$a = 1;\n" + lf(d)},
      {"empty file", PageFile::read, "", d, SpliceFault::none, d},
      {"GBK bytes kept", PageFile::read,
       "// \xd6\xd0\xce\xc4\r\n#begin design scada\r\n#end design scada\r\n\xb2\xe2\r\n", d,
       SpliceFault::none, "// \xd6\xd0\xce\xc4\r\n" + d + "\xb2\xe2\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without markers the section is appended, after a line end only when the text lacks one: "$a
    // = 1;" gains CR LF first, while text ending in LF takes the LF form of the section directly.
    Splice got = spliceDesignSection(c.file, c.text, c.code);
    EXPECT_EQ(got.fault, c.fault);
    EXPECT_EQ(got.text, c.expected);
  }
}

// lineEndOf picks the line end the section takes: any CR LF makes it CR LF, LF alone makes it LF,
// and a text with no line end at all defaults to CR LF.
TEST(SectionSplice, LineEndsOfAText) {
  struct Case {
    const char* text;
    const char* lineEnd;
  } cases[] = {
      {"", "\r\n"},          {"no line", "\r\n"},     {"a\r\nb\r\n", "\r\n"},
      {"a\nb\n", "\n"},        {"a\nb\r\n", "\r\n"},  // one CR LF: the file is CR LF
      {"a\rb\n", "\n"},       // a CR alone ends no line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(lineEndOf(c.text), c.lineEnd);
  }
  // withLineEnds rewrites CR LF and LF to the given end but leaves a lone CR as it is.
  EXPECT_EQ(withLineEnds("a\r\nb\nc\rd", "\n"), "a\nb\nc\rd");
  EXPECT_EQ(withLineEnds("a\r\nb\nc", "\r\n"), "a\r\nb\r\nc");
}

// sectionListsBricks is true only for a [] line after the begin marker and before the end marker,
// or before the text's end when no end marker follows; [] lines outside the section do not count,
// and neither do section headers with no [] line under them.
TEST(SectionSplice, BricksListedInTheSection) {
  struct Case {
    const char* text;
    bool listed;
  } cases[] = {
      {"", false},
      {"[]\t$x\r\n", false},  // no section
      {"#begin design scada\r\n<LDL>\r\n%\t$$I\r\n%\t$$I.sons\r\n\r\n</LDL>\r\n#end design scada\r\n",
       false},
      {"#begin design scada\r\n<LDL>\r\n%\t$$I.sons\r\n[]\t$red\r\n</LDL>\r\n#end design scada\r\n",
       true},
      {"#begin design scada\r\n#end design scada\r\n[]\t$after\r\n", false},
      {"#begin design scada\n[]\t$x\n", true},  // no end: to the end of the text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(sectionListsBricks(c.text), c.listed);
  }
}

}  // namespace
}  // namespace pageeditor

namespace pageeditor {
namespace {

// normaliseBrickStatus turns a negative width or height into the rectangle it covers: x:100
// width:-30 right:70 becomes x:70 width:30 right:100, and y:80 height:-50 bottom:30 becomes y:30
// height:50 bottom:80. Text it cannot read as a status, including one with a non-numeric value,
// comes back unchanged, and so does a zero width. The name before the brace is kept byte for byte.
TEST(BrickStatus, NegativeSizesShowTheCoveredRectangle) {
  struct Case {
    const char* text;
    const char* shown;
  } cases[] = {
      {"not a status text", "not a status text"},
      {"$b{ x:1, y:2, width:3, height:oops,  right:4, bottom:5 }",
       "$b{ x:1, y:2, width:3, height:oops,  right:4, bottom:5 }"},
      {"$brick0{ x:10, y:20, width:30, height:40,  right:40, bottom:60 }",
       "$brick0{ x:10, y:20, width:30, height:40,  right:40, bottom:60 }"},
      {"$brick0{ x:100, y:80, width:-30, height:40,  right:70, bottom:120 }",
       "$brick0{ x:70, y:80, width:30, height:40,  right:100, bottom:120 }"},
      {"$brick0{ x:100, y:80, width:-30, height:-50,  right:70, bottom:30 }",
       "$brick0{ x:70, y:30, width:30, height:50,  right:100, bottom:80 }"},
      {"\xd6\xd0{ x:5, y:5, width:0, height:-5,  right:5, bottom:0 }",
       "\xd6\xd0{ x:5, y:0, width:0, height:5,  right:5, bottom:5 }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(normaliseBrickStatus(c.text), c.shown);
  }
}

}  // namespace
}  // namespace pageeditor
