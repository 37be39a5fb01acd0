// Board objects: containers whose members 0 to 19 hold the character code of each cell.
#pragma once
#include "board.h"
#include "objmodel/value.h"

namespace puzzle {

// Reads members 0 up to the smaller of the object's size ("getSize") and 20 with "get"(i):
// an int gives its low byte, a real the low byte of trunc(x + 0.5), a string the low byte of
// its text read as a C decimal int; any other kind, a member "get" does not deliver and
// every cell past the object's size read ".".
void readBoardObject(YUB_IEntry* object, Grid& grid) noexcept;

// Makes the value (a reference followed) hold an object ("Util::assureObject"), empties it
// ("clear") and sends "set"(i, cell) for i = 0 to 19, each cell an int. False when the
// value cannot be made to hold an object.
bool writeBoardObject(YUB_IX* out, const Grid& grid) noexcept;

}  // namespace puzzle
