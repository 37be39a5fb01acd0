// A stand-in for the runtime while compiling: "Util::newObject" makes a container (the
// containers of "->" callee constants) and the reference-count names keep the life-cycle list
// the way the kernel does, so a test sees each container made, held and deleted.
#pragma once
#include <cstdint>
#include <map>
#include <string_view>

#include "objmodel/container.h"
#include "objmodel/named_call.h"
#include "yubtest/runtime_scope.h"

namespace script::test {

class FakeRuntime final : public YUB_IEntry {
public:
  std::map<YUB_IEntry*, int> counts;  // registered objects and their reference counts
  int made = 0;
  int deleted = 0;

  uint8_t entry(YUB_CallRecord* r) noexcept override {
    const std::string_view name = r->name;
    if (name == "Util::newObject") {
      if (r->argc != 0 || !r->result) return 0;
      auto* container = new YUB_Container();
      r->result->setObject(container);  // not registered yet, so not counted twice
      counts[container] = 1;
      ++made;
      return 1;
    }
    YUB_IEntry* object = r->argc == 1 && r->argv[0] ? r->argv[0]->getObject() : nullptr;
    const auto it = counts.find(object);
    if (it == counts.end()) return 0;
    if (name == "Runtime::incReferCount") {
      ++it->second;
      return 1;
    }
    if (name == "Runtime::decReferCount") {
      if (--it->second == 0) {
        counts.erase(it);
        ++deleted;
        objmodel::sendCall(object, "delete", nullptr);
      }
      return 1;
    }
    return 0;
  }
};

using yubtest::RuntimeScope;

}  // namespace script::test
