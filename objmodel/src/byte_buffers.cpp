// The object model's face of the process-wide list of live byte ranges.
#include "objmodel/byte_buffers.h"

#include <cstddef>

#include "platform/byteranges.h"

namespace objmodel {

void noteByteBuffer(const void* buffer, int64_t size) noexcept {
  try {
    if (size > 0) platform::addByteRange(buffer, static_cast<std::size_t>(size));
    else platform::removeByteRange(buffer);
  } catch (...) {
    // Out of memory for the record: the buffer is refused by the check, which is safe.
    // A stale record of the same start must not survive either.
    forgetByteBuffer(buffer);
  }
}

void forgetByteBuffer(const void* buffer) noexcept {
  try {
    platform::removeByteRange(buffer);
  } catch (...) {
    // Erasing never allocates; nothing else can fail here.
  }
}

bool byteRangeIsLive(const void* data, int64_t length) noexcept {
  if (data == nullptr || length < 0) return false;
  try {
    return platform::isInsideByteRange(data, static_cast<std::size_t>(length));
  } catch (...) {
    return false;
  }
}

}  // namespace objmodel
