// A stand-in for the runtime in the data-store tests and the fuzz target: it keeps the
// life-cycle list the way the kernel does ("Runtime::putObjIntoLC", the reference counts,
// "delete" at zero, "Runtime::endObjInLC" for an object's own "delete") and remembers the
// names it was sent.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "objmodel/named_call.h"

namespace datastore_test {

class FakeRuntime final : public YUB_IEntry {
public:
  std::map<YUB_IEntry*, int> counts;  // listed objects and their counts
  std::vector<std::string> names;     // every name received, reference counting left out

  uint8_t entry(YUB_CallRecord* r) noexcept override {
    std::string name = r->name;
    if (name != "Runtime::incReferCount" && name != "Runtime::decReferCount") names.push_back(name);
    if (r->argc != 1 || r->argv[0] == nullptr || !r->argv[0]->isObject()) return 0;
    YUB_IEntry* object = r->argv[0]->getObject();
    auto listed = counts.find(object);
    bool found = listed != counts.end();
    if (name == "Runtime::putObjIntoLC") {
      if (!found && object != nullptr) counts[object] = 1;
      return answer(r, !found && object != nullptr);
    }
    if (name == "Runtime::incReferCount") {
      if (found) ++listed->second;
      return answer(r, found);
    }
    if (name == "Runtime::decReferCount") {
      if (found && --listed->second < 1) end(listed);
      return answer(r, found);
    }
    if (name == "Runtime::endObjInLC") return answer(r, found);
    return 0;
  }

  // How many of the received names equal name.
  int sent(const std::string& name) const {
    int n = 0;
    for (const std::string& each : names) n += each == name;
    return n;
  }

private:
  void end(std::map<YUB_IEntry*, int>::iterator listed) {
    YUB_IEntry* dying = listed->first;
    counts.erase(listed);
    objmodel::sendCall(dying, "delete", nullptr);
  }

  static uint8_t answer(YUB_CallRecord* r, bool flag) {
    if (r->result) r->result->setInt(flag ? 1 : 0);
    return 1;
  }
};

// Installs a runtime as this library's runtime pointer while it lives.
class RuntimeScope {
public:
  explicit RuntimeScope(YUB_IEntry* runtime) { objmodel::setRuntimeEntry(runtime); }
  ~RuntimeScope() { objmodel::setRuntimeEntry(nullptr); }
  RuntimeScope(const RuntimeScope&) = delete;
  RuntimeScope& operator=(const RuntimeScope&) = delete;
};

}  // namespace datastore_test
