// A recording stand-in for the runtime, for the tests of what sits below it (the object model,
// the script compiler, the modules' own code), which cannot load the kernel. It keeps the
// life-cycle list the way the kernel does: the life-cycle names take one value holding an
// object, "Runtime::putObjIntoLC" lists an object once, the reference counts, "delete" sent
// at zero, "Runtime::endObjInLC" and "Runtime::removeObjFromLC" answering whether it is
// listed. "Util::newObject" and "Util::assureObject" make listed containers, a few utility
// names are answered simply ("Util::toString", "Util::randomInt", "Util::trace",
// "Util::traceLine"), and "SE::compile" runs scripts of int assignments only. Every other name
// is not answered (0). It remembers every call it got.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "objmodel/container.h"
#include "objmodel/named_call.h"
#include "platform/numtext.h"
#include "yubtest/runtime_scope.h"

namespace yubtest {

class FakeRuntime final : public YUB_IEntry {
public:
  struct Call {
    std::string name;
    uint16_t argc;
    YUB_IEntry* object;  // what the first argument held, when it held an object
  };

  std::vector<Call> calls;
  std::map<YUB_IEntry*, int> counts;  // the life-cycle list: listed objects and their counts
  int made = 0;                       // containers "Util::newObject" and "Util::assureObject" made
  int deleted = 0;                    // objects sent "delete" at count zero
  std::deque<YUB_X> randoms;          // what "Util::randomInt" gives next; none left: it answers 0
  std::string traced;                 // what "Util::trace" and "Util::traceLine" wrote
  std::vector<std::string> scripts;   // the texts "SE::compile" was given

  uint8_t entry(YUB_CallRecord* r) noexcept override {
    YUB_X* arg = r->argc > 0 ? r->argv[0] : nullptr;
    calls.push_back({r->name, r->argc, arg ? arg->getObject() : nullptr});
    const std::string name = r->name;
    if (name == "Util::newObject") {
      if (r->argc != 0 || r->result == nullptr) return 0;
      giveContainer(*r->result);
      return 1;
    }
    if (name == "Util::randomInt") {
      if (r->argc != 0 || randoms.empty()) return 0;
      if (r->result) r->result->assign(&randoms.front());
      randoms.pop_front();
      return 1;
    }
    if (name == "Util::trace" || name == "Util::traceLine") {
      for (uint16_t i = 0; i < r->argc; ++i) traced += textOf(r->argv[i]);
      if (name == "Util::traceLine") traced += "\r\n";
      return 1;
    }
    if (name == "SE::compile") return compile(r);
    if (r->argc != 1 || arg == nullptr) return 0;
    if (name == "Util::toString") {
      if (arg->isMethod() || arg->isRef() || arg->isData()) return 0;
      if (r->result) r->result->setString(textOf(arg));
      return 1;
    }
    if (name == "Util::assureObject") return assure(*arg->deref());
    if (!arg->isObject()) return 0;
    YUB_IEntry* object = arg->getObject();
    auto listed = counts.find(object);
    const bool found = listed != counts.end();
    if (name == "Runtime::putObjIntoLC") return answer(r, put(object));
    if (name == "Runtime::removeObjFromLC") return answer(r, counts.erase(object) > 0);
    if (name == "Runtime::endObjInLC") return answer(r, found);
    if (name == "Runtime::incReferCount") {
      if (found) ++listed->second;
      return answer(r, found);
    }
    if (name == "Runtime::decReferCount") {
      if (found && --listed->second == 0) {
        counts.erase(listed);
        ++deleted;
        objmodel::sendCall(object, "delete", nullptr);
      }
      return answer(r, found);
    }
    return 0;
  }

  // Lists an object made by a test, as a creator would; false for none or one already listed.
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

  // How many of the calls received were sent name.
  int sent(const std::string& name) const {
    int n = 0;
    for (const Call& c : calls) n += c.name == name;
    return n;
  }

  // Text of a value as "Util::toString" gives it: "%d", "%.4f", the string, "" for none,
  // an object's own "toString" text.
  static std::string textOf(const YUB_X* v) {
    int32_t i = 0;
    double d = 0;
    if (v->isInt() && v->getInt(i)) return platform::formatInt(i);
    if (v->isReal() && v->getReal(d)) return platform::formatFixed(d, 4);
    if (v->isString()) return v->getCStr() ? v->getCStr() : "";
    if (v->isObject()) {
      YUB_X text;
      objmodel::sendCall(v->getObject(), "toString", &text);
      return text.getCStr() ? text.getCStr() : "";
    }
    return {};
  }

private:
  // Puts a new container into value and lists it with the one reference the value holds
  // (listed only once the value holds it, so that holding it is not counted twice).
  void giveContainer(YUB_IX& value) {
    auto* container = new YUB_Container();
    value.setObject(container);
    counts[container] = 1;
    ++made;
  }

  // A value holding an object that answers "isObject" stays; anything else gets a new
  // listed container, as the kernel's "Util::assureObject" does.
  uint8_t assure(YUB_IX& value) {
    if (value.isObject() && objmodel::answersTrue(value.getObject(), "isObject")) return 1;
    giveContainer(value);
    return 1;
  }

  // Runs scripts made of statements "$$me.<name>=<int>;" against the scope's "$$me".
  uint8_t compile(YUB_CallRecord* r) {
    if (r->argc != 2 || !r->argv[0]->isString()) return 0;
    std::string script = r->argv[0]->getCStr() ? r->argv[0]->getCStr() : "";
    scripts.push_back(script);
    YUB_X me, meName("$$me");
    objmodel::sendCall(r->argv[1]->getObject(), "get", &me, {&meName});
    for (std::size_t at = 0; at < script.size();) {
      std::size_t end = script.find(';', at);
      std::string statement = script.substr(at, end - at);
      at = end == std::string::npos ? script.size() : end + 1;
      std::size_t eq = statement.find('=');
      if (statement.rfind("$$me.", 0) != 0 || eq == std::string::npos) return 0;
      YUB_X member(statement.substr(5, eq - 5)), value(platform::parseInt(statement.substr(eq + 1)));
      objmodel::sendCall(me.getObject(), "set", nullptr, {&member, &value});
    }
    return 1;
  }

  static uint8_t answer(YUB_CallRecord* r, bool flag) {
    if (r->result) r->result->setInt(flag ? 1 : 0);
    return 1;
  }
};

// A new container listed with the runtime and held by the returned value, the way
// "Util::newObject" hands one out.
inline YUB_X newObject(FakeRuntime& rt) {
  YUB_X value;
  objmodel::sendCall(&rt, "Util::assureObject", nullptr, {&value});
  return value;
}

}  // namespace yubtest
