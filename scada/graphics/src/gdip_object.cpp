// The shared entry, "delete" and "isType" of the GDI+ script objects.
#include "scada/graphics/gdip_object.h"

#include <strings.h>

#include <string>

#include "scada/graphics/args.h"
#include "objmodel/container.h"
#include "objmodel/live_set.h"

namespace {

using namespace graphics;

objmodel::LiveSet<GDIP_Object>& liveObjects() noexcept {
  static objmodel::LiveSet<GDIP_Object> set;
  return set;
}

uint8_t deleteObject(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  return deleteScriptObject<GDIP_Object>(self, r);
}

// (text): 1 when the text is the class word, case ignored (ASCII words only).
uint8_t isType(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  std::string word;
  if (!argsAre(r, 1) || !textArg(r, 0, word)) return 0;
  putInt(r, strcasecmp(word.c_str(), static_cast<GDIP_Object*>(self)->gdipClass().word) == 0);
  return 1;
}

// What every class answers, before its own rows.
constexpr objmodel::NamedHandler kShared[] = {{"delete", &deleteObject}, {"isType", &isType}};

}  // namespace

namespace graphics {

GdipClass::GdipClass(const char* word_, std::span<const objmodel::NamedHandler> rows) noexcept
    : word(word_), table({kShared, rows}) {}

uint8_t answerOne(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 0)) return 0;
  putInt(r, 1);
  return 1;
}

}  // namespace graphics

uint8_t GDIP_Object::entry(YUB_CallRecord* record) noexcept {
  if (ended()) return answerEnded(record);
  return objmodel::dispatchByName(this, cls->table.get(), record);
}

void GDIP_Object::endContent() noexcept { liveObjects().leave(this); }

GDIP_Object::GDIP_Object(const graphics::GdipClass& cls_) noexcept : cls(&cls_) {
  liveObjects().enter(this);
}

GDIP_Object::~GDIP_Object() { liveObjects().leave(this); }

GDIP_Object* GDIP_Object::fromEntry(YUB_IEntry* object, const graphics::GdipClass& cls) noexcept {
  GDIP_Object* found = liveObjects().find(object);
  return found != nullptr && found->cls == &cls ? found : nullptr;
}
