// The scanner's token stream, its scan-time work and its messages, driven token by token.
#include <gtest/gtest.h>

#include <string>

#include "grammar.hh"
#include "recorder.h"

namespace script::test {
namespace {

std::string tokenText(int token, const TokenValue& v, Recorder& r) {
  static const struct { int token; const char* name; } names[] = {
      {TK_AND, "AND"}, {TK_OR, "OR"}, {TK_NOT, "NOT"}, {TK_POW, "POW"}, {TK_EQ, "EQ"},
      {TK_NE, "NE"}, {TK_GT, "GT"}, {TK_LT, "LT"}, {TK_GE, "GE"}, {TK_LE, "LE"},
      {TK_ARROW, "ARROW"}, {TK_INC, "INC"}, {TK_DEC, "DEC"}, {TK_ADDEQ, "ADDEQ"},
      {TK_SUBEQ, "SUBEQ"}, {TK_MULEQ, "MULEQ"}, {TK_DIVEQ, "DIVEQ"}, {TK_RETURN, "RETURN"},
      {TK_IF, "IF"}, {TK_ELSE, "ELSE"}, {TK_DO, "DO"}, {TK_WHILE, "WHILE"},
      {TK_BREAK, "BREAK"}, {TK_CONTINUE, "CONTINUE"}, {TK_FOR, "FOR"},
      {TK_FUNCTION, "FUNCTION"}, {TK_CLASS, "CLASS"}, {TK_STATIC, "STATIC"},
      {TK_EXTERN, "EXTERN"}, {TK_INCLUDE, "INCLUDE"}};
  switch (token) {
    case TK_INTEGER: return std::to_string(v.i);
    case TK_REAL: return realText(v.d);
    case TK_NAME: return "n:" + r.text(v.i);
    case TK_VAR: case TK_STRING: return r.text(v.i);
  }
  for (const auto& n : names)
    if (n.token == token) return n.name;
  if (token > 0 && token < 256) return std::string(1, static_cast<char>(token));
  return "#" + std::to_string(token);
}

struct Scan {
  std::string tokens;  // tokens and data blocks in scan order
  std::string out;     // what was written to standard output
};

Scan scan(std::string_view text) {
  Recorder r;
  r.recordScanWork = false;
  r.lexer().setSource(text);
  testing::internal::CaptureStdout();
  TokenValue v{};
  for (int t; (t = r.lexer().next(v)) != 0;) r.trace.push_back(tokenText(t, v, r));
  return {r.joined(), testing::internal::GetCapturedStdout()};
}

struct Case {
  const char* text;
  const char* tokens;
  const char* out = "";
};

void runTable(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->text);
    const Scan s = scan(c->text);
    EXPECT_EQ(s.tokens, c->tokens);
    EXPECT_EQ(s.out, c->out);
  }
}

TEST(Scanner, Numbers) {
  static const Case cases[] = {
      {"0 0x1F 0X1f 1 42", "0 31 31 1 42"},
      {"010 007 1. .5 1.5e3 .5e-3 0e1 1e5 1.e2", "10.0 7.0 1.0 0.5 1500.0 5e-04 0.0 1e+05 100.0"},
      // Split tokens: no digit after the prefix or the exponent mark.
      {"0x", "0 n:x"},
      {"0xg1", "0 n:xg1"},
      {"1e", "1 n:e"},
      {"1e+", "1 n:e +"},
      {"1.5.3", "1.5 0.3"},
      {"x.5", "n:x 0.5"},
      // Integers saturate silently, hexadecimal too.
      {"2147483647 2147483648 99999999999999999999", "2147483647 2147483647 2147483647"},
      {"0xFFFFFFFF 0x80000000 0x7fffffff", "2147483647 2147483647 2147483647"},
      {"1e999", "inf", "number too big\n"},
      {"1e-999 4.9e-324", "0.0 5e-324"},
      {"true false NULL true1 NULLx True", "1 0 0 n:true1 n:NULLx n:True"},
  };
  runTable(std::begin(cases), std::end(cases));
}

TEST(Scanner, KeywordsOperatorsAndNames) {
  static const Case cases[] = {
      {"do while continue break return if else for function class static extern include",
       "DO WHILE CONTINUE BREAK RETURN IF ELSE FOR FUNCTION CLASS STATIC EXTERN INCLUDE"},
      {"and or not && || ! != <> == -> >= <= > < ++ -- += -= *= /= **",
       "AND OR NOT AND OR NOT NE NE EQ ARROW GE LE GT LT INC DEC ADDEQ SUBEQ MULEQ DIVEQ POW"},
      {"+ - * / % = : @ ; , . [ ] { } ( )", "+ - * / % = : @ ; , . [ ] { } ( )"},
      {"+++ ---> ***", "INC + DEC ARROW POW *"},
      // Keywords are whole, case-sensitive words.
      {"iffy do_it classes If WHILE notx", "n:iffy n:do_it n:classes n:If n:WHILE n:notx"},
      {"Util::trim Ns::2d a:: b::c::d", "n:Util::trim n:Ns::2d n:a : : n:b::c : : n:d"},
      {"$a $$main $a::b $$a::b $_1", "$a $$main $a::b $$a::b $_1"},
      {"$a::1", "$a : : 1"},
      {"$1", "1", "invalid character '0x24'\n"},
      {"$$$x", "$$x", "invalid character '0x24'\n"},
      {"$$ 1", "1", "invalid character '0x24'\ninvalid character '0x24'\n"},
      // "Util::" then a GBK word: one name.
      {"Util::\xb4\xf2\xd3\xa1\xd0\xd0", "n:Util::\xb4\xf2\xd3\xa1\xd0\xd0"},
      // A trail byte 0x5C is no letter: the name ends and the byte is scanned on its own.
      {"ab\x95\x5c" "cd", "n:ab\x95 n:cd", "invalid character '0x5c'\n"},
      {"? \\ ^ ` ~ & | \x01 \x7f \f \v", "",
       "invalid character '0x3f'\ninvalid character '0x5c'\ninvalid character '0x5e'\n"
       "invalid character '0x60'\ninvalid character '0x7e'\ninvalid character '0x26'\n"
       "invalid character '0x7c'\ninvalid character '0x01'\ninvalid character '0x7f'\n"
       "invalid character '0x0c'\ninvalid character '0x0b'\n"},
      {" \t\r\n", ""},
  };
  runTable(std::begin(cases), std::end(cases));
}

