// A stand-in for the runtime in the media tests: the life-cycle list as the kernel keeps it
// (listing, counts, "delete" at zero) and "Util::assureObject", which the metadata call sends.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "objmodel/container.h"
#include "objmodel/named_call.h"
#include "yubtest/call.h"
#include "yubtest/runtime_scope.h"

namespace media_test {

class FakeRuntime final : public YUB_IEntry {
public:
  std::map<YUB_IEntry*, int> counts;  // listed objects and their counts
  std::vector<std::string> names;     // every name received, reference counting left out

  uint8_t entry(YUB_CallRecord* r) noexcept override {
    const std::string name = r->name;
    if (name != "Runtime::incReferCount" && name != "Runtime::decReferCount") names.push_back(name);
    if (r->argc != 1 || r->argv[0] == nullptr) return 0;
    YUB_IX* value = r->argv[0]->deref();
    if (name == "Util::assureObject") return assure(*value);
    YUB_IEntry* object = value->isObject() ? value->getObject() : nullptr;
    auto listed = counts.find(object);
    const bool found = object != nullptr && listed != counts.end();
    if (name == "Runtime::putObjIntoLC") {
      if (!found && object != nullptr) counts[object] = 1;
      return answer(r, !found && object != nullptr);
    }
    if (name == "Runtime::incReferCount") {
      if (found) ++listed->second;
      return answer(r, found);
    }
    if (name == "Runtime::decReferCount") {
      if (found && --listed->second < 1) {
        counts.erase(listed);
        objmodel::sendCall(object, "delete", nullptr);
      }
      return answer(r, found);
    }
    return 0;
  }

  int sent(const std::string& name) const {
    int n = 0;
    for (const std::string& each : names) n += each == name;
    return n;
  }

private:
  // A value holding an object stays; anything else gets a new listed container.
  uint8_t assure(YUB_IX& value) {
    if (value.isObject()) return 1;
    auto* made = new YUB_Container();
    value.setObject(made);  // not listed yet: not counted
    counts[made] = 1;       // the value holds the list's one reference
    return 1;
  }

  static uint8_t answer(YUB_CallRecord* r, bool flag) {
    if (r->result) r->result->setInt(flag ? 1 : 0);
    return 1;
  }
};

using yubtest::RuntimeScope;

using yubtest::call;

}  // namespace media_test
