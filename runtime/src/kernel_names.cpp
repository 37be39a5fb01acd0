// The kernel's eleven "Runtime::" names: mounting, the direct-call lookup and the life-cycle
// services. Each handler checks its exact count and that every argument is present.
#include <cstring>
#include <string>

#include "kernel.h"
#include "objmodel/named_call.h"
#include "platform/repeated_lines.h"

namespace runtime {
namespace {

YUB_Runtime& kernelOf(YUB_IEntry* self) noexcept { return *static_cast<YUB_Runtime*>(self); }

bool argsAre(const YUB_CallRecord* record, uint16_t count) noexcept {
  return objmodel::argcIs(record, count) && objmodel::argsPresent(record);
}

// count arguments, all present and all object values (whose pointers may be null).
bool objectArgs(const YUB_CallRecord* record, uint16_t count) noexcept {
  if (!argsAre(record, count)) return false;
  for (uint16_t i = 0; i < count; ++i)
    if (!record->argv[i]->isObject()) return false;
  return true;
}

uint8_t answerFlag(YUB_CallRecord* record, bool flag) noexcept {
  if (record->result != nullptr) record->result->setInt(flag ? 1 : 0);
  return 1;
}

uint8_t amountModule(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  YUB_X* what = r->argv[0];
  int32_t id = 0;
  if (what->isString())
    id = kernelOf(self).mountModuleFile(what->getCStr());
  else if (what->isObject())
    id = kernelOf(self).mountModuleObject(what->getObject(), 1);  // the caller keeps it
  if (id == 0) return 0;
  return r->result != nullptr ? r->result->setInt(id) : 1;
}

uint8_t unAmountModule(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  int32_t id = 0;
  if (!argsAre(r, 1) || !r->argv[0]->isInt() || !r->argv[0]->getInt(id)) return 0;
  return kernelOf(self).unmountModule(id) ? 1 : 0;
}

// The records this thread is handing on through toScriptFace, innermost first, each with
// the object it went to; the nodes live on the forwarding calls' own stacks.
struct Forwarding {
  const YUB_IEntry* face;
  const YUB_CallRecord* record;
  const Forwarding* outer;
};
thread_local const Forwarding* t_forwarding = nullptr;

// Hands the record to the face's entry. A record that comes back to the same face while it is
// being handed on there would go round for ever (a table holding this handler, whose owner
// is the face): it is refused with one line. A record made anew for a nested call is another
// record, so only the forwardings of this very record, the innermost ones, are looked at.
uint8_t toScriptFace(YUB_IEntry* face, YUB_CallRecord* r) noexcept {
  for (const Forwarding* f = t_forwarding; f != nullptr && f->record == r; f = f->outer) {
    if (f->face != face) continue;
    try {
      platform::debugOutputCounted(
          std::string("YUB Call Err-- call handed back to itself, not run: ") +
          (r != nullptr && r->name != nullptr ? r->name : "") + "\n");
    } catch (...) {
    }
    return 0;
  }
  const Forwarding here{face, r, t_forwarding};
  t_forwarding = &here;
  const uint8_t answer = face->entry(r);
  t_forwarding = here.outer;
  return answer;
}

// The kernel answers for its own names and hands the unchanged record to the owner of the
// asked-for name's namespace; every module answers for its own table. The asker is the
// script engine binding a script's calls: a kernel name is bound to the script face, which
// keeps the life-cycle list safe from what a script sends.
uint8_t getDirectCallInfo(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  std::string name;
  if (!argsAre(r, 3) || !r->argv[0]->isString() || !r->argv[0]->getString(name)) {
    if (r->result != nullptr) r->result->setInt(0);
    return 0;
  }
  YUB_Runtime& kernel = kernelOf(self);
  if (kernel.functionTable().findMethod(name.c_str()) != nullptr) {
    r->argv[1]->setObject(kernel.scriptFace());
    r->argv[2]->setMethod(&toScriptFace);
    if (r->result != nullptr) r->result->setInt(1);
    return 1;
  }
  if (YUB_IEntry* owner = kernel.findNamespaceModule(name.c_str())) return owner->entry(r);
  if (r->result != nullptr) r->result->setInt(0);
  return 0;
}

uint8_t putObjIntoLC(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!objectArgs(r, 1)) return 0;
  return answerFlag(r, kernelOf(self).putIntoLC(r->argv[0]->getObject()));
}

uint8_t removeObjFromLC(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!objectArgs(r, 1)) return 0;
  return answerFlag(r, kernelOf(self).removeFromLC(r->argv[0]->getObject()));
}

uint8_t incReferCount(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!objectArgs(r, 1)) return 0;
  return answerFlag(r, kernelOf(self).incRefer(r->argv[0]->getObject()));
}

uint8_t decReferCount(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!objectArgs(r, 1)) return 0;
  return answerFlag(r, kernelOf(self).decRefer(r->argv[0]->getObject()));
}

uint8_t bindingLife(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!objectArgs(r, 2)) return 0;
  kernelOf(self).bindLife(r->argv[0]->getObject(), r->argv[1]->getObject());
  return 1;
}

