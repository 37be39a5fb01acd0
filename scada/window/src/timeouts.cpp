// One-shot timeouts of a page: queued by "setTimeout", run by the window's 10 ms timer.
// The tick counts milliseconds in 32 bits and wraps; ages are unsigned differences, so a
// wrap between queueing and running changes nothing.
#include <chrono>

#include "objmodel/stubs.h"
#include "page_values.h"
#include "scada/window/cwnd_scada.h"

using scada::values::objectOf;
using scada::values::send;

uint32_t CwndSCADA::tickNow() const {
  if (tickSource_) return tickSource_();
  using namespace std::chrono;
  return static_cast<uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool CwndSCADA::queueTimeout(int32_t delay, const std::string& script) {
  if (script.empty()) return false;
  YUB_X entry;
  objmodel::sendUtil_assureObject(&entry);
  YUB_X tickKey("tick"), tick(static_cast<int32_t>(tickNow()));
  YUB_X delayKey("delay"), delayValue(delay);
  YUB_X scriptKey("script"), text(script);
  send(entry, "set", nullptr, {&tickKey, &tick});
  send(entry, "set", nullptr, {&delayKey, &delayValue});
  send(entry, "set", nullptr, {&scriptKey, &text});
  objmodel::sendUtil_assureObject(&timeouts_);
  return send(timeouts_, "add", nullptr, {&entry}) == 1;
}

namespace {

int32_t memberInt(YUB_IEntry* object, const char* name, int32_t absent) {
  YUB_X key(name), value;
  int32_t out = absent;
  if (objmodel::sendCall(object, "get", &value, {&key}) != 1 || !value.getInt(out)) return absent;
  return out;
}

}  // namespace

void CwndSCADA::runDueTimeouts() {
  if (stopped()) return;
  RunScope scope(this);
  const uint32_t now = tickNow();
  YUB_X list(timeouts_);  // a page load replaces the list: this scan ends with it
  YUB_X size;
  int32_t count = 0;
  if (send(list, "getSize", &size) != 1 || !size.getInt(count)) return;
  const uint64_t page = generation_;
  for (int32_t i = count - 1; i >= 0; --i) {
    YUB_X index(i), entry;
    if (send(list, "get", &entry, {&index}) != 1) continue;
    YUB_IEntry* object = objectOf(entry);
    if (object == nullptr) continue;
    const uint32_t tick = static_cast<uint32_t>(memberInt(object, "tick", 0));
    const uint32_t delay = static_cast<uint32_t>(memberInt(object, "delay", 10));
    if (now - tick < delay) continue;
    std::string script;
    scada::values::memberText(object, "script", script);
    send(list, "erase", nullptr, {&index});
    runScriptText(script.c_str());
    if (generation_ != page || stopped()) return;
  }
}
