// Reading members of a brick's property sub-objects ("bgn", "border", "font"...) by name,
// through the object's "get", so objects made by any library are read the same way.
#pragma once
#include <cstdint>
#include <string>

#include "objmodel/value.h"

namespace scada_records {

// The object a value holds (following references), or null.
YUB_IEntry* objectOf(const YUB_IX& value);

// True, with the member's value, when the object answers "get" of the key with 1.
bool member(YUB_IEntry* object, const char* key, YUB_X& out);

// The member read as an int (a text through its digits); false, out unchanged, when it is
// absent or does not read as an int.
bool memberInt(YUB_IEntry* object, const char* key, int32_t& out);
bool memberReal(YUB_IEntry* object, const char* key, double& out);
// The member when it is a text; false, out unchanged, otherwise.
bool memberText(YUB_IEntry* object, const char* key, std::string& out);

}  // namespace scada_records
