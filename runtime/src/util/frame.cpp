// The module frame's own names: the namespace answer the kernel asks for at mounting, the
// direct-call lookup, and listing and extending the name table while the process runs.
#include <string>
#include <string_view>

#include "kernel.h"
#include "family.h"
#include "handler.h"
#include "platform/repeated_lines.h"
#include "platform/running_script.h"
#include "platform/thread_stop.h"

namespace util {
namespace {

// Fills the kernel's list (the result) with the one namespace this module answers.
uint8_t queryLogicModules(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!objmodel::argcIs(r, 0)) return 0;
  if (noResultWanted(r)) return 1;
  YUB_IEntry* list = r->result->isObject() ? r->result->getObject() : nullptr;
  if (!objmodel::answersTrue(list, "isObject")) return 0;
  if (objmodel::sendCall(list, "clear", nullptr) != 1) return 0;
  YUB_X space("Util");
  return objmodel::sendCall(list, "add", nullptr, {&space}) == 1 ? 1 : 0;
}

// (name, out entry, out handler): this module and the raw handler of a name of its table,
// for callers that bind a call once and then call the handler directly.
uint8_t getDirectCallInfo(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 3)) return 0;
  if (!r->argv[0]->isString()) {
    answerInt(r, 0);
    return 0;
  }
  std::string name;
  if (!r->argv[0]->getString(name)) return 0;
  YUB_Handler handler = moduleOf(self).table->findMethod(name.c_str());
  if (handler == nullptr) {
    answerInt(r, 0);
    return 0;
  }
  r->argv[1]->setObject(self);
  r->argv[2]->setMethod(handler);
  answerInt(r, 1);
  return 1;
}

// Whether the table already holds handler under some name: a handler this module is called
// with, its own or one a host put in on purpose.
bool tableHolds(const YUB_Container& table, YUB_Handler handler) noexcept {
  for (int32_t i = 0; i < table.unitCount(); ++i) {
    const ContainerUnit* unit = table.unitAt(i);
    if (unit != nullptr && unit->value.isMethod() && unit->value.getMethod() == handler) return true;
  }
  return false;
}

// (name, handler): a new name is appended to the table; an existing one keeps its place
// and takes the new handler. Calls bound earlier keep the handler they were given.
// Every handler in the table is called with this module as its object, and a handler takes
// its object as its own class. So:
// - A handler that hands its record on to the object it is called with (the kernel's, for
//   its names) is refused: called with this module, it would hand each call back to this
//   table.
// - While a script runs on this thread, only a handler the table already holds may be put
//   under a name: a script can reach any object's handlers (the direct-call lookup, an
//   object's name list), and one of another class, called with this module, would read it
//   as that class. A host (no script running) injects handlers of its own that are written
//   for this place, as the script tool's output pane does.
uint8_t injectAPI(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2) || !r->argv[0]->isString() || !r->argv[1]->isMethod()) return 0;
  std::string name;
  YUB_Handler handler = r->argv[1]->getMethod();
  if (!r->argv[0]->getString(name) || name.empty() || handler == nullptr) return 0;
  if (runtime::forwardsRecord(handler)) return 0;
  YUB_Container& table = *moduleOf(self).table;
  if (platform::runningScript() != nullptr && !tableHolds(table, handler)) return 0;
  return table.registerMethod(name.c_str(), handler) ? 1 : 0;
}

// The result becomes a container copy of the name table: one unit per registration, in
// registration order, named by the service and holding its handler. Always answers 1.
uint8_t enumAPIs(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!objmodel::argcIs(r, 0)) return 0;
  if (noResultWanted(r)) return 1;
  if (callService("Util::assureObject", nullptr, {r->result}) != 1) return 1;
  YUB_IEntry* list = r->result->isObject() ? r->result->getObject() : nullptr;
  if (list == nullptr || objmodel::sendCall(list, "clear", nullptr) != 1) return 1;
  YUB_X source(static_cast<YUB_IEntry*>(moduleOf(self).table));
  objmodel::sendCall(list, "cloneObject", nullptr, {&source});
  return 1;
}

constexpr Row kRows[] = {
    {"PhyModule::queryLogicModules", &queryLogicModules},
    {"Runtime::getDirectCallInfo", &getDirectCallInfo},
    {"Util::injectAPI", &injectAPI},
    {"Util::enumAPIs", &enumAPIs},
};

// The calls by name in progress on this thread, and whether they are refused until the
// outermost has returned.
thread_local uint32_t t_serviceCalls = 0;
thread_local bool t_serviceCallsRefused = false;

// The line does not name the service: which name of a loop meets the short stack depends
// on the frames' sizes, which differ from build to build.
constexpr std::string_view kTooDeep = "YUB Call Err-- service calls nested too deep, not run\n";

}  // namespace

// One line per refusal for the stack, however many calls it refuses until it ends.
ServiceCall::ServiceCall() noexcept : refused_(t_serviceCallsRefused) {
  ++t_serviceCalls;
  if (refused_) return;
  // Each call by name is also a check point, as a native wait's slice is: the GUI thread's
  // slow-script question is put from here, and a stopped thread makes no more such calls,
  // so that a loop of them as wide as its input ends at the stop.
  if (platform::stopRequestedInWait()) [[unlikely]] {
    refused_ = true;
    return;
  }
  if (!platform::stackShort(platform::stackFloor())) [[likely]] return;
  refused_ = t_serviceCallsRefused = true;
  platform::debugOutputCounted(kTooDeep);
}

ServiceCall::~ServiceCall() {
  if (--t_serviceCalls == 0) t_serviceCallsRefused = false;
}

std::span<const Row> frameRows() { return kRows; }

}  // namespace util
