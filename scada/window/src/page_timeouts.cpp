// A page's timeouts and its pending reload.
#include "scada/window/page_timeouts.h"

#include <chrono>
#include <utility>

#include "objmodel/stubs.h"
#include "page_values.h"

using scada::values::objectOf;
using scada::values::send;

namespace scada {

namespace {

int32_t memberInt(YUB_IEntry* object, const char* name, int32_t absent) {
  YUB_X key(name), value;
  // Any failure gives `absent`: the "get" call not answering 1, or a value that is not an int.
  int32_t out = absent;
  if (objmodel::sendCall(object, "get", &value, {&key}) != 1 || !value.getInt(out)) return absent;
  return out;
}

}  // namespace

uint32_t PageTimeouts::now() const {
  if (tickSource_) return tickSource_();
  using namespace std::chrono;
  // Steady-clock milliseconds cut to 32 bits. The count wraps, but `at - tick` in runDue stays
  // right across the wrap: tick 4294967290 and now 10 give 16.
  return static_cast<uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool PageTimeouts::queue(int32_t delay, const std::string& script) {
  // An empty script queues nothing and answers false.
  if (script.empty()) return false;
  YUB_X entry;
  objmodel::sendUtil_assureObject(&entry);
  // The tick is stored as an int32; runDue casts it back to uint32, and the bits are unchanged.
  YUB_X tickKey("tick"), tick(static_cast<int32_t>(now()));
  YUB_X delayKey("delay"), delayValue(delay);
  YUB_X scriptKey("script"), text(script);
  send(entry, "set", nullptr, {&tickKey, &tick});
  send(entry, "set", nullptr, {&delayKey, &delayValue});
  send(entry, "set", nullptr, {&scriptKey, &text});
  objmodel::sendUtil_assureObject(&list_);
  return send(list_, "add", nullptr, {&entry}) == 1;
}

void PageTimeouts::runDue(const std::function<bool(const std::string&)>& run) {
  const uint32_t at = now();
  YUB_X list(list_);  // a page load replaces the list: this scan ends with it
  YUB_X size;
  int32_t count = 0;
  if (send(list, "getSize", &size) != 1 || !size.getInt(count)) return;
  // The scan runs from last to first, so erasing entry i never shifts an entry not yet visited.
  for (int32_t i = count - 1; i >= 0; --i) {
    YUB_X index(i), entry;
    if (send(list, "get", &entry, {&index}) != 1) continue;
    YUB_IEntry* object = objectOf(entry);
    if (object == nullptr) continue;
    const uint32_t tick = static_cast<uint32_t>(memberInt(object, "tick", 0));
    // An entry without "delay" waits 10 ms, and one without "tick" counts from 0.
    const uint32_t delay = static_cast<uint32_t>(memberInt(object, "delay", 10));
    if (at - tick < delay) continue;
    std::string script;
    scada::values::memberText(object, "script", script);
    // The entry goes before its script runs, so a script that queues or clears timeouts never sees
    // it again. A false answer from `run` ends the scan.
    send(list, "erase", nullptr, {&index});
    if (!run(script)) return;
  }
}

void PageTimeouts::clear() { send(list_, "clear", nullptr); }

void PageTimeouts::release() {
  list_.clear();
  pendingReload_.clear();
}

std::string PageTimeouts::takeReload() { return std::exchange(pendingReload_, {}); }

}  // namespace scada
