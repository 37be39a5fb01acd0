// Ini text: reading keys and editing one key while keeping every other byte.
#include <gtest/gtest.h>

#include "datastore/profile_text.h"

namespace {

using namespace datastore::profile;

// Two [Args] sections, a key padded with blanks on both sides, comment and blank lines, quoted
// values, an empty value and a line without '=' give the readers' edge cases in one CRLF text.
const char kConfig[] =
    "; browser settings\r\n"
    "[Args]\r\n"
    "HtmlSwitchCtrlMode=1\r\n"
    "  defaultBrowserType = 0  \r\n"
    "; engines follow\r\n"
    "\r\n"
    "[SearchEngines]\r\n"
    "Engine1=https://example.org/search?q=\r\n"
    "quoted=\"  spaced  \"\r\n"
    "single='x'\r\n"
    "empty=\r\n"
    "noequals\r\n"
    "[Args]\r\n"
    "late=1\r\n";

// Keys and values are trimmed, and one pair of double or single quotes is stripped with the blanks
// inside kept, so quoted reads as two blanks, spaced, two blanks. A line without '=' and a comment
// line are no keys, so both read as missing.
TEST(ProfileText, FindsValues) {
  struct Case {
    const char* section;
    const char* key;
    const char* expected;  // null: missing
  } cases[] = {
      {"Args", "HtmlSwitchCtrlMode", "1"},
      {"args", "HTMLSWITCHCTRLMODE", "1"},  // names without regard to case
      {" Args ", " defaultBrowserType", "0"},  // given names are trimmed too
      {"Args", "defaultBrowserType", "0"},
      {"SearchEngines", "Engine1", "https://example.org/search?q="},
      {"SearchEngines", "quoted", "  spaced  "},
      {"SearchEngines", "single", "x"},
      {"SearchEngines", "empty", ""},
      {"SearchEngines", "Engine2", nullptr},
      {"SearchEngines", "noequals", nullptr},
      {"SearchEngines", "; engines follow", nullptr},
      {"Args", "late", nullptr},  // only the first section of a name counts
      {"Missing", "Engine1", nullptr},
      {"", "x", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    std::optional<std::string> value = findValue(kConfig, c.section, c.key);
    // value_or turns a value that should be there but is missing into a readable mismatch instead
    // of the exception value() would throw.
    if (c.expected == nullptr) EXPECT_FALSE(value.has_value());
    else EXPECT_EQ(value.value_or("(missing)"), c.expected);
  }
}

TEST(ProfileText, DoubleByteNamesCompareExactly) {
  // 设置 (C9E8 D6C3) as a section; "\x81\x41" and "\x81\x61" differ only in a second byte
  // that looks like a letter and must not be folded.
  const char text[] = "[\xC9\xE8\xD6\xC3]\r\n\x81\x41=1\r\n[x\x81]]\r\nk=2\r\n";
  EXPECT_EQ(findValue(text, "\xC9\xE8\xD6\xC3", "\x81\x41").value_or("-"), "1");
  EXPECT_FALSE(findValue(text, "\xC9\xE8\xD6\xC3", "\x81\x61").has_value());
  // The header [x\x81]] yields the section x\x81], so the ']' right after byte 0x81 belongs to the
  // name and the header closes at the next ']'.
  EXPECT_EQ(findValue(text, "x\x81]", "k").value_or("-"), "2");
}

TEST(ProfileText, IntegersAsTheProfileReaderReadsThem) {
  struct Case {
    const char* text;
    int32_t expected;
  } cases[] = {
      {"", 0},      {"abc", 0},     {"12", 12},       {"  -7", -7},  {"+3", 3},
      {"12abc", 12}, {"0x1F", 31},  {"0X1f", 31},     {"0o17", 15},  {"0b101", 5},
      {"007", 7},   {"1.9", 1},     {"4294967295", -1}, {"- 1", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(intOfValue(c.text), c.expected);
  }
}

// Values may hold '=', brackets and ';' but no CR or LF. A name is refused with a line break or
// when blank after trimming; a section is also refused with ']', and a key with '=' or a leading
// '[' or ';'.
TEST(ProfileText, WritableNamesAndValues) {
  EXPECT_TRUE(isWritable("Args", "key", "any value = with [brackets] ; and more"));
  EXPECT_TRUE(isWritable("Args", "key", ""));
  EXPECT_FALSE(isWritable("Args", "key", "two\r\nlines"));
  EXPECT_FALSE(isWritable("Args", "key", "cr\ronly"));
  EXPECT_FALSE(isWritable("Ar\ngs", "key", "v"));
  EXPECT_FALSE(isWritable("Args]", "key", "v"));
  EXPECT_FALSE(isWritable("  ", "key", "v"));
  EXPECT_FALSE(isWritable("Args", "", "v"));
  EXPECT_FALSE(isWritable("Args", "a=b", "v"));
  EXPECT_FALSE(isWritable("Args", "[x", "v"));
  EXPECT_FALSE(isWritable("Args", ";x", "v"));
  EXPECT_FALSE(isWritable("Args", "k\n", "v"));
}

// An update replaces only the text after '=' and drops the blanks that followed the old value,
// keeping the indent and the key's own case. A new key goes right after the section's last key
// line, ahead of blank and comment lines, and takes the text's line end, CRLF for an empty text.
TEST(ProfileText, WritingChangesOnlyWhatItMust) {
  struct Case {
    const char* name;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
  } cases[] = {
      {"new file", "", "Args", "k", "1", "[Args]\r\nk=1\r\n"},
      {"update keeps spacing, comments and order",
       "; c\r\n[Args]\r\n  Key = old  \r\nz=9\r\n", "args", "KEY", "new",
       "; c\r\n[Args]\r\n  Key = new\r\nz=9\r\n"},
      {"update of the first section of a name", "[A]\r\nk=1\r\n[A]\r\nk=2\r\n", "A", "k", "3",
       "[A]\r\nk=3\r\n[A]\r\nk=2\r\n"},
      {"new key after the section's last key, before a comment about the next section",
       "[A]\r\na=1\r\nb=2\r\n\r\n; about B\r\n[B]\r\nc=3\r\n", "A", "n", "v",
       "[A]\r\na=1\r\nb=2\r\nn=v\r\n\r\n; about B\r\n[B]\r\nc=3\r\n"},
      {"new key in a section without keys", "[A]\r\n; none\r\n[B]\r\n", "A", "n", "v",
       "[A]\r\nn=v\r\n; none\r\n[B]\r\n"},
      {"new key when the section's last line has no line end", "[A]\r\na=1", "A", "n", "v",
       "[A]\r\na=1\r\nn=v\r\n"},
      // fuzz find: a last line ending in a lone CR has no line end of its own
      {"new key when the section's last line ends in a lone CR", "[A]\r\na=1\r", "A", "n", "v",
       "[A]\r\na=1\r\r\nn=v\r\n"},
      {"new section at the end, after a blank line", "[A]\r\na=1\r\n", "B", "n", "v",
       "[A]\r\na=1\r\n\r\n[B]\r\nn=v\r\n"},
      {"new section after a text without a final line end", "[A]\r\na=1", "B", "n", "v",
       "[A]\r\na=1\r\n\r\n[B]\r\nn=v\r\n"},
      {"LF text keeps LF", "[A]\na=1\n", "A", "b", "2", "[A]\na=1\nb=2\n"},
      {"update of the last line without a line end", "[A]\na=1", "A", "a", "22", "[A]\na=22"},
      {"names are written trimmed", "", " A ", " k ", "v", "[A]\r\nk=v\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string after = withValue(c.before, c.section, c.key, c.value);
    EXPECT_EQ(after, c.after);
    // Each result must give back the written value under the section and key exactly as the case
    // passed them, untrimmed and in any letter case.
    EXPECT_EQ(findValue(after, c.section, c.key).value_or("(missing)"), c.value);
  }
}

}  // namespace
