// A recording stand-in for the runtime: it answers the reference-count names and
// "Util::assureObject" the way the real kernel does, a few utility names simply
// ("Util::toString", "Util::randomInt", "Util::trace", "Util::traceLine") and "SE::compile"
// for scripts of int assignments only, and remembers every call it got.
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

namespace objmodel_test {

class FakeRuntime final : public YUB_IEntry {
public:
  struct Call {
    std::string name;
    uint16_t argc;
    YUB_IEntry* object;  // what the first argument held, when it held an object
  };

  std::vector<Call> calls;
  std::map<YUB_IEntry*, int> counts;  // the life-cycle list: registered objects only
  int deleted = 0;                    // objects sent "delete" at count zero
  std::deque<YUB_X> randoms;          // what "Util::randomInt" gives next; none left: it answers 0
  std::string traced;                 // what "Util::trace" and "Util::traceLine" wrote
  std::vector<std::string> scripts;   // the texts "SE::compile" was given

  uint8_t entry(YUB_CallRecord* r) noexcept override {
    YUB_X* arg = r->argc > 0 ? r->argv[0] : nullptr;
    calls.push_back({r->name, r->argc, arg ? arg->getObject() : nullptr});
    std::string name = r->name;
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
    if (name == "Runtime::removeObjFromLC") return answer(r, counts.erase(arg->getObject()) > 0);
    if (name == "Runtime::endObjInLC") return answer(r, counts.count(arg->getObject()) > 0);
    if (name == "Runtime::putObjIntoLC") return answer(r, arg->isObject() && put(arg->getObject()));
    if (name == "Runtime::incReferCount") {
      auto it = counts.find(arg->getObject());
      if (it == counts.end()) return answer(r, 0);
      ++it->second;
      return answer(r, 1);
    }
    if (name == "Runtime::decReferCount") {
      auto it = counts.find(arg->getObject());
      if (it == counts.end()) return answer(r, 0);
      if (--it->second == 0) {
        YUB_IEntry* dying = it->first;
        counts.erase(it);
        ++deleted;
        objmodel::sendCall(dying, "delete", nullptr);
      }
      return answer(r, 1);
    }
    if (name == "Util::assureObject") {
      if (objmodel::answersTrue(arg->getObject(), "isObject")) return 1;
      auto* made = new YUB_Container();
      arg->setObject(made);
      put(made);
      return 1;
    }
    return 0;
  }

  // Registers an object made by a test, as a creator would.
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

using yubtest::RuntimeScope;

// A new container registered with the runtime and held by the returned value, the way
// "Util::newObject" hands one out.
inline YUB_X newObject(FakeRuntime& rt) {
  YUB_X value;
  objmodel::sendCall(&rt, "Util::assureObject", nullptr, {&value});
  return value;
}

}  // namespace objmodel_test
