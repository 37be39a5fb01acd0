// The value a reader makes of one field of LDL or LIST text: a number only when it is
// written exactly as the runtime's "Util::toString" writes that number, so that a value
// read, stored and written back comes out with the same characters; else the text.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "objmodel/value.h"

namespace datastore {

using Scalar = std::variant<std::string, int32_t, double>;

// The runtime's text of a real: "%.4f" for zero and magnitudes from the single-precision
// 1e-5 up to (not including) one million, else "%le" with three exponent digits.
std::string realText(double value);

// An int when text is the decimal text of a 32-bit int ("5", "-12"; not "007", "+5",
// "-0"); a real when text is the real text of a finite double ("1.5000", "1.000000e+006";
// not "1.5"); otherwise the text itself. "inf" and "nan" stay texts: in data they are
// words far more often than numbers.
Scalar readScalar(std::string_view text);

// Stores the scalar into value as an int, real or string value. False when memory runs out.
bool storeScalar(const Scalar& scalar, YUB_X& value) noexcept;

}  // namespace datastore
