// A readable listing of a compiled function, for tests: one line per instruction, made from
// the instruction table. Slots read as what they hold: a variable or name as written, a
// constant as its value (1, 1.5, 'x'), a temporary as t1, t2 … in the order the temporaries
// were made, a callee constant as "callee", no slot as "-".
//   «$x = 1 + 2 * 3;» lists as
//   0: Util::mul(2, 3) -> t1
//   1: Util::add(1, t1) -> t2
//   2: Util::=(t2, $x)
// Control instructions list their fields in layout order: "2: while {t1, 1, 3, 9}".
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

#include "script/program.h"

namespace script::test {

std::string slotText(const tagFUNCINFO& f, int32_t slot);
std::string instructionText(const tagFUNCINFO& f, const tagINSTRUCTION& ins);
// Every instruction as "<index>: <text>", one per line, each ending in a line feed.
std::string dumpCode(const tagFUNCINFO& f);
// Expected listings written as one string per line.
std::string lines(std::initializer_list<const char*> list);

}  // namespace script::test
