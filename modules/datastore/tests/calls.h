// Sending a named call with argument values, for the module and ini-object tests.
#pragma once
#include <vector>

#include "objmodel/abi.h"
#include "objmodel/value.h"
#include "yubtest/call.h"

namespace datastore_test {

using yubtest::call;

}  // namespace datastore_test
