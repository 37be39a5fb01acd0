// The per-process record of the runtime kernel's life-cycle list, for the counts every value
// sends and the registrations every made object needs. A value that takes or lets go of an
// object tells its library's runtime ("Runtime::incReferCount", "Runtime::decReferCount");
// when that runtime is the kernel recorded here, the count goes to the kernel's own
// functions at once, without building a call record and matching the name. The same holds
// for registering ("Runtime::putObjIntoLC"), binding ("Runtime::bindingLife") and ending
// ("Runtime::endObjInLC"). The named calls stay for modules and do the same work; a script's
// calls reach them through the kernel's script face, which refuses what would free an object
// a value still holds.
#pragma once
#include "platform/export.h"

namespace platform {

struct LifeCycleCalls {
  const void* kernel;  // the kernel's entry object, as libraries hold it
  // Each answers what the named call answers in its result: false when the object is null
  // or not listed.
  bool (*incRefer)(const void* kernel, void* object) noexcept;
  bool (*decRefer)(const void* kernel, void* object) noexcept;
  bool (*putIntoLC)(const void* kernel, void* object) noexcept;
  void (*bindLife)(const void* kernel, void* owner, void* dependent) noexcept;
  bool (*endInLC)(const void* kernel, void* object) noexcept;
};

// The record when `runtime` is its kernel; null otherwise.
inline const LifeCycleCalls* lifeCycleCallsOf(const void* runtime) noexcept;

// Records the kernel's calls (one kernel per process is recorded; a later one replaces it).
// The record must outlive its recording.
PLATFORM_API void recordLifeCycleCalls(const LifeCycleCalls* calls) noexcept;
// Forgets the record when it is this one (the kernel is going).
PLATFORM_API void forgetLifeCycleCalls(const LifeCycleCalls* calls) noexcept;
// The record, or null.
PLATFORM_API const LifeCycleCalls* lifeCycleCalls() noexcept;

inline const LifeCycleCalls* lifeCycleCallsOf(const void* runtime) noexcept {
  const LifeCycleCalls* calls = runtime != nullptr ? lifeCycleCalls() : nullptr;
  return calls != nullptr && calls->kernel == runtime ? calls : nullptr;
}

}  // namespace platform
