// Installs a runtime (a stand-in or the real kernel) as this program's runtime pointer while
// it lives.
#pragma once
#include "objmodel/named_call.h"

namespace yubtest {

class RuntimeScope {
public:
  explicit RuntimeScope(YUB_IEntry* runtime) { objmodel::setRuntimeEntry(runtime); }
  ~RuntimeScope() { objmodel::setRuntimeEntry(nullptr); }
  RuntimeScope(const RuntimeScope&) = delete;
  RuntimeScope& operator=(const RuntimeScope&) = delete;
};

}  // namespace yubtest
