// The shared end of objects made for scripts: "delete" asks the runtime whether the object
// is listed, and either ends it (memory kept for the values still holding it) or destroys it.
#include "objmodel/script_object.h"

#include <cstring>

#include "objmodel/named_call.h"
#include "objmodel/value.h"
#include "platform/life_cycle.h"

namespace objmodel {

uint8_t ScriptObject::answerDelete(const YUB_CallRecord* record) noexcept {
  if (record == nullptr || record->argc != 0) return 0;
  if (const platform::LifeCycleCalls* calls = platform::lifeCycleCallsOf(runtimeEntry())) {
    // Unlisted (never registered, or the runtime's final "delete"): nothing counts it, so
    // it goes at once, without the hold below.
    if (!calls->endInLC(calls->kernel, static_cast<YUB_IEntry*>(this))) {
      destroy();
      return 1;
    }
    if (ended_) return 0;
    ended_ = true;
    // Counted while it ends: the object outlives its own end even when releasing its
    // content lets go of every other value holding it. The last count may free it as this
    // value goes.
    YUB_X self(static_cast<YUB_IEntry*>(this));
    endContent();
    return 1;
  }
  bool listed = false;
  {
    // As above, through the named calls; the hold comes first, as the runtime may answer
    // the end with a release.
    YUB_X self(static_cast<YUB_IEntry*>(this));
    YUB_X answer;
    int32_t flag = 0;
    listed = sendRuntime("Runtime::endObjInLC", &answer, {&self}) == 1 &&
             answer.getInt(flag) && flag == 1;
    if (listed) {
      if (ended_) return 0;
      ended_ = true;
      endContent();
    }
  }
  if (listed) return 1;
  destroy();
  return 1;
}

uint8_t ScriptObject::answerEnded(const YUB_CallRecord* record) noexcept {
  if (record == nullptr || record->name == nullptr) return 0;
  return std::strcmp(record->name, "delete") == 0 ? answerDelete(record) : 0;
}

}  // namespace objmodel
