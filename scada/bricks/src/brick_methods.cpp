// The base method table of bricks: the script methods every brick answers through its
// property object. One registration table, built on first use; kinds answer their own names
// first and then come here.
#include <strings.h>

#include "objmodel/container.h"
#include "objmodel/named_call.h"
#include "scada/bricks/brick.h"

namespace {

using objmodel::argcIs;
using objmodel::argsPresent;

ScadaBrick* brickOf(YUB_IEntry* self) { return static_cast<ScadaBrick*>(self); }

// "delete": destroys the brick through its virtual destructor (not unlinked from a parent).
uint8_t methodDelete(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (self == nullptr || !argcIs(r, 0)) return 0;
  delete brickOf(self);
  return 1;
}

// "isType"(text): 1 for "ScadaBrick" in any case.
uint8_t methodIsType(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (self == nullptr || !argcIs(r, 1) || !argsPresent(r) || !r->argv[0]->isString()) return 0;
  const char* text = r->argv[0]->getCStr();
  if (r->result) r->result->setInt(text && ::strcasecmp(text, "ScadaBrick") == 0 ? 1 : 0);
  return 1;
}

// "getBrick": the brick's own face (not its property object).
uint8_t methodGetBrick(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (self == nullptr || !argcIs(r, 0)) return 0;
  if (r->result) r->result->setObject(self);
  return 1;
}

uint8_t methodGetName(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (self == nullptr || !argcIs(r, 0)) return 0;
  if (r->result) r->result->setString(brickOf(self)->name);
  return 1;
}

uint8_t methodGetTypeName(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (self == nullptr || !argcIs(r, 0)) return 0;
  std::string typeName;
  ScadaBrick::typeNameOf(brickOf(self)->getType(), typeName);
  if (r->result) r->result->setString(typeName);
  return 1;
}

const struct {
  const char* name;
  YUB_Handler handler;
} kMethods[] = {
    {"delete", &methodDelete},
    {"isType", &methodIsType},
    {"getBrick", &methodGetBrick},
    {"getName", &methodGetName},
    {"getTypeName", &methodGetTypeName},
};

// Built on first use and kept for the life of the library; a static object, so unloading
// the module library frees it.
YUB_Container& methodTable() {
  static YUB_Container table;
  static const bool filled = [] {
    for (const auto& m : kMethods) table.registerMethod(m.name, m.handler);
    return true;
  }();
  (void)filled;
  return table;
}

}  // namespace

uint8_t ScadaBrick::entry(YUB_CallRecord* record) noexcept { return baseEntry(record); }

uint8_t ScadaBrick::baseEntry(YUB_CallRecord* record) noexcept {
  if (!objmodel::recordIsSound(record)) return 0;
  YUB_Handler handler = methodTable().findMethod(record->name);
  return handler ? handler(this, record) : 0;
}
