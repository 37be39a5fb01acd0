// Runs a compiled function's control flow the way the interpreter does (ranges run inside
// their loop or branch; a jump out of a range travels outward), with int values only and a
// handful of calls: "Util::=", "Util::add", "Util::<", "Util::>", "Util::==", "Util::++" and
// "Util::print", which appends its argument and a space to `out`. Other calls do nothing. Lets
// the control-flow tests check what a listing does, not only what it looks like.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "script/program.h"

namespace script::test {

class MiniRunner {
public:
  explicit MiniRunner(const tagFUNCINFO& f) : f_(f) {}

  std::string out;
  bool runaway = false;  // more steps than any test program needs: a loop that never ends

  void run() {
    const int32_t n = static_cast<int32_t>(f_.code.size());
    for (int32_t pc = 0; pc < n && !returned_ && !runaway;) {
      int32_t next = pc + 1;
      exec(pc, next);
      if (next == pc + 1) {
        ++pc;
      } else {
        if (next < 0 || next >= n) break;
        pc = next;
      }
    }
  }

private:
  int32_t& value(int32_t slot) {
    auto it = values_.find(slot);
    if (it != values_.end()) return it->second;
    int32_t initial = 0;
    if (const tagVALUEINFO* v = f_.slot(slot)) v->value.getInt(initial);
    return values_[slot] = initial;
  }

  bool truth(int32_t slot) { return f_.slot(slot) && value(slot) != 0; }

  void runBlock(int32_t start, int32_t end, int32_t& nextOut) {
    if (start < 0 || end < start) return;
    int32_t next = end;
    for (int32_t pc = start; pc < end && !returned_ && !runaway;) {
      next = pc + 1;
      exec(pc, next);
      if (next == pc + 1) {
        ++pc;
      } else {
        if (next < start || next >= end) break;
        pc = next;
      }
    }
    nextOut = next;
  }

  void call(const CallLayout& c) {
    auto arg = [&](int i) -> int32_t& { return value(c.operands[i]); };
    const std::string& name = c.name;
    int32_t result = 0;
    if (name == "Util::=") {
      arg(1) = arg(0);
      return;
    }
    if (name == "Util::++") {
      ++arg(0);
      return;
    }
    if (name == "Util::print") {
      out += std::to_string(arg(0)) + " ";
      return;
    }
    if (name == "Util::add") result = arg(0) + arg(1);
    if (name == "Util::<") result = arg(0) < arg(1);
    if (name == "Util::>") result = arg(0) > arg(1);
    if (name == "Util::==") result = arg(0) == arg(1);
    if (c.resultSlot >= 0) value(c.resultSlot) = result;
  }

  void exec(int32_t pc, int32_t& next) {
    if (++steps_ > 100000) {
      runaway = true;
      return;
    }
    const tagINSTRUCTION& ins = *f_.code[static_cast<std::size_t>(pc)];
    switch (ins.kind) {
      case INS_CALL:
        call(ins.call);
        break;
      case INS_IF:
        if (truth(ins.ifs.condSlot))
          runBlock(ins.ifs.thenStart, ins.ifs.thenEnd, next);
        else
          next = ins.ifs.thenEnd;
        break;
      case INS_IFELSE:
        if (truth(ins.ifElse.condSlot))
          runBlock(ins.ifElse.thenStart, ins.ifElse.thenEnd, next);
        else
          runBlock(ins.ifElse.elseStart, ins.ifElse.elseEnd, next);
        break;
      case INS_JUMP:
      case INS_CONTINUE:
      case INS_BREAK:
        if (ins.jump.target >= 0 && ins.jump.target != pc) next = ins.jump.target;
        break;
      case INS_RETURN:
        returned_ = true;
        break;
      case INS_WHILE:
        if (truth(ins.loop.condSlot))
          runBlock(ins.loop.bodyStart, ins.loop.bodyEnd, next);
        else
          next = ins.loop.bodyEnd;
        break;
      case INS_DOWHILE:
        if (truth(ins.doWhile.condSlot)) next = ins.doWhile.bodyStart;
        break;
      default:
        break;
    }
  }

  const tagFUNCINFO& f_;
  std::map<int32_t, int32_t> values_;
  bool returned_ = false;
  int steps_ = 0;
};

}  // namespace script::test
