/*
 * Checks the GBK byte helpers: which bytes open a two-byte character, how long the character at a
 * position is, and where a text may be cut without splitting a pair. One test runs every byte
 * value, followed by 'A', through the codec's own conversion, so isLeadByte and toUtf16 must agree
 * on what a lead byte is.
 */
#include "platform/gbk.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/codec.h"

namespace gbk = platform::gbk;

TEST(Gbk, LeadBytesOfTheCodePageAndOfScripts) {
  struct Case {
    unsigned char byte;
    bool lead, scriptLead;
  } cases[] = {
      {0x00, false, false}, {0x5C, false, false}, {0x7F, false, false}, {0x80, false, true},
      {0x81, true, true},   {0xA1, true, true},   {0xFE, true, true},   {0xFF, false, true},
  };
  // Each byte goes in both as unsigned char and as char, so the char overloads must answer the
  // same for bytes from 0x80 up, which are negative where char is signed; isScriptLeadByte also
  // says true for 0x80 and 0xFF, which isLeadByte does not.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    EXPECT_EQ(gbk::isLeadByte(c.byte), c.lead);
    EXPECT_EQ(gbk::isLeadByte(static_cast<char>(c.byte)), c.lead);
    EXPECT_EQ(gbk::isScriptLeadByte(static_cast<char>(c.byte)), c.scriptLead);
  }
}

// The lead bytes are exactly those the codec reads as the first of two bytes.
TEST(Gbk, LeadBytesAgreeWithTheCodec) {
  // A lead byte followed by 'A' must convert to one UTF-16 unit, the pair; any other byte must
  // either fail or give two units, one per byte, e.g. 0x41 'A' gives two.
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const std::string text{static_cast<char>(b), 'A'};
    std::u16string out;
    const bool converted = platform::toUtf16(text, platform::CodePage::Gbk, out);
    if (gbk::isLeadByte(static_cast<unsigned char>(b)))
      EXPECT_TRUE(converted && out.size() == 1);
    else
      EXPECT_TRUE(!converted || out.size() == 2);
  }
}

TEST(Gbk, CharacterLengths) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t pos, length;
  } cases[] = {
      {"ASCII", "ab", 0, 1},
      {"lead and a backslash", "\x81\\", 0, 2},
      {"0xFE opens a pair", "\xFE" "A", 0, 2},
      {"0x80 alone", "\x80" "A", 0, 1},
      {"0xFF alone", "\xFF" "A", 0, 1},
      {"lead at the end alone", "A\x81", 1, 1},
      {"lone lead as the whole text", "\xD6", 0, 1},
  };
  // A lead byte counts 2 whenever some byte follows it, even a backslash or a byte below 0x81;
  // only a lead in the last position counts 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(gbk::charLengthAt(c.text, c.pos), c.length);
  }
}

TEST(Gbk, CutsNeverSplitACharacter) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t at, cut;
  } cases[] = {
      {"start", "\xD6\xD0", 0, 0},
      {"between the bytes of a pair", "\xD6\xD0", 1, 0},
      {"after a pair", "\xD6\xD0", 2, 2},
      {"run of leads pairs from its first", "A\xD6\xD0\xCE\xC4", 4, 3},
      {"trail below 0x81 ends the run", "\xD6\x5C\xD6\xD0", 3, 2},
      {"0x80 ends the run", "\x81\x80\x81", 2, 2},
      {"0xFF ends the run", "\xFF\xD6\xD0", 2, 1},
      {"lead left alone at the end", "AB\x81", 3, 2},
      {"empty text", "", 0, 0},
  };
  // In a run of lead bytes pairing starts at the run's first byte: in "A" D6 D0 CE C4 the pairs
  // are 1–2 and 3–4, so a cut at 4 would split the second pair and comes back as 3; any byte
  // outside 0x81–0xFE ends the run.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(gbk::cutBefore(c.text, c.at), c.cut);
  }
}
