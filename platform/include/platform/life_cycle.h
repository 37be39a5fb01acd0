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

// Steps libraries take when the runtime ends, before it lets go of any object it lists: its
// end frees the objects one by one, and an object's end may wait for what a step ends for
// all of them at once (the page windows' workers, stopped together within one grace period
// rather than each window waiting for its own). A library adds its step while it is loaded
// and removes it before it goes; the kernel's end runs each step once, in the order added.
using RuntimeEndStep = void (*)();
PLATFORM_API void addRuntimeEndStep(RuntimeEndStep step) noexcept;
PLATFORM_API void removeRuntimeEndStep(RuntimeEndStep step) noexcept;
PLATFORM_API void runRuntimeEndSteps() noexcept;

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
