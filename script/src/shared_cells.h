// Shared cells: temporaries whose lives never overlap keep their values in one cell of the
// frame, so that a frame has fewer cells to clear when it ends.
//
// Only temporaries that the runtime's own operators write (numbers and texts) share: a call's
// result may be an object, which keeps its temporary's cell, and so stays alive until the
// frame ends or the same call runs again, as it always has.
//
// A temporary's life is worked out from the instruction list alone: the span from the first
// to the last instruction that names it, widened over every loop it lies partly inside (any
// span between a control target at or before its instruction and that instruction), so that
// no path from one of its mentions to another leaves the span. Two temporaries whose spans
// are disjoint are never both holding a value still to be read: a later one may take the
// cell an earlier one is done with. Every slot is still read and written through the
// frame's values, so nothing else sees the sharing.
#pragma once
#include <cstdint>
#include <vector>

#include "script/program.h"

namespace script {

// For each slot below temporary.size(): the slot whose cell keeps its value. A slot that is
// no temporary (temporary[s] false), or that anything but an operator writes, keeps its own;
// so does every slot when the code has a missing instruction or a call with more operands
// than the loop takes.
std::vector<int32_t> sharedCells(const tagFUNCINFO& f, const std::vector<bool>& temporary);

}  // namespace script
