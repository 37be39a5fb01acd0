// Making the containers of a LIST table.
#include "list_build.h"

#include "scalar.h"
#include "script_objects.h"

namespace datastore {
namespace {

// Any failing field stops at once with false, and the partly filled record is never appended, so
// the list gains whole records only.
bool buildRecord(const std::vector<std::string>& fields, const std::vector<std::string>& names,
                 YUB_Container& list) {
  YUB_X recordValue;
  YUB_Container* record = newContainer(recordValue);
  if (record == nullptr) return false;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    YUB_X field;
    if (!storeScalar(readScalar(fields[i]), field)) return false;
    // A field is named only when its column has a non-empty name. Otherwise it is appended by
    // position: names {"a",""} with fields {"1","x","y"} give a=1, then x and y appended.
    const std::string* name = i < names.size() && !names[i].empty() ? &names[i] : nullptr;
    bool stored = name ? record->setByName(name->c_str(), &field) : record->appendUnit(&field);
    if (!stored) return false;
  }
  return list.appendUnit(&recordValue) == 1;
}

}  // namespace

// The list is built in a local value and assigned to out only at the end, so out stays untouched
// on failure.
bool buildList(const ListTable& table, YUB_X& out) noexcept {
  try {
    YUB_X listValue;
    YUB_Container* list = newContainer(listValue);
    if (list == nullptr) return false;
    for (const std::vector<std::string>& fields : table.records)
      if (!buildRecord(fields, table.names, *list)) return false;
    return out.assign(&listValue) == 1;
  } catch (...) {
    return false;
  }
}

}  // namespace datastore
