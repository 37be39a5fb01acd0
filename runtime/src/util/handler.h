// What every utility handler shares: its module, the argument gate, the "no result
// wanted" shortcut, reading text and int arguments, keeping exceptions inside the call,
// writing the result, and reaching other services by name.
//
//   uint8_t trim(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
//     if (!util::argsAre(r, 1)) return 0;
//     if (util::noResultWanted(r)) return 1;
//     return util::guarded([&]() -> uint8_t {
//       std::string text;
//       if (!util::textArg(r->argv[0], text)) return 0;
//       return util::answerText(r, trimmed(text));
//     });
//   }
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "objmodel/named_call.h"
#include "objmodel/stubs.h"
#include "objmodel/value.h"
#include "platform/stack_room.h"
#include "util_module.h"

namespace util {

// The module a handler is called with (the kernel and direct calls pass the module).
inline YUB_Module& moduleOf(YUB_IEntry* self) noexcept { return *static_cast<YUB_Module*>(self); }

// Exactly count arguments, every one present: the first two checks of every handler.
inline bool argsAre(const YUB_CallRecord* r, uint16_t count) noexcept {
  return objmodel::argcIs(r, count) && objmodel::argsPresent(r);
}

// True when the caller wants no result. A handler whose only effect is its result then
// answers 1 at once, before checking kinds; handlers with other effects go on.
inline bool noResultWanted(const YUB_CallRecord* r) noexcept { return r->result == nullptr; }

// Argument readers, each false (refuse the call) when the value is of another kind.
// A text argument's bytes (a string value without storage reads as empty).
inline bool textArg(const YUB_IX* value, std::string& out) noexcept {
  return value->isString() && value->getString(out);
}
inline bool intArg(const YUB_IX* value, int32_t& out) noexcept {
  return value->isInt() && value->getInt(out);
}

// The bytes of a value already known to be a string, without copying; a string value
// without storage reads as empty. data() is always a zero-terminated C string.
inline std::string_view stringOf(const YUB_IX* value) noexcept {
  const char* s = value->getCStr();
  return s ? std::string_view(s) : std::string_view("");
}

// Runs a handler's body and answers what it answers; an exception (a text or list too
// large for memory) refuses the call instead: nothing throws across a named call.
template <typename Body>
uint8_t guarded(Body body) noexcept {
  try {
    return body();
  } catch (...) {
    return 0;
  }
}

// Result writers: each writes only when a result is wanted and answers 1, or the setter's
// own answer. Booleans are written as int 1 or 0.
inline uint8_t answerInt(YUB_CallRecord* r, int32_t value) noexcept {
  return r->result ? r->result->setInt(value) : 1;
}
inline uint8_t answerBool(YUB_CallRecord* r, bool value) noexcept {
  return answerInt(r, value ? 1 : 0);
}
inline uint8_t answerReal(YUB_CallRecord* r, double value) noexcept {
  return r->result ? r->result->setReal(value) : 1;
}
inline uint8_t answerText(YUB_CallRecord* r, const std::string& text) noexcept {
  return r->result ? r->result->setString(text) : 1;
}
inline uint8_t answerText(YUB_CallRecord* r, const char* text) noexcept {
  return r->result ? r->result->setString(text) : 1;
}
inline uint8_t answerObject(YUB_CallRecord* r, YUB_IEntry* object) noexcept {
  return r->result ? r->result->setObject(object) : 1;
}

// A call of one service by another, by name, in progress on the calling thread. What
// "Util::injectAPI" puts under a service's name can be a handler that calls that very name
// again (the list service as "Util::newObject" asks "Util::assureObject", which asks
// "Util::newObject"; a print as "Util::toString" prints its argument's text), a loop through
// the kernel that no script level counts, and one that may branch (the merge service as
// "Util::toString", over a list that holds itself twice, asks for each element's text). Such
// calls are refused once the thread's stack runs short, with one counted line
// (platform/repeated_lines.h); the refusal then holds for every call by name on the thread
// until the outermost one in progress has returned, so that a branching loop is cut whole
// instead of meeting the short stack again at each of its branches. A call by name is also a
// check point (the slow-script question is put there), and a stopped thread's are refused.
class ServiceCall {
public:
  ServiceCall() noexcept;
  ~ServiceCall();
  ServiceCall(const ServiceCall&) = delete;
  ServiceCall& operator=(const ServiceCall&) = delete;
  // The call must not be made.
  bool refused() const noexcept { return refused_; }

private:
  bool refused_;
};

// Another service by its full name, sent through the kernel so that a service replaced
// with "Util::injectAPI" is used by every other one too. 0 while no kernel is bound, and
// when calls by name are refused on the thread (ServiceCall).
inline uint8_t callService(const char* name, YUB_X* result,
                           std::initializer_list<YUB_X*> args = {}) noexcept {
  const ServiceCall call;
  if (call.refused()) return 0;
  return objmodel::sendRuntime(name, result, args);
}

// The text of a value as "Util::toString" gives it (every print, trace, join and
// concatenation goes through it). False when the service refuses (text emptied) or gives
// no string, or calls by name are refused on the thread (ServiceCall).
inline bool textOf(YUB_X* value, std::string& text) noexcept {
  const ServiceCall call;
  if (call.refused()) {
    text.clear();
    return false;
  }
  return objmodel::sendUtil_toString(value, text);
}

}  // namespace util
