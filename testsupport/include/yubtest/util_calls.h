// The value services' tables: arguments built from literals (I(3), R(2.5), S("a"), N()),
// each row's outcome compared as named_calls.h writes it, through the real library.
#pragma once
#include <cstdint>

#include "objmodel/value.h"
#include "yubtest/runtime_host.h"

namespace runtime_test {

inline YUB_X I(int32_t v) { return YUB_X(v); }
inline YUB_X R(double v) { return YUB_X(v); }
inline YUB_X S(const char* v) { return YUB_X(v); }
inline YUB_X N() { return YUB_X(); }

}  // namespace runtime_test
