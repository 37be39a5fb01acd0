// The value cell a scanned token hands to the parser.
#pragma once
#include <cstdint>

namespace script {

// One 8-byte cell shared by scanner and parser: `i` holds the integer of TK_INTEGER and the
// slot index of TK_VAR, TK_NAME and TK_STRING (and of every grammar symbol); `d` holds the
// double of TK_REAL. Tokens without a value leave it untouched.
union TokenValue {
  int32_t i;
  double d;
};

// Kinds of the block marks the scanner records for "{", "}", `while`, `do` and `for`; the
// control-flow code finds block boundaries through them, so the numbers are fixed.
enum BlockKind : int32_t {
  BLOCK_OPEN = 0,
  BLOCK_CLOSE = 1,
  BLOCK_WHILE = 2,
  BLOCK_DO = 3,
  BLOCK_FOR = 4,
};

}  // namespace script
