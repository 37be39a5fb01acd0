// A recording stand-in for the runtime: it answers the reference-count names and
// "Util::assureObject" the way the real kernel does, and remembers every call it got.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "objmodel/container.h"
#include "objmodel/named_call.h"

namespace objmodel_test {

class FakeRuntime final : public YUB_IEntry {
public:
  struct Call {
    std::string name;
    uint16_t argc;
    YUB_IEntry* object;  // what the first argument held, when it held an object
  };

  std::vector<Call> calls;
  std::map<YUB_IEntry*, int> counts;  // the life-cycle list: registered objects only
  int deleted = 0;                    // objects sent "delete" at count zero

  uint8_t entry(YUB_CallRecord* r) noexcept override {
    YUB_X* arg = r->argc > 0 ? r->argv[0] : nullptr;
    calls.push_back({r->name, r->argc, arg ? arg->getObject() : nullptr});
    std::string name = r->name;
    if (r->argc != 1 || arg == nullptr) return 0;
    if (name == "Runtime::putObjIntoLC") return answer(r, arg->isObject() && put(arg->getObject()));
    if (name == "Runtime::incReferCount") {
      auto it = counts.find(arg->getObject());
      if (it == counts.end()) return answer(r, 0);
      ++it->second;
      return answer(r, 1);
    }
    if (name == "Runtime::decReferCount") {
      auto it = counts.find(arg->getObject());
      if (it == counts.end()) return answer(r, 0);
      if (--it->second == 0) {
        YUB_IEntry* dying = it->first;
        counts.erase(it);
        ++deleted;
        objmodel::sendCall(dying, "delete", nullptr);
      }
      return answer(r, 1);
    }
    if (name == "Util::assureObject") {
      if (objmodel::answersTrue(arg->getObject(), "isObject")) return 1;
      auto* made = new YUB_Container();
      arg->setObject(made);
      put(made);
      return 1;
    }
    return 0;
  }

  // Registers an object made by a test, as a creator would.
  bool put(YUB_IEntry* object) {
    if (object == nullptr || counts.count(object)) return false;
    counts[object] = 1;
    return true;
  }

  int countOf(YUB_IEntry* object) const {
    auto it = counts.find(object);
    return it == counts.end() ? 0 : it->second;
  }

  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const Call& c : calls) out.push_back(c.name);
    return out;
  }

private:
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

// A new container registered with the runtime and held by the returned value, the way
// "Util::newObject" hands one out.
inline YUB_X newObject(FakeRuntime& rt) {
  YUB_X value;
  objmodel::sendCall(&rt, "Util::assureObject", nullptr, {&value});
  return value;
}

}  // namespace objmodel_test
