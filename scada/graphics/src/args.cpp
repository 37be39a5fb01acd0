// Argument readers, result hand-over and the life-cycle calls shared by the graphics objects.
#include "graphics/args.h"

#include "objmodel/stubs.h"

namespace graphics {

bool intArg(const YUB_CallRecord* r, int index, int32_t& out) noexcept {
  return r->argv[index]->deref()->getInt(out) == 1;
}

bool realArg(const YUB_CallRecord* r, int index, double& out) noexcept {
  return r->argv[index]->deref()->getReal(out) == 1;
}

bool textArg(const YUB_CallRecord* r, int index, std::string& out) noexcept {
  return r->argv[index]->deref()->getString(out) == 1;
}

YUB_IEntry* objectArg(const YUB_CallRecord* r, int index) noexcept {
  YUB_IX* held = r->argv[index]->deref();
  return held->isObject() ? held->getObject() : nullptr;
}

uint8_t obtainNew(const char* name, YUB_X& out) noexcept {
  return objmodel::sendRuntime(name, &out);
}

void giveResult(YUB_CallRecord* r, YUB_X& made) noexcept {
  if (r->result != nullptr) r->result->assign(&made);
  made.clear();
}

void handOut(YUB_IEntry* object, YUB_X& out) noexcept {
  out.setObject(object);
  if (objmodel::runtimeEntry() != nullptr) objmodel::sendRuntime_putObjIntoLC(&out);
}

}  // namespace graphics
