// The boards and judges of this library that are alive now. An object handed in by a
// script or another module is read as a board or a judge only after it is found here, so
// a foreign or freed object is never reinterpreted. Constructors enter, destructors leave;
// one lock guards the set.
#pragma once
#include "objmodel/abi.h"

namespace five {

class CBoard;
class CJudge;

namespace live {

void enter(const CBoard* board) noexcept;
void enter(const CJudge* judge) noexcept;
void leave(const CBoard* board) noexcept;
void leave(const CJudge* judge) noexcept;

// The object as a live board or judge of this library; null for anything else.
CBoard* board(YUB_IEntry* object) noexcept;
CJudge* judge(YUB_IEntry* object) noexcept;

}  // namespace live
}  // namespace five
