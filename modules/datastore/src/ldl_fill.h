// The LDL reader's object side: statements applied to an object through its method names
// ("get", "set", "add"), so the object may belong to any library.
#pragma once
#include <vector>

#include "ldl_reader.h"
#include "objmodel/abi.h"

namespace datastore {

// Applies the statements in order. Member lines before the first section fill target
// itself; a section opens the object at its path from target. Every member, element and
// path step that holds no object where one is needed is made a new container (replacing
// a value that is not an object). Lines of a section whose path was unreadable, and
// calls the objects refuse, are skipped. Nothing happens for a null target.
void fillFromLdl(YUB_IEntry* target, const std::vector<LdlStatement>& statements) noexcept;

}  // namespace datastore
