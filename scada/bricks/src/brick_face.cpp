#include "scada/bricks/brick_face.h"

#include <cstring>

#include "objmodel/named_call.h"
#include "objmodel/value.h"
#include "platform/life_cycle.h"

namespace scada {

uint8_t BrickFace::entry(YUB_CallRecord* record) noexcept {
  if (!objmodel::recordIsSound(record)) return 0;
  if (ended()) return answerEnded(record);
  const bool isDelete = std::strcmp(record->name, "delete") == 0;
  ScadaBrick* target = brick();
  if (target != nullptr && isDelete && !mayReach(this)) {
    // The runtime's final "delete" while the brick lives: the face goes, the brick stays
    // (it may be a member of its page window, which frees it with itself).
    target->faceEnding(this);
    link_.reset();
    return answerDelete(record);
  }
  if (target != nullptr) return target->entry(record);
  return isDelete ? answerDelete(record) : 0;
}

ScadaBrick* brickOfProperties(YUB_IEntry* object) noexcept {
  YUB_X answer;
  if (object == nullptr || objmodel::sendCall(object, "getBrick", &answer) != 1) return nullptr;
  const auto* face = dynamic_cast<const BrickFace*>(answer.getObject());
  ScadaBrick* brick = face != nullptr ? face->brick() : nullptr;
  // A face answers "getBrick" too: only the brick's own property object counts.
  return brick != nullptr && brick->properties.getObject() == object ? brick : nullptr;
}

namespace {

enum class Listing { Listed, Unlisted, NoRuntime };

Listing listingOf(YUB_IEntry* object) noexcept {
  if (const platform::LifeCycleCalls* calls =
          platform::lifeCycleCallsOf(objmodel::runtimeEntry())) {
    // One more count and back: a listed object holds at least one, so this never ends it.
    // The object is not touched: the runtime looks its address up.
    if (!calls->incRefer(calls->kernel, object)) return Listing::Unlisted;
    calls->decRefer(calls->kernel, object);
    return Listing::Listed;
  }
  if (objmodel::runtimeEntry() == nullptr) return Listing::NoRuntime;
  // Through the named calls: the runtime answers an object it does not list with 0.
  YUB_X value;
  value.setObject(object);
  YUB_X answer;
  int32_t flag = 0;
  if (objmodel::sendRuntime("Runtime::incReferCount", &answer, {&value}) != 1)
    return Listing::NoRuntime;
  if (!answer.getInt(flag) || flag != 1) return Listing::Unlisted;
  objmodel::sendRuntime("Runtime::decReferCount", nullptr, {&value});
  return Listing::Listed;
}

}  // namespace

bool mayReach(YUB_IEntry* object) noexcept {
  return object != nullptr && listingOf(object) != Listing::Unlisted;
}

}  // namespace scada
