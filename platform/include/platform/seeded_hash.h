// A keyed hash of byte strings for hash indexes over names that outside input chooses (member
// names, keys read from files and pages): SipHash-1-3 under a key drawn at random once per
// process, so that no input can be prepared to make many names collide.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/export.h"

namespace platform {

// The hash of the bytes under the process's key; the same bytes give the same hash in every
// library of the process.
PLATFORM_API uint64_t seededHash(const void* data, std::size_t size) noexcept;

// A transparent hasher for unordered containers keyed by std::string.
struct SeededNameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const noexcept {
    return static_cast<std::size_t>(seededHash(text.data(), text.size()));
  }
};

}  // namespace platform
