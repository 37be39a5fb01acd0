// The live byte buffers of containers, and the check that guards every raw data pointer.
// Scripts hand data values (bare pointers) back to services together with a length of their
// choosing; every service that reads or writes through such a pointer (buffer copies, file
// writes, checksums, compression) refuses unless byteRangeIsLive says the whole range lies
// inside one buffer that still exists. The list is kept once per process, so a buffer made
// by one library's containers is recognised by the services of every other library.
#pragma once
#include <cstdint>

namespace objmodel {

// A container's buffer now exists with size bytes (made, replaced or shrunk); a size of 0 or
// less forgets it. If the record cannot be stored the buffer simply counts as not live.
void noteByteBuffer(const void* buffer, int64_t size) noexcept;

// The buffer is about to be freed; nothing happens for null or an unknown buffer.
void forgetByteBuffer(const void* buffer) noexcept;

// True when data is not null, length is 0 or more and [data, data + length) lies inside one
// live buffer. Callers treat false as "refuse the operation".
bool byteRangeIsLive(const void* data, int64_t length) noexcept;

}  // namespace objmodel
