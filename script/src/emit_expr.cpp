// Operators and assignments: each becomes one named call of the utility module. Operators
// write into a temporary of their own; assignments have no result.
#include <initializer_list>

#include "script/compiler.h"

namespace script {

int32_t MyScriptCompiler::emitOperator(const char* name, std::initializer_list<int32_t> operands) {
  const int32_t temp = newTemp();
  appendInstruction(instructionCount(), tagINSTRUCTION::makeCall(-1, name, operands, temp));
  return temp;
}

void MyScriptCompiler::emitCommand(const char* name, std::initializer_list<int32_t> operands) {
  appendInstruction(instructionCount(), tagINSTRUCTION::makeCall(-1, name, operands, -1));
}

// "Util::=" takes the value first and the target second; the compound assignments take the
// target first. The utility module implements exactly these orders.
void MyScriptCompiler::onAssign(int32_t ref, int32_t value) { emitCommand("Util::=", {value, ref}); }
void MyScriptCompiler::onAddAssign(int32_t ref, int32_t value) { emitCommand("Util::+=", {ref, value}); }
void MyScriptCompiler::onSubAssign(int32_t ref, int32_t value) { emitCommand("Util::-=", {ref, value}); }
void MyScriptCompiler::onMulAssign(int32_t ref, int32_t value) { emitCommand("Util::*=", {ref, value}); }
void MyScriptCompiler::onDivAssign(int32_t ref, int32_t value) { emitCommand("Util::/=", {ref, value}); }
void MyScriptCompiler::onInc(int32_t ref) { emitCommand("Util::++", {ref}); }
void MyScriptCompiler::onDec(int32_t ref) { emitCommand("Util::--", {ref}); }

// Both operands of "and" and "or" are always evaluated: there is no short circuit.
int32_t MyScriptCompiler::onAdd(int32_t a, int32_t b) { return emitOperator("Util::add", {a, b}); }
int32_t MyScriptCompiler::onSub(int32_t a, int32_t b) { return emitOperator("Util::sub", {a, b}); }
int32_t MyScriptCompiler::onPow(int32_t a, int32_t b) { return emitOperator("Util::pow", {a, b}); }
int32_t MyScriptCompiler::onMul(int32_t a, int32_t b) { return emitOperator("Util::mul", {a, b}); }
int32_t MyScriptCompiler::onDiv(int32_t a, int32_t b) { return emitOperator("Util::div", {a, b}); }
int32_t MyScriptCompiler::onMod(int32_t a, int32_t b) { return emitOperator("Util::mod", {a, b}); }
int32_t MyScriptCompiler::onAnd(int32_t a, int32_t b) { return emitOperator("Util::and", {a, b}); }
int32_t MyScriptCompiler::onOr(int32_t a, int32_t b) { return emitOperator("Util::or", {a, b}); }
int32_t MyScriptCompiler::onEq(int32_t a, int32_t b) { return emitOperator("Util::==", {a, b}); }
int32_t MyScriptCompiler::onNe(int32_t a, int32_t b) { return emitOperator("Util::!=", {a, b}); }
int32_t MyScriptCompiler::onGt(int32_t a, int32_t b) { return emitOperator("Util::>", {a, b}); }
int32_t MyScriptCompiler::onLt(int32_t a, int32_t b) { return emitOperator("Util::<", {a, b}); }
int32_t MyScriptCompiler::onGe(int32_t a, int32_t b) { return emitOperator("Util::>=", {a, b}); }
int32_t MyScriptCompiler::onLe(int32_t a, int32_t b) { return emitOperator("Util::<=", {a, b}); }
int32_t MyScriptCompiler::onNot(int32_t a) { return emitOperator("Util::not", {a}); }
int32_t MyScriptCompiler::onFactorial(int32_t a) { return emitOperator("Util::F", {a}); }
int32_t MyScriptCompiler::onNegative(int32_t a) { return emitOperator("Util::negative", {a}); }

// The conditional form cannot be reached ("?" is never a token); it has no value.
int32_t MyScriptCompiler::onTernary(int32_t, int32_t, int32_t) { return -1; }

}  // namespace script
