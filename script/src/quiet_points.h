// Quiet points: the instruction boundaries where a thread running script code may hand the
// process's script lock (platform/script_lock.h) to another thread.
//
// Another thread may free any value that this thread does not own itself. A statement takes
// uncounted references into containers on its way ("getPtr" for `$o.x = ...`), and a
// function's parameters are bound by reference to its caller's arguments; such a reference
// must never outlive a hand-over. A boundary is quiet when, on every script frame of the
// calling thread:
// - no temporary that is still to be read holds a reference (the innermost frame before its
//   next instruction; each outer frame around the call it is running, that call's own
//   operands and result aside);
// - every parameter bound by reference refers to a cell, literal or static of one of these
//   frames, to a context member a frame found (contexts outlive the frames that use them,
//   and erasing a member while code runs erases it from a copy), or to what the native that
//   made the frame keeps alive for it ("$this");
// - each frame but the outermost was made directly by its caller's call (a script function
//   or a class method), with no other native code in between that could hold anything.
// Temporaries are written once per evaluation by the instruction that makes them and read
// by later instructions of the same expression, so a temporary's life is the range of
// instructions between its maker and its last reader, worked out once per function.
#pragma once
#include <cstdint>
#include <vector>

namespace script {

class ScriptFrame;

// Whether the calling thread may hand the script lock over before the innermost frame runs
// its instruction pc. A reference an outer frame took with "getPtr" for an instruction after
// its call in progress (`$$box.r = spin();`, `$$box.list->push(spin());`) does not keep the
// boundary from being quiet: when the boundary is quiet otherwise, such references are
// dropped here and the frame is marked to take them again when its call returns
// (retakeList), so a long call does not keep the lock for its whole length.
bool quietAt(ScriptFrame& innermost, int32_t pc) noexcept;

// The instructions that take again what quietAt dropped on the frame around its call at
// frame.pc, in the order they must run (each "getPtr" after those making its operands);
// false when there is no memory to work them out.
bool retakeList(ScriptFrame& frame, std::vector<int32_t>& out) noexcept;

}  // namespace script
