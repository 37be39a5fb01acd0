// libFuzzer target: compiles arbitrary bytes with the script compiler (under a stand-in
// runtime, so "->" callee constants are made) and checks the program it leaves, whether or not
// the compile succeeded: every operand names a slot of its function or none, every control
// instruction's ranges lie inside its function and start where the layout says, and a
// successful compile leaves no block mark in the main function. A broken rule traps.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "script/compiler.h"
#include "yubtest/fake_runtime.h"

namespace {

using script::tagFUNCINFO;
using script::tagINSTRUCTION;

void require(bool rule) {
  if (!rule) __builtin_trap();
}

void checkFunction(const tagFUNCINFO& f) {
  const int32_t count = static_cast<int32_t>(f.code.size());
  const int32_t slots = f.slotCount();
  auto slot = [&](int32_t s) { require(s >= -1 && s < slots); };
  for (int32_t pc = 0; pc < count; ++pc) {
    const tagINSTRUCTION& ins = *f.code[static_cast<std::size_t>(pc)];
    script::forEachControlField(ins, [&](script::FieldRole role, const char*, const int32_t& v) {
      if (role == script::FieldRole::SLOT)
        slot(v);
      else
        require(v >= -1 && v <= count);
    });
    switch (ins.kind) {
      case script::INS_CALL:
        slot(ins.call.objectSlot);
        slot(ins.call.resultSlot);
        require(ins.call.operandCount >= 0 && ins.call.operandCount <= script::kMaxOperands);
        for (int32_t i = 0; i < ins.call.operandCount; ++i) slot(ins.call.operands[i]);
        break;
      case script::INS_IF:
        require(ins.ifs.thenStart == pc + 1 && ins.ifs.thenStart <= ins.ifs.thenEnd);
        break;
      case script::INS_IFELSE:
        require(ins.ifElse.thenStart == pc + 1 && ins.ifElse.thenStart <= ins.ifElse.thenEnd &&
                ins.ifElse.thenEnd < ins.ifElse.elseStart &&
                ins.ifElse.elseStart <= ins.ifElse.elseEnd);
        break;
      case script::INS_WHILE:
        require(ins.loop.bodyStart == pc + 1 && ins.loop.bodyStart < ins.loop.bodyEnd &&
                ins.loop.condStart >= 0 && ins.loop.condStart <= pc);
        break;
      case script::INS_DOWHILE:
        require(ins.doWhile.bodyStart <= ins.doWhile.condStart && ins.doWhile.condStart <= pc &&
                ins.doWhile.exitIndex == pc + 1);
        break;
      default:
        break;
    }
  }
}

void checkProgram(const script::MyScriptCompiler& c, bool compiled) {
  checkFunction(*c.mainFunction());
  for (const auto& f : c.functionTable()->functions) checkFunction(*f);
  if (compiled) require(c.mainFunction()->blocks.empty());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The scanner reports invalid bytes on standard output and errors go to standard error and
  // the debugger output; keep the fuzzer's log readable.
  if (!std::freopen("/dev/null", "w", stdout)) return 1;
  setenv("YUB_DEBUG_LOG", "/dev/null", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  yubtest::FakeRuntime runtime;
  yubtest::RuntimeScope scope(&runtime);
  {
    script::MyScriptCompiler compiler;
    const bool compiled =
        compiler.compile(std::string_view(reinterpret_cast<const char*>(data), size));
    checkProgram(compiler, compiled);
    // A compiler may compile again, from an empty program.
    require(compiler.compile("$a = 1;"));
    checkProgram(compiler, true);
  }
  require(runtime.counts.empty());  // every callee constant was released with its program
  return 0;
}
