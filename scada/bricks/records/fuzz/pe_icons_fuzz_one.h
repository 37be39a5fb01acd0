// One fuzz input run through the program-icon reader, shared by the libFuzzer target and the
// test that replays the stored inputs.
#pragma once
#include <cstddef>
#include <cstdint>

namespace records_fuzz {

// Reads the bytes as a program file at several icon indexes and decodes what is found, as an
// icon image too; aborts when a rule breaks: an image found is within the size limit, and a
// decoded image is at most 1024 pixels on each side.
void runPeIcons(const uint8_t* data, std::size_t size);

}  // namespace records_fuzz