uint8_t unbindingLife(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!objectArgs(r, 2)) return 0;
  kernelOf(self).unbindLife(r->argv[0]->getObject(), r->argv[1]->getObject());
  return 1;
}

// Asked by an object's own "delete" (objmodel::ScriptObject): result 1 when the object is
// listed, which marks it ended; it then keeps its memory until its count falls to zero.
uint8_t endObjInLC(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!objectArgs(r, 1)) return 0;
  return answerFlag(r, kernelOf(self).endInLC(r->argv[0]->getObject()));
}

uint8_t decReferCountTo0(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!objectArgs(r, 1)) return 0;
  return answerFlag(r, kernelOf(self).deleteNow(r->argv[0]->getObject()));
}

// ---- the life-cycle names as a script sends them ---------------------------------------
// A script holds objects only through values, which keep their own counts. Whatever it
// sends, no count a value holds is given back, no listed object leaves the list and no
// unlisted one joins it: each answers result 0 where the kernel's own name would have
// taken that step, and changes nothing.

// Registering an object the script already holds would give its values' counts to one.
uint8_t scriptPutObjIntoLC(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!objectArgs(r, 1)) return 0;
  return answerFlag(r, false);
}

// Taken out of the list, the object would be freed by its next "delete" under its holders.
uint8_t scriptRemoveObjFromLC(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!objectArgs(r, 1)) return 0;
  return answerFlag(r, false);
}

uint8_t scriptIncReferCount(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!objectArgs(r, 1)) return 0;
  return answerFlag(r, kernelOf(self).takeScriptCount(r->argv[0]->getObject()));
}

uint8_t scriptDecReferCount(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!objectArgs(r, 1)) return 0;
  return answerFlag(r, kernelOf(self).giveBackScriptCount(r->argv[0]->getObject()));
}

// Binds only a listed dependent, counting it; the owner's death ends it as "delete" would.
uint8_t scriptBindingLife(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!objectArgs(r, 2)) return 0;
  kernelOf(self).bindCounted(r->argv[0]->getObject(), r->argv[1]->getObject());
  return 1;
}

// A module a script mounts is the script's to unmount; the host's modules (and the utility
// module) run the very pages that send the name and are refused, as an unknown id is.
uint8_t scriptAmountModule(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  YUB_X id;
  YUB_CallRecord mount{r->name, &id, r->argc, {}};
  for (uint16_t i = 0; i < r->argc && i < YUB_MAX_ARGS; ++i) mount.argv[i] = r->argv[i];
  if (amountModule(self, &mount) != 1) return 0;
  int32_t made = 0;
  id.getInt(made);
  kernelOf(self).markMountedByScript(made);
  return r->result != nullptr ? r->result->setInt(made) : 1;
}

uint8_t scriptUnAmountModule(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  int32_t id = 0;
  if (!argsAre(r, 1) || !r->argv[0]->isInt() || !r->argv[0]->getInt(id)) return 0;
  if (!kernelOf(self).isMountedByScript(id)) return 0;
  return unAmountModule(self, r);
}

constexpr objmodel::NamedHandler kScriptLifeNames[] = {
    {"Runtime::amountModule", &scriptAmountModule},
    {"Runtime::unAmountModule", &scriptUnAmountModule},
    {"Runtime::putObjIntoLC", &scriptPutObjIntoLC},
    {"Runtime::removeObjFromLC", &scriptRemoveObjFromLC},
    {"Runtime::incReferCount", &scriptIncReferCount},
    {"Runtime::decReferCount", &scriptDecReferCount},
    {"Runtime::bindingLife", &scriptBindingLife},
};

constexpr objmodel::NamedHandler kRuntimeNames[] = {
    {"Runtime::amountModule", &amountModule},
    {"Runtime::unAmountModule", &unAmountModule},
    {"Runtime::getDirectCallInfo", &getDirectCallInfo},
    {"Runtime::putObjIntoLC", &putObjIntoLC},
    {"Runtime::removeObjFromLC", &removeObjFromLC},
    {"Runtime::incReferCount", &incReferCount},
    {"Runtime::decReferCount", &decReferCount},
    {"Runtime::bindingLife", &bindingLife},
    {"Runtime::unbindingLife", &unbindingLife},
    {"Runtime::decReferCountTo0", &decReferCountTo0},
    {"Runtime::endObjInLC", &endObjInLC},
};

}  // namespace

bool forwardsRecord(YUB_Handler handler) noexcept { return handler == &toScriptFace; }

void registerRuntimeNames(YUB_Container& table) noexcept {
  for (const objmodel::NamedHandler& row : kRuntimeNames)
    table.registerMethod(row.name, row.handler);
}

}  // namespace runtime

uint8_t RuntimeScriptFace::entry(YUB_CallRecord* record) noexcept {
  if (!objmodel::recordIsSound(record)) return 0;
  for (const objmodel::NamedHandler& row : runtime::kScriptLifeNames)
    if (std::strcmp(record->name, row.name) == 0) return row.handler(&kernel, record);
  return kernel.entry(record);
}
