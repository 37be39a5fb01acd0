// A tiny module library for the kernel tests. Built once per fixture with its own tag and
// the namespaces it claims (FIXTURE_TAG, FIXTURE_NAMESPACES="A,B"). It answers:
//   "PhyModule::queryLogicModules"  its namespaces;
//   "<ns>::newObject"               a new object registered in the life-cycle list, whose
//                                   "delete" writes "<tag> object deleted\n" to the
//                                   debugger output;
//   any other "<ns>::..." name      the text "<tag>:<whole name>";
//   "Runtime::getDirectCallInfo"    for its own names.
// Built with FIXTURE_WITHOUT_FREE it lacks the YUB_freeModule export.
#include <cstring>
#include <string>
#include <vector>

#include "objmodel/module_export.h"
#include "objmodel/named_call.h"
#include "objmodel/stubs.h"
#include "platform/debug.h"

namespace {

std::vector<std::string> claimedNamespaces() {
  std::vector<std::string> out;
  std::string all = FIXTURE_NAMESPACES;
  for (size_t start = 0; start <= all.size();) {
    size_t end = all.find(',', start);
    if (end == std::string::npos) end = all.size();
    out.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

bool isOwnName(const char* name) {
  for (const std::string& space : claimedNamespaces())
    if (std::strncmp(name, space.c_str(), space.size()) == 0 &&
        std::strncmp(name + space.size(), "::", 2) == 0)
      return true;
  return false;
}

class FixtureObject final : public YUB_IEntry {
public:
  uint8_t entry(YUB_CallRecord* r) noexcept override {
    if (r->name == nullptr || std::strcmp(r->name, "delete") != 0) return 0;
    platform::debugOutput(FIXTURE_TAG " object deleted\n");
    delete this;
    return 1;
  }
};

uint8_t answerName(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->result) r->result->setString(std::string(FIXTURE_TAG ":") + r->name);
  return 1;
}

}  // namespace

class FixtureModule final : public YUB_IEntry {
public:
  ~FixtureModule() { platform::debugOutput(FIXTURE_TAG " module freed\n"); }

  uint8_t entry(YUB_CallRecord* r) noexcept override {
    if (!objmodel::recordIsSound(r)) return 0;
    std::string name = r->name;
    if (name == "PhyModule::queryLogicModules") {
      if (r->argc != 0 || !r->result) return 0;
      YUB_IEntry* list = r->result->getObject();
      if (objmodel::sendCall(list, "clear", nullptr) != 1) return 0;
      for (const std::string& space : claimedNamespaces()) {
        YUB_X text(space);
        objmodel::sendCall(list, "add", nullptr, {&text});
      }
      return 1;
    }
    if (name == "Runtime::getDirectCallInfo") {
      if (r->argc != 3 || !objmodel::argsPresent(r) || !r->argv[0]->isString() ||
          !isOwnName(r->argv[0]->getCStr()))
        return 0;
      r->argv[1]->setObject(this);
      r->argv[2]->setMethod(&answerName);
      if (r->result) r->result->setInt(1);
      return 1;
    }
    if (!isOwnName(r->name)) return 0;
    if (name.size() > 11 && name.compare(name.size() - 11, 11, "::newObject") == 0) {
      if (!r->result) return 0;
      r->result->setObject(new FixtureObject());
      return objmodel::sendRuntime_putObjIntoLC(r->result);
    }
    return answerName(this, r);
  }
};

#ifndef FIXTURE_WITHOUT_FREE
YUB_MODULE_EXPORTS(FixtureModule)
#else
YUB_EXPORT YUB_IEntry* YUB_getIEntryPtr_Module(YUB_IEntry* runtime) {
  return ::objmodel::ModuleSlot<FixtureModule>::acquire(runtime);
}
#endif
