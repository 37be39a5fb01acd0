// Bytes crossing the utility services: a data value with an int length as input (checked
// against the live byte buffers, since scripts choose both), and a target value whose
// container byte buffer receives output.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "objmodel/abi.h"
#include "objmodel/value.h"

namespace util::bytes {

// A data value and an int length, as read from two arguments.
struct Source {
  const uint8_t* data = nullptr;
  int32_t length = 0;
};

// The pair's kinds: false unless data is a data value and length an int value.
bool readSource(const YUB_IX* data, const YUB_IX* length, Source& out) noexcept;

// The bytes of a source for reading or writing through: a length of 0 gives no bytes
// (whatever the pointer); otherwise the range must lie inside one live byte buffer.
// Empty (refuse the call) for a negative length or a range outside every live buffer.
std::optional<std::string_view> liveBytes(const Source& source) noexcept;

// A target value (a reference is followed) made a container ("Util::assureObject") whose
// byte buffer has exactly size bytes; writing goes through data, null when size is 0.
struct Target {
  YUB_IEntry* container = nullptr;
  uint8_t* data = nullptr;
  int32_t size = 0;
};
std::optional<Target> makeBuffer(YUB_X* target, int32_t size) noexcept;

}  // namespace util::bytes
