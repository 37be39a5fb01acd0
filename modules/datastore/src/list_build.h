// The LIST readers' object side: a table made into script containers.
#pragma once
#include "list_reader.h"
#include "objmodel/value.h"

namespace datastore {

// out becomes a new container with one element per record, each a new container of the
// record's fields in order (numbers where a field is a canonical number, texts otherwise),
// a field carrying its column's name when the table has one. Every container is
// registered in the life-cycle list. False, out untouched, when memory runs out.
bool buildList(const ListTable& table, YUB_X& out) noexcept;

}  // namespace datastore
