// A parser whose hooks record each call, for tests. Every slot gets a symbolic text (the
// variable, name or literal, or the operation that made it), so a trace entry shows the whole
// expression a hook received: «$r = 1 + 2 * 3;» ends with "$r=(1+(2*3))".
#pragma once
#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "script/parser.h"

namespace script::test {

// Shortest round-trip text of a real, always with a point or exponent ("10.0", "1e+300").
inline std::string realText(double d) {
  // to_chars writes the shortest text that reads back to the same double, for example 10.0 as
  // "10"; 64 bytes holds any such text.
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, d);
  std::string s(buf, r.ptr);
  // "10" gains ".0", while "1e+300" already has an 'e' and stays as it is; the 'n' also leaves
  // "inf" and "nan" unchanged.
  if (s.find_first_of(".en") == std::string::npos) s += ".0";
  return s;
}

// Each hook that yields a value appends its text to slots and returns that text's index, so later
// hooks rebuild whole expressions from the indices they receive; grammar hooks that yield a value
// also log it to the trace.
class Recorder : public calc_sparser {
public:
  std::vector<std::string> trace;  // one entry per hook call, in call order
  std::vector<std::string> slots;  // symbolic text of each slot handed out
  // When false, block marks, function and class begins and for-clause ends are left out of the
  // trace, leaving the grammar hooks only.
  bool recordScanWork = true;      // block marks and function/class begins

  // Sets the lexer's source before parsing, and returns what parse returns.
  bool compile(std::string_view text) {
    lexer().setSource(text);
    return parse();
  }
  // Entries are joined with single spaces; an empty trace gives an empty string.
  std::string joined() const {
    std::string s;
    for (const auto& e : trace) s += (s.empty() ? "" : " ") + e;
    return s;
  }
  std::string last() const { return trace.empty() ? std::string() : trace.back(); }

  // An index that no hook handed out adds a non-fatal test failure and yields "?", so recording
  // goes on; the static keeps the returned reference valid.
  const std::string& text(int32_t slot) {
    static const std::string bad = "?";
    if (slot < 0 || static_cast<std::size_t>(slot) >= slots.size()) {
      ADD_FAILURE() << "hook received slot " << slot << " that no hook made";
      return bad;
    }
    return slots[static_cast<std::size_t>(slot)];
  }

  // Scanner hooks.
  int32_t onVar(std::string_view t) override { return make(std::string(t)); }
  int32_t onName(std::string_view t) override { return make(std::string(t)); }
  int32_t onString(std::string_view v) override { return make("'" + std::string(v) + "'"); }
  void onBlockMark(BlockKind kind) override {
    // The kind indexes this table directly, so it must be one of these five kinds in this order.
    static const char* const names[] = {"{", "}", "WHILE", "DO", "FOR"};
    if (recordScanWork) trace.emplace_back(names[kind]);
  }
  void onFunctionBegin() override {
    if (recordScanWork) trace.emplace_back("FUNCTION");
  }
  void onClassBegin() override {
    if (recordScanWork) trace.emplace_back("CLASS");
  }
  // Data blocks are recorded whatever recordScanWork says, as tag, attributes and body between
  // angle brackets.
  void onDataBlock(std::string_view tag, std::string_view attributes,
                   std::string_view body) override {
    trace.push_back("<" + std::string(tag) + "|" + std::string(attributes) + "|" +
                    std::string(body) + ">");
  }

