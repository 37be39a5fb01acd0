// The script parser: one scanner and one LALR(1) parse per object. It builds no tree; the
// scanner's tokens and every grammar reduction call the hooks below, which a compiler
// implements to make value slots and emit instructions. The value of every grammar symbol is
// the slot index returned by the hook that made it.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "script/lexer.h"
#include "script/token.h"

namespace script {

// The 0 to 10 argument or parameter slots of a call or a function header, in source order.
using SlotList = std::span<const int32_t>;

class calc_sparser {
public:
  calc_sparser();
  virtual ~calc_sparser();
  calc_sparser(const calc_sparser&) = delete;
  calc_sparser& operator=(const calc_sparser&) = delete;

  MyLexer& lexer() { return lexer_; }

  // Parses the text set in the scanner to its end, starting from an empty stack, no
  // look-ahead and a cleared error state. True when the text is one statement list.
  // On a syntax error reportError("syntax error") is called once, every further token is
  // scanned (so scanner hooks keep running) and discarded, and the result is false. When the
  // parse stack cannot grow, reportError("memory exhausted") is called and the result is false.
  // Reentrant: a hook may run a parse on another parser object.
  bool parse();

  // Scanner hooks, called at the moment the token is scanned.
  virtual int32_t onVar(std::string_view text) = 0;    // TK_VAR, text as written ("$$main")
  virtual int32_t onName(std::string_view text) = 0;   // TK_NAME ("Util::trim", "getSize")
  virtual int32_t onString(std::string_view value) = 0;  // TK_STRING, escapes already decoded
  virtual void onBlockMark(BlockKind kind) = 0;        // "{", "}", `while`, `do`, `for`
  virtual void onFunctionBegin() = 0;                  // `function`
  virtual void onClassBegin() = 0;                     // `class`
  // A raw data block «<tag attributes>body</tag>» cut out of the source; body is empty when
  // no closing tag follows.
  virtual void onDataBlock(std::string_view tag, std::string_view attributes,
                           std::string_view body) = 0;

  // Grammar hooks, called when their rule is reduced. Hooks of `expr`, `ref` and `callee`
  // rules return the slot of the rule's value.
  virtual int32_t onInteger(int32_t value) = 0;
  virtual int32_t onReal(double value) = 0;
  virtual void onInclude(int32_t path) = 0;

  virtual int32_t onArrow(int32_t ref, int32_t name) = 0;
  virtual int32_t onMember(int32_t ref, int32_t name) = 0;
  virtual int32_t onIndex(int32_t ref, int32_t index) = 0;
  virtual int32_t onSlice(int32_t ref, int32_t from, int32_t to) = 0;
  virtual int32_t onSliceLeft(int32_t ref, int32_t to) = 0;
  virtual int32_t onSliceFrom(int32_t ref, int32_t from) = 0;
  virtual int32_t onStatic(int32_t ref) = 0;
  virtual int32_t onExtern(int32_t ref) = 0;

  virtual void onAssign(int32_t ref, int32_t value) = 0;
  virtual void onInc(int32_t ref) = 0;
  virtual void onDec(int32_t ref) = 0;
  virtual void onAddAssign(int32_t ref, int32_t value) = 0;
  virtual void onSubAssign(int32_t ref, int32_t value) = 0;
  virtual void onMulAssign(int32_t ref, int32_t value) = 0;
  virtual void onDivAssign(int32_t ref, int32_t value) = 0;

  virtual int32_t onAdd(int32_t left, int32_t right) = 0;
  virtual int32_t onSub(int32_t left, int32_t right) = 0;
  virtual int32_t onPow(int32_t left, int32_t right) = 0;
  virtual int32_t onMul(int32_t left, int32_t right) = 0;
  virtual int32_t onDiv(int32_t left, int32_t right) = 0;
  virtual int32_t onMod(int32_t left, int32_t right) = 0;
  virtual int32_t onAnd(int32_t left, int32_t right) = 0;
  virtual int32_t onOr(int32_t left, int32_t right) = 0;
  virtual int32_t onNot(int32_t operand) = 0;
  virtual int32_t onEq(int32_t left, int32_t right) = 0;
  virtual int32_t onNe(int32_t left, int32_t right) = 0;
  virtual int32_t onGt(int32_t left, int32_t right) = 0;
  virtual int32_t onLt(int32_t left, int32_t right) = 0;
  virtual int32_t onGe(int32_t left, int32_t right) = 0;
  virtual int32_t onLe(int32_t left, int32_t right) = 0;
  virtual int32_t onFactorial(int32_t operand) = 0;
  virtual int32_t onNegative(int32_t operand) = 0;
  virtual int32_t onTernary(int32_t condition, int32_t thenValue, int32_t elseValue) = 0;

  virtual void onWhile(int32_t condition) = 0;
  virtual void onDoWhile(int32_t condition) = 0;
  virtual void onFor(int32_t first, int32_t second, int32_t third) = 0;
  // The ";" after the first or the second `for` expression was shifted; called before the
  // next token is scanned, once that expression's instructions are all emitted.
  virtual void onForClauseEnd() = 0;
  virtual void onIf(int32_t condition) = 0;
  virtual void onReturnVoid() = 0;
  virtual void onReturn(int32_t value) = 0;
  virtual void onIfElse(int32_t condition) = 0;
  virtual void onContinue() = 0;
  virtual void onBreak() = 0;

  // One hook per family: the grammar writes the 0 to 10 argument (parameter) forms out as
  // separate rules, and each passes its slots here in source order.
  virtual int32_t onCallExpr(int32_t callee, SlotList args) = 0;  // f(a, b): a value
  virtual void onCallStmt(int32_t callee, SlotList args) = 0;     // f a, b; a command
  virtual void onClassEnd(int32_t name) = 0;
  virtual void onFunctionEnd(int32_t name, SlotList params) = 0;

  // The parser's error message ("syntax error", or "memory exhausted" when the parse stack
  // cannot grow).
  virtual void reportError(const char* message) = 0;

private:
  MyLexer lexer_;
};

}  // namespace script