TEST(Scanner, StringsAndComments) {
  static const Case cases[] = {
      {"'say \"hi\"' \"it's\"", "'say \"hi\"' 'it's'"},
      {"'two\nlines'", "'two\nlines'"},
      // No escape protects a quote: the literal ends at the second quote.
      {"\"a\\\" b", "'a' n:b"},
      {"a # c\nb", "n:a n:b"},
      {"a // c\r b", "n:a n:b"},
      {"a//\nb", "n:a n:b"},
      {"a #", "n:a"},
      {"a /* x */ b", "n:a n:b"},
      {"/* a /* b */ c */", "n:c * /"},
      {"/*/ x */ y", "n:y"},
      {"a /* unterminated", "n:a"},
      {"a\n/**/b", "n:a n:b"},
      // Unterminated literals: the quote is invalid, the rest is scanned as tokens, and
      // comments and data blocks find no source text left to consume.
      {"'abc", "n:abc", "invalid character '0x27'\n"},
      {"x 'a // b\nc", "n:x n:a n:b n:c", "invalid character '0x27'\n"},
      {"\"a # b", "n:a n:b", "invalid character '0x22'\n"},
      {"'a <b>x</b>", "n:a <b||> n:x LT / n:b GT", "invalid character '0x27'\n"},
      {"\"x 'y", "n:x n:y", "invalid character '0x22'\ninvalid character '0x27'\n"},
  };
  runTable(std::begin(cases), std::end(cases));
}

TEST(Scanner, DataBlocks) {
  static const Case cases[] = {
      {"<LDL>a</LDL> 1", "<LDL||a> 1"},
      {"<LDL>\r\n%\t$$I\r\n</LDL>", "<LDL||\r\n%\t$$I\r\n>"},
      {"<p  $x  y\r >body</p>", "<p|$x  y|body>"},
      // Only a space separates; a tab belongs to the name.
      {"<a\tb c>x</a\tb>", "<a\tb|c|x>"},
      // The trap: letters, blanks and "$" between "<" and ">" open a block.
      {"$a <b and $c> 2", "$a <b|and $c|> 2"},
      {"$a<$b", "$a LT $b"},
      {"$a<b;", "$a LT n:b ;"},
      {"<LDL x=1>", "LT n:LDL n:x = 1 GT"},
      {"<p>x</q>y", "<p||> n:x LT / n:q GT n:y"},
      {"<a>1</a><a>2</a>", "<a||1> <a||2>"},
  };
  runTable(std::begin(cases), std::end(cases));
}

TEST(Scanner, ZeroByteEndsTheText) {
  EXPECT_EQ(scan(std::string_view("a\0b", 3)).tokens, "n:a");
}

TEST(Scanner, ScanTimeWorkInTokenOrder) {
  Recorder r;
  r.lexer().setSource("{ do } while for function class");
  TokenValue v{};
  while (r.lexer().next(v) != 0) r.trace.emplace_back(".");
  EXPECT_EQ(r.joined(), "{ . DO . } . WHILE . FOR . FUNCTION . CLASS .");
}

TEST(Scanner, ReadPositionFollowsTokensCommentsAndBlocks) {
  Recorder r;
  TokenValue v{};
  r.lexer().setSource("ab // x\ncd <t>body</t>ef");
  r.lexer().next(v);
  EXPECT_EQ(r.lexer().readPosition(), 2u);
  r.lexer().next(v);  // the comment is consumed on the way to "cd"
  EXPECT_EQ(r.lexer().readPosition(), 10u);
  r.lexer().next(v);  // the data block moves the position past its closing tag
  EXPECT_EQ(r.lexer().source().substr(r.lexer().readPosition()), "");
  EXPECT_EQ(r.slots.back(), "ef");

  // A new text starts over, also after an unterminated literal drained the last one.
  testing::internal::CaptureStdout();
  r.lexer().setSource("'x");
  r.lexer().next(v);
  EXPECT_EQ(r.lexer().readPosition(), 2u);
  r.lexer().setSource("# c\nz");
  EXPECT_NE(r.lexer().next(v), 0);
  EXPECT_EQ(r.slots.back(), "z");
  EXPECT_EQ(r.lexer().next(v), 0);
  testing::internal::GetCapturedStdout();
}

}  // namespace
}  // namespace script::test
