// How every object made for scripts ends. An object registered in the runtime's
// life-cycle list is shared by all the values that hold it, so a "delete" sent to it (by a
// script, "Util::deleteObject" or "Runtime::decReferCountTo0") only ends it: its content is
// released at once and every later call on it answers 0, while its memory lives until the
// last value lets it go and the runtime sends the final "delete". An object nobody
// registered belongs to its native owner, and "delete" destroys it at once.
#pragma once
#include <cstdint>

#include "objmodel/abi.h"

namespace objmodel {

class ScriptObject : public YUB_IEntry {
public:
  // The answer to "delete" (a record with no arguments; any argument answers 0 and
  // changes nothing). Listed and live: the object ends and answers 1. Listed and already
  // ended: 0, nothing is released twice. Not listed (never registered, or the runtime's
  // final "delete"): the object is destroyed and answers 1. Nothing of the object may be
  // touched after the call.
  uint8_t answerDelete(const YUB_CallRecord* record) noexcept;

  // Whether the object has ended. A kind's entry answers an ended object's calls with
  // answerEnded before it looks at any name.
  bool ended() const noexcept { return ended_; }
  // An ended object's answer: "delete" as above (the final one frees it), anything else 0.
  uint8_t answerEnded(const YUB_CallRecord* record) noexcept;

protected:
  ScriptObject() = default;
  ScriptObject(const ScriptObject&) = delete;
  ScriptObject& operator=(const ScriptObject&) = delete;
  ~ScriptObject() = default;

  // Releases everything the object holds, once, when it ends. Releasing may run any code
  // (other objects die, scripts' values let go); the object is held for the duration, so it
  // stays valid. The object may answer nothing afterwards.
  virtual void endContent() noexcept = 0;
  // Destroys the object (destructor and memory).
  virtual void destroy() noexcept = 0;

private:
  bool ended_ = false;
};

}  // namespace objmodel
