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
// when the name cannot be resolved or has no IPv4 address. Waits while the resolver works
// (bounded by the resolver's own time-outs), in slices each ending with the wait check
// (platform::stopRequestedInWait: the slow-script question on the GUI thread); empty at once
// when the calling thread must stop (the lookup then ends by itself).
PLATFORM_API std::vector<std::string> resolveIPv4(const std::string& name);

}  // namespace sys
