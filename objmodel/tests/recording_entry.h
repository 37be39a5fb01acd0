// An entry that remembers every call it gets (name, arguments as text, whether a result
// was wanted) and answers through a function the test sets. Stands in for the runtime
// (reference-count announcements are left out of the record) or for any target object.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "test_helpers.h"

namespace objmodel_test {

class RecordingEntry final : public YUB_IEntry {
public:
  struct Call {
    std::string name;
    std::string args;  // "int 7, real 2.5, string 'x'", kinds and values in order
    bool wantsResult;
  };

  std::vector<Call> calls;
  // Answers a call; by default refuses everything.
  std::function<uint8_t(YUB_CallRecord*)> reply = [](YUB_CallRecord*) -> uint8_t { return 0; };

  uint8_t entry(YUB_CallRecord* r) noexcept override {
    std::string name = r->name ? r->name : "(null)";
    if (name == "Runtime::incReferCount" || name == "Runtime::decReferCount") return 1;
    std::string args;
    for (uint16_t i = 0; i < r->argc; ++i) {
      if (i) args += ", ";
      args += r->argv[i] ? kind(*r->argv[i]) + " " + show(*r->argv[i]) : "null";
    }
    calls.push_back({name, args, r->result != nullptr});
    return reply(r);
  }

  // The one call received, as "name(args)" with " -> result" when a result was wanted;
  // "" for none, "(n calls)" for more.
  std::string only() const {
    if (calls.empty()) return "";
    if (calls.size() > 1) return "(" + std::to_string(calls.size()) + " calls)";
    const Call& c = calls[0];
    return c.name + "(" + c.args + ")" + (c.wantsResult ? " -> result" : "");
  }

private:
  static std::string kind(const YUB_IX& v) {
    if (v.isInt()) return "int";
    if (v.isReal()) return "real";
    if (v.isString()) return "string";
    if (v.isObject()) return "object";
    if (v.isRef()) return "ref";
    if (v.isData()) return "data";
    if (v.isMethod()) return "method";
    return "none";
  }
};

}  // namespace objmodel_test
