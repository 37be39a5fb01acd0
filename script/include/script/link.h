// The link pass: after a compile, every named call of the program is bound once to the
// module object and raw handler that answer it, so that running it needs no name lookup.
#pragma once
#include "platform/long_work.h"

namespace script {

struct tagFUNCINFO;
struct tagFUNCTABLE;

// For each call instruction of the function, in order:
// - a call named "Util::runtimeInclude" or "Util::newClass" (any letter case) is marked as
//   one the runner answers itself;
// - any other named call (no target object) is bound through "Runtime::getDirectCallInfo"
//   to its entry and handler; both stay null when no module answers the name, and the
//   call is then looked up by name when it runs;
// - an unnamed static slot that receives a call's result is marked a temporary (it lives
//   in each activation of the function). The compiler marks its temporaries itself; this
//   covers programs built by other means and changes nothing in a compiled one;
// - the call's constant operands and whether its result is a temporary are noted
//   (CallLayout::constantOperands, resultTemporary).
// Then the parameters the function may write are noted (tagFUNCINFO::writtenParams).
// Method calls are never bound. Nothing is reported; without a runtime nothing is bound.
// MyScriptCompiler::compile runs the pass; running it again binds the same way.
// With `work`, a long program is long native work: the pass counts a step of `work` for each
// instruction (made with platform::kChunkTokens steps per check, it checks every as many
// instructions, counted across the functions of the program) and answers false, the rest
// left unbound, once the calling thread must stop; true otherwise.
bool linkFunction(tagFUNCINFO& function, platform::LongWork* work = nullptr) noexcept;

// linkFunction over the main function, then over every function of the table in order.
// Either may be null. False when `work` said stop; one `work` counts the whole program, so
// many short functions are checked as one long one is.
bool linkProgram(tagFUNCINFO* main, tagFUNCTABLE* functions,
                 platform::LongWork* work = nullptr) noexcept;

// Whether the logical operators ("Util::and", "Util::or", "Util::not") and the compound
// assignments ("Util::+=" and the rest) are bound as plain calls, each evaluation going to
// its handler, instead of being answered by the instruction loop. Both ways give the same
// results; the tests run programs both ways and compare. Off unless the environment
// variable YUB_SCRIPT_OPERATOR_CALLS is "1" when first asked; setOperatorCallsOnly changes
// it for every program linked after.
bool operatorCallsOnly() noexcept;
void setOperatorCallsOnly(bool on) noexcept;

}  // namespace script
