// One fuzz input run through the LDL, LIST, LISTEXT and ini-text readers, shared by the
// libFuzzer target and the test that replays the stored inputs.
#pragma once
#include <cstddef>
#include <cstdint>

namespace datastore_fuzz {

// Reads the bytes as each format, builds and frees the objects, and aborts when an
// invariant breaks: every object made is freed again, and a key written into ini text
// reads back as written.
void runReaders(const uint8_t* data, std::size_t size);

}  // namespace datastore_fuzz
