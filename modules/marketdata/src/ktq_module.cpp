// The module object and its four named calls.
#include "ktq_module.h"

#include "objmodel/container.h"
#include "objmodel/module_protocol.h"
#include "objmodel/named_call.h"
#include "objmodel/paths.h"
#include "objmodel/stubs.h"
#include "receiver.h"

namespace {

using marketdata::TTFrameDataReceiver;
using objmodel::argcIs;

YUB_Module_KTQ* module(YUB_IEntry* self) { return static_cast<YUB_Module_KTQ*>(self); }

// A new receiver set into the result and registered; null (nothing kept) when the result
// does not take it.
TTFrameDataReceiver* newReceiverInto(YUB_X& result) {
  TTFrameDataReceiver* receiver = TTFrameDataReceiver::create();
  if (receiver == nullptr) return nullptr;
  if (result.setObject(static_cast<YUB_IEntry*>(receiver)) != 1) {
    receiver->destroy();
    return nullptr;
  }
  objmodel::sendRuntime_putObjIntoLC(&result);
  return receiver;
}

// "KTQ::getDefaultTTframeReceiver" (): the process's one receiver, made, configured and
// started by the first call.
uint8_t getDefaultTTframeReceiver(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (self == nullptr || !argcIs(r, 0)) return 0;
  if (r->result == nullptr) return 1;
  try {
    YUB_X& kept = module(self)->defaultReceiver();
    if (kept.isObject()) return r->result->setObject(kept.getObject()) == 1 ? 1 : 0;
    TTFrameDataReceiver* receiver = newReceiverInto(*r->result);
    if (receiver == nullptr) return 0;
    const std::string path = YUB_Module_KTQ::defaultConfigPath();
    receiver->wrapper().Set_pIProcPkgs(receiver);
    receiver->wrapper().LoadINI(path.c_str());
    receiver->wrapper().Play();
    kept.setObject(static_cast<YUB_IEntry*>(receiver));
    return 1;
  } catch (...) {
    return 0;
  }
}

// "KTQ::newTTframeReceiver" (): a new receiver, neither configured nor playing.
uint8_t newTTframeReceiver(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (self == nullptr || !argcIs(r, 0)) return 0;
  if (r->result == nullptr) return 1;
  try {
    return newReceiverInto(*r->result) != nullptr ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

constexpr objmodel::NamedHandler kRows[] = {
    {"KTQ::getDefaultTTframeReceiver", &getDefaultTTframeReceiver},
    {"KTQ::newTTframeReceiver", &newTTframeReceiver},
};

}  // namespace

YUB_Module_KTQ::YUB_Module_KTQ() noexcept : TableModule("KTQ", kRows) {}

YUB_Module_KTQ::~YUB_Module_KTQ() { defaultReceiver_.clear(); }

std::string YUB_Module_KTQ::defaultConfigPath() {
  std::string folder;
  objmodel::getExeFolder(folder);
  return folder + "/DataRec_ThirdParty_Dll_Test.ini";
}
