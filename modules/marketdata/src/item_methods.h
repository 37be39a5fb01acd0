// Script methods that the item analyser and the item ticks analyser share: the item code.
#pragma once
#include <string>

#include "analyser.h"
#include "objmodel/named_call.h"

namespace marketdata {

// "setItemcode" (code: a string).
template <class A>
uint8_t setItemcodeMethod(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (self == nullptr || !objmodel::argcIs(r, 1) || !objmodel::argsPresent(r)) return 0;
  if (!r->argv[0]->isString()) return 0;
  try {
    std::string code;
    r->argv[0]->getString(code);
    Analyser::of<A>(self)->setItemcode(std::move(code));
    return 1;
  } catch (...) {
    return 0;
  }
}

// "getItemcode" (): the code as a string; refused without a result.
template <class A>
uint8_t getItemcodeMethod(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (self == nullptr || !objmodel::argcIs(r, 0) || r->result == nullptr) return 0;
  try {
    r->result->setString(Analyser::of<A>(self)->itemcode());
    return 1;
  } catch (...) {
    return 0;
  }
}

}  // namespace marketdata
