// This host's name and IPv4 name resolution.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/export.h"

namespace sys {

// The host name; empty when the system gives none.
PLATFORM_API std::string hostName();

// The IPv4 addresses of a name in the resolver's order, each once, as "a.b.c.d". Empty
// when the name cannot be resolved or has no IPv4 address. Blocks while the resolver works.
PLATFORM_API std::vector<std::string> resolveIPv4(const std::string& name);

}  // namespace sys
