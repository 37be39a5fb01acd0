// Making the main frame the process's application object, as scripts reach it through
// "Util::getApp".
#pragma once
#include "objmodel/abi.h"

namespace browser {

// Sends "Runtime::incReferCount" with an object value holding the frame's face (the frame is
// never in the life-cycle list, so the runtime changes nothing), then "Util::setApp" with
// it. Answers setApp's byte; false without a runtime or a face.
bool registerAppObject(YUB_IEntry* frameFace);
// Empties the slot again ("Util::getApp" then answers an object holding nothing): the frame
// goes before the runtime, and a script still running must not reach a frame that is gone.
void unregisterAppObject();

}  // namespace browser
