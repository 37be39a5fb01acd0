// How a family of utility services hands its handlers to the utility module.
//
// Each family file (numbers, strings, files, time ...) defines one row table with every
// name it answers, aliases included, and nothing else. The module registers names in the
// one fixed order of kUtilNameOrder (util_order.cpp); a name of that order for which no
// family has a row is not registered. A family therefore never touches the order list.
#pragma once
#include <span>

#include "objmodel/abi.h"

namespace util {

// A family's row: the full name, e.g. "Util::trim" (GBK bytes), and its handler, called
// with (the utility module, the record).
using Row = objmodel::NamedHandler;

// Every family's rows, joined; defined in families.cpp, which lists the families.
std::span<const std::span<const Row>> allFamilies();

// The names in registration order ("Util::enumAPIs" lists them so).
std::span<const char* const> utilNameOrder();

}  // namespace util