  // Grammar hooks.
  int32_t onInteger(int32_t v) override { return value(std::to_string(v)); }
  int32_t onReal(double v) override { return value(realText(v)); }
  void onInclude(int32_t path) override { note("include(" + text(path) + ")"); }
  int32_t onArrow(int32_t r, int32_t n) override { return value(text(r) + "->" + text(n)); }
  int32_t onMember(int32_t r, int32_t n) override { return value(text(r) + "." + text(n)); }
  int32_t onIndex(int32_t r, int32_t i) override {
    return value(text(r) + "[" + text(i) + "]");
  }
  int32_t onSlice(int32_t r, int32_t a, int32_t b) override {
    return value(text(r) + "[" + text(a) + ":" + text(b) + "]");
  }
  int32_t onSliceLeft(int32_t r, int32_t b) override {
    return value(text(r) + "[:" + text(b) + "]");
  }
  int32_t onSliceFrom(int32_t r, int32_t a) override {
    return value(text(r) + "[" + text(a) + ":]");
  }
  // Both hooks log a note and return the slot they were given, so the variable keeps its plain
  // text.
  int32_t onStatic(int32_t r) override { note("static " + text(r)); return r; }
  int32_t onExtern(int32_t r) override { note("extern " + text(r)); return r; }
  // Assignment and statement hooks log a note and make no slot.
  void onAssign(int32_t r, int32_t v) override { note(text(r) + "=" + text(v)); }
  void onInc(int32_t r) override { note(text(r) + "++"); }
  void onDec(int32_t r) override { note(text(r) + "--"); }
  void onAddAssign(int32_t r, int32_t v) override { note(text(r) + "+=" + text(v)); }
  void onSubAssign(int32_t r, int32_t v) override { note(text(r) + "-=" + text(v)); }
  void onMulAssign(int32_t r, int32_t v) override { note(text(r) + "*=" + text(v)); }
  void onDivAssign(int32_t r, int32_t v) override { note(text(r) + "/=" + text(v)); }
  // For «$r = 1 + 2 * 3;», onMul turns slots "2" and "3" into "(2*3)", onAdd into "(1+(2*3))", and
  // onAssign notes "$r=(1+(2*3))".
  int32_t onAdd(int32_t l, int32_t r) override { return binary(l, "+", r); }
  int32_t onSub(int32_t l, int32_t r) override { return binary(l, "-", r); }
  int32_t onPow(int32_t l, int32_t r) override { return binary(l, "**", r); }
  int32_t onMul(int32_t l, int32_t r) override { return binary(l, "*", r); }
  int32_t onDiv(int32_t l, int32_t r) override { return binary(l, "/", r); }
  int32_t onMod(int32_t l, int32_t r) override { return binary(l, "%", r); }
  // The words "and" and "or" are padded with spaces so they stay apart from their operands.
  int32_t onAnd(int32_t l, int32_t r) override { return binary(l, " and ", r); }
  int32_t onOr(int32_t l, int32_t r) override { return binary(l, " or ", r); }
  int32_t onNot(int32_t x) override { return value("(!" + text(x) + ")"); }
  int32_t onEq(int32_t l, int32_t r) override { return binary(l, "==", r); }
  int32_t onNe(int32_t l, int32_t r) override { return binary(l, "!=", r); }
  int32_t onGt(int32_t l, int32_t r) override { return binary(l, ">", r); }
  int32_t onLt(int32_t l, int32_t r) override { return binary(l, "<", r); }
  int32_t onGe(int32_t l, int32_t r) override { return binary(l, ">=", r); }
  int32_t onLe(int32_t l, int32_t r) override { return binary(l, "<=", r); }
  int32_t onFactorial(int32_t x) override { return value("(" + text(x) + "!)"); }
  int32_t onNegative(int32_t x) override { return value("(-" + text(x) + ")"); }
  int32_t onTernary(int32_t c, int32_t a, int32_t b) override {
    return value("(" + text(c) + "?" + text(a) + ":" + text(b) + ")");
  }
  void onWhile(int32_t c) override { note("while(" + text(c) + ")"); }
  void onDoWhile(int32_t c) override { note("dowhile(" + text(c) + ")"); }
  void onFor(int32_t a, int32_t b, int32_t c) override {
    note("for(" + text(a) + ";" + text(b) + ";" + text(c) + ")");
  }
  void onForClauseEnd() override {
    if (recordScanWork) trace.emplace_back(";");
  }
  void onIf(int32_t c) override { note("if(" + text(c) + ")"); }
  void onReturnVoid() override { note("return"); }
  void onReturn(int32_t v) override { note("return(" + text(v) + ")"); }
  void onIfElse(int32_t c) override { note("ifelse(" + text(c) + ")"); }
  void onContinue() override { note("continue"); }
  void onBreak() override { note("break"); }
  // A call used as a value makes a slot; a call used as a statement only logs a note starting with
  // "cmd ".
  int32_t onCallExpr(int32_t callee, SlotList args) override {
    return value(text(callee) + "(" + list(args) + ")");
  }
  void onCallStmt(int32_t callee, SlotList args) override {
    note("cmd " + text(callee) + "(" + list(args) + ")");
  }
  void onClassEnd(int32_t name) override { note("class " + text(name)); }
  void onFunctionEnd(int32_t name, SlotList params) override {
    note("function " + text(name) + "(" + list(params) + ")");
  }
  // Errors go into the trace like any other hook, prefixed with "error:".
  void reportError(const char* message) override { note(std::string("error:") + message); }

private:
  // Slot indices start at 0 for each recorder and equal the position of the text in slots.
  int32_t make(std::string t) {
    slots.push_back(std::move(t));
    return static_cast<int32_t>(slots.size() - 1);
  }
  // Logs the text first and then makes its slot, so each intermediate value appears in the trace
  // in the order it was built.
  int32_t value(std::string t) {
    trace.push_back(t);
    return make(std::move(t));
  }
  int32_t binary(int32_t l, const char* op, int32_t r) {
    return value("(" + text(l) + op + text(r) + ")");
  }
  void note(std::string t) { trace.push_back(std::move(t)); }
  // Arguments are joined by commas with no spaces; an empty list gives "", so a call with no
  // arguments reads as "f()".
  std::string list(SlotList s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) out += (i ? "," : "") + text(s[i]);
    return out;
  }
};

}  // namespace script::test
