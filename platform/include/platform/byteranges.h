// The process-wide list of live byte ranges. Raw data pointers travel through scripts with
// a length the script chose; services that read or write through such a pointer first ask
// here whether the whole range lies inside one buffer that is still alive. It lives once per
// process because a buffer made by one library's code is handed to services of another.
#pragma once
#include <cstddef>

#include "platform/export.h"

namespace platform {

// Records [start, start + size) as live, replacing an earlier record with the same start.
// A null start or a size of 0 records nothing (and forgets an earlier record of start).
// Thread-safe, as are the other calls.
PLATFORM_API void addByteRange(const void* start, std::size_t size);

// Forgets the record that starts at start; nothing happens when there is none.
PLATFORM_API void removeByteRange(const void* start);

// True when data is not null and [data, data + length) lies inside one recorded range
// (a length of 0 needs data within the range or at its end).
PLATFORM_API bool isInsideByteRange(const void* data, std::size_t length);

}  // namespace platform
