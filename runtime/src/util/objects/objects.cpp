// The language's generic object (one container type is object, array, vector, map, queue
// and stack): making, deleting and assuring it; plus the conditional value and "assert".
#include <array>
#include <cstdint>
#include <new>
#include <optional>

#include "objmodel/container.h"
#include "objmodel/named_call.h"
#include "objmodel/stubs.h"
#include "util/family.h"
#include "util/handler.h"
#include "util/numbers/operands.h"

namespace util {
namespace {

using namespace operands;

// A new registered container holding a copy of each argument as a nameless element.
// The container is set into the result first (its count announcement is answered 0,
// it is not registered yet), then registered: the result holds the one count.
uint8_t newObject(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->argc > YUB_MAX_ARGS || !objmodel::argsPresent(r)) return 0;
  if (noResultWanted(r)) return 1;
  // An argument that is the result itself is copied before the result changes (most calls
  // have no arguments, and nothing is copied then).
  std::optional<std::array<YUB_X, YUB_MAX_ARGS>> aliased;
  const YUB_IX* sources[YUB_MAX_ARGS];
  for (uint16_t i = 0; i < r->argc; ++i) {
    sources[i] = r->argv[i];
    if (r->argv[i] == r->result) {
      if (!aliased) aliased.emplace();
      (*aliased)[i].assign(r->argv[i]);
      sources[i] = &(*aliased)[i];
    }
  }
  auto* made = new (std::nothrow) YUB_Container();
  if (made == nullptr) return 0;
  r->result->setObject(made);
  objmodel::sendRuntime_putObjIntoLC(r->result);  // straight to the kernel when it can
  for (uint16_t i = 0; i < r->argc; ++i)
    if (made->appendUnit(sources[i]) != 1) return 0;
  return 1;
}

// The result holds a null object; the arguments are not read.
uint8_t newNullObject(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->argc > YUB_MAX_ARGS) return 0;
  return answerObject(r, nullptr);
}

// The object ends now, as "Runtime::decReferCountTo0" ends it: a listed object keeps its
// memory for the values still holding it (a kind without the shared end is destroyed and
// unlisted, as before); an unlisted one is sent "delete" and destroyed. The argument is
// cleared first, so nothing reads a value that may live inside the object; a counted hold
// keeps a listed object alive until it has ended.
uint8_t deleteObject(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  YUB_IX* value = arg(r, 0);
  if (!value->isObject()) return 0;
  YUB_IEntry* object = value->getObject();
  YUB_X hold;
  hold.assign(value);
  value->clear();
  if (object == nullptr) return 1;
  YUB_X listed;
  int32_t flag = 0;
  if (callService("Runtime::decReferCountTo0", &listed, {&hold}) != 1 || !listed.getInt(flag) ||
      flag != 1)
    objmodel::sendCall(object, "delete", nullptr);
  return 1;
}

// A value holding an object that answers "isObject" with a non-zero int stays as it is;
// anything else becomes a new registered container through "Util::newObject".
uint8_t assureObject(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  YUB_IX* value = arg(r, 0);
  if (value->isObject() && objmodel::answersTrue(value->getObject(), "isObject")) return 1;
  return callService("Util::newObject", r->argv[0]);
}

// (condition, a, b): a copy of a when the condition, a number, is non-zero, else of b.
uint8_t ifElseSmart(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 3)) return 0;
  if (noResultWanted(r)) return 1;
  double condition = 0.0;
  if (!readReal(arg(r, 0), condition)) return 0;
  return r->result->assign(condition != 0.0 ? arg(r, 1) : arg(r, 2));
}

// Checks nothing: scripts may assert any int.
uint8_t assertion(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  return arg(r, 0)->isInt() ? 1 : 0;
}

constexpr Row kRows[] = {
    {"Util::newObject", &newObject},
    {"Util::newArray", &newObject},
    {"Util::newVector", &newObject},
    {"Util::newMap", &newObject},
    {"Util::newFIFO", &newObject},
    {"Util::newStack", &newObject},
    {"Util::newNullObject", &newNullObject},
    {"Util::deleteObject", &deleteObject},
    {"Util::deleteArray", &deleteObject},
    {"Util::deleteVector", &deleteObject},
    {"Util::deleteMap", &deleteObject},
    {"Util::deleteFIFO", &deleteObject},
    {"Util::deleteStack", &deleteObject},
    {"Util::assureObject", &assureObject},
    {"Util::ifElseSmart", &ifElseSmart},
    {"Util::assert", &assertion},
    {"Util::\xB6\xCF\xD1\xD4", &assertion},  // "Util::断言" in GBK
};

}  // namespace

std::span<const Row> objectRows() { return kRows; }

}  // namespace util
