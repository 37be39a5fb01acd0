// libFuzzer target: compiles arbitrary bytes through the script front end. The hooks keep
// the value slots of one function record by the program-model rules and check that every slot
// a reduction hands back is one that a hook made; an include parses its string literal with a
// second parser from inside the reduction, one level deep.
#include <cstdint>
#include <cstdio>
#include <string>

#include "script/parser.h"
#include "script/program.h"

namespace {

using script::SlotList;

class FuzzCompiler : public script::calc_sparser {
public:
  explicit FuzzCompiler(int depth) : depth_(depth) {}

  int32_t onVar(std::string_view t) override { return named(t, script::SLOT_VALUE); }
  int32_t onName(std::string_view t) override { return named(t, script::SLOT_NAME); }
  int32_t onString(std::string_view v) override { return constant(YUB_X(std::string(v))); }
  void onBlockMark(script::BlockKind kind) override {
    f_.blocks.push_back({kind, static_cast<int32_t>(f_.code.size())});
  }
  void onFunctionBegin() override {}
  void onClassBegin() override {}
  void onDataBlock(std::string_view tag, std::string_view attributes,
                   std::string_view body) override {
    f_.code.push_back(script::tagINSTRUCTION::makeDataBlock(tag, attributes, body));
  }

  int32_t onInteger(int32_t v) override { return constant(YUB_X(v)); }
  int32_t onReal(double v) override { return constant(YUB_X(v)); }
  void onInclude(int32_t path) override {
    const script::tagVALUEINFO* v = f_.slot(check(path));
    if (depth_ > 0 || !v->value.isString()) return;
    FuzzCompiler inner(depth_ + 1);
    inner.lexer().setSource(v->value.getCStr());
    inner.parse();
  }
  int32_t onArrow(int32_t r, int32_t n) override { return op("->", {r, n}); }
  int32_t onMember(int32_t r, int32_t n) override { return op(".", {r, n}); }
  int32_t onIndex(int32_t r, int32_t i) override { return op("[]", {r, i}); }
  int32_t onSlice(int32_t r, int32_t a, int32_t b) override { return op("[:]", {r, a, b}); }
  int32_t onSliceLeft(int32_t r, int32_t b) override { return op("[:]", {r, b}); }
  int32_t onSliceFrom(int32_t r, int32_t a) override { return op("[:]", {r, a}); }
  int32_t onStatic(int32_t r) override { return check(r); }
  int32_t onExtern(int32_t r) override { return check(r); }
  void onAssign(int32_t r, int32_t v) override { cmd("Util::=", {v, r}); }
  void onInc(int32_t r) override { cmd("Util::++", {r}); }
  void onDec(int32_t r) override { cmd("Util::--", {r}); }
  void onAddAssign(int32_t r, int32_t v) override { cmd("Util::+=", {r, v}); }
  void onSubAssign(int32_t r, int32_t v) override { cmd("Util::-=", {r, v}); }
  void onMulAssign(int32_t r, int32_t v) override { cmd("Util::*=", {r, v}); }
  void onDivAssign(int32_t r, int32_t v) override { cmd("Util::/=", {r, v}); }
  int32_t onAdd(int32_t l, int32_t r) override { return op("Util::add", {l, r}); }
  int32_t onSub(int32_t l, int32_t r) override { return op("Util::sub", {l, r}); }
  int32_t onPow(int32_t l, int32_t r) override { return op("Util::pow", {l, r}); }
  int32_t onMul(int32_t l, int32_t r) override { return op("Util::mul", {l, r}); }
  int32_t onDiv(int32_t l, int32_t r) override { return op("Util::div", {l, r}); }
  int32_t onMod(int32_t l, int32_t r) override { return op("Util::mod", {l, r}); }
  int32_t onAnd(int32_t l, int32_t r) override { return op("Util::and", {l, r}); }
  int32_t onOr(int32_t l, int32_t r) override { return op("Util::or", {l, r}); }
  int32_t onNot(int32_t x) override { return op("Util::not", {x}); }
  int32_t onEq(int32_t l, int32_t r) override { return op("Util::==", {l, r}); }
  int32_t onNe(int32_t l, int32_t r) override { return op("Util::!=", {l, r}); }
  int32_t onGt(int32_t l, int32_t r) override { return op("Util::>", {l, r}); }
  int32_t onLt(int32_t l, int32_t r) override { return op("Util::<", {l, r}); }
  int32_t onGe(int32_t l, int32_t r) override { return op("Util::>=", {l, r}); }
  int32_t onLe(int32_t l, int32_t r) override { return op("Util::<=", {l, r}); }
  int32_t onFactorial(int32_t x) override { return op("Util::factorial", {x}); }
  int32_t onNegative(int32_t x) override { return op("Util::negative", {x}); }
  int32_t onTernary(int32_t c, int32_t a, int32_t b) override { return op("?", {c, a, b}); }
  void onWhile(int32_t c) override { check(c); }
  void onDoWhile(int32_t c) override { check(c); }
  void onFor(int32_t a, int32_t b, int32_t c) override { check(a), check(b), check(c); }
  void onIf(int32_t c) override { check(c); }
  void onReturnVoid() override {}
  void onReturn(int32_t v) override { check(v); }
  void onIfElse(int32_t c) override { check(c); }
  void onContinue() override {}
  void onBreak() override {}
  int32_t onCallExpr(int32_t callee, SlotList args) override { return call(callee, args, true); }
  void onCallStmt(int32_t callee, SlotList args) override { call(callee, args, false); }
  void onClassEnd(int32_t name) override { check(name); }
  void onFunctionEnd(int32_t name, SlotList params) override {
    check(name);
    if (params.size() > script::kMaxOperands) __builtin_trap();
    for (int32_t p : params) check(p);
  }
  void reportError(const char*) override {
    if (++errors_ > 1) __builtin_trap();  // a parse reports at most once
  }

private:
  int32_t check(int32_t slot) {
    if (!f_.slot(slot)) __builtin_trap();  // a slot no hook made
    return slot;
  }
  int32_t named(std::string_view text, uint8_t kind) {
    const int32_t found = f_.findVariable(text);
    if (found >= 0) return found;
    if (kind == script::SLOT_VALUE)
      f_.addVariable(text, YUB_X(), script::VAR_EXTERN);
    else
      f_.addName(text, YUB_X());
    return f_.slotCount() - 1;
  }
  int32_t constant(const YUB_X& v) {
    f_.addValue(v);
    return f_.slotCount() - 1;
  }
  int32_t op(const char* name, std::initializer_list<int32_t> operands) {
    for (int32_t s : operands) check(s);
    const int32_t result = constant(YUB_X());
    f_.code.push_back(script::tagINSTRUCTION::makeCall(-1, name, operands, result));
    return result;
  }
  void cmd(const char* name, std::initializer_list<int32_t> operands) {
    for (int32_t s : operands) check(s);
    f_.code.push_back(script::tagINSTRUCTION::makeCall(-1, name, operands, -1));
  }
  int32_t call(int32_t callee, SlotList args, bool result) {
    if (args.size() > script::kMaxOperands) __builtin_trap();
    const int32_t r = result ? constant(YUB_X()) : -1;
    f_.code.push_back(
        script::tagINSTRUCTION::makeCall(-1, f_.slot(check(callee))->name, args, r));
    for (int32_t a : args) check(a);
    return r;
  }

  script::tagFUNCINFO f_;
  int depth_;
  int errors_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The scanner reports invalid bytes on standard output; keep the fuzzer's log readable.
  if (!std::freopen("/dev/null", "w", stdout)) return 1;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzCompiler compiler(0);
  compiler.lexer().setSource(std::string_view(reinterpret_cast<const char*>(data), size));
  compiler.parse();
  // A compiler may compile again: run a second text through the same scanner and parser.
  compiler.lexer().setSource("$a = 1;");
  compiler.parse();
  return 0;
}
