// The calls a runner answers itself ("Util::newClass", "Util::runtimeInclude") and data
// blocks. Their services are not in this library yet: the calls are refused (the result
// stays as it was) and data blocks fill nothing.
#include "frame.h"
#include "script/runner.h"

namespace script {

uint8_t MyScriptRunner::newClassObject(ScriptFrame&, YUB_CallRecord*) noexcept { return 0; }

uint8_t MyScriptRunner::runtimeInclude(ScriptFrame&, YUB_CallRecord*) noexcept { return 0; }

void MyScriptRunner::loadDataBlock(ScriptFrame&, const DataBlockLayout&) noexcept {}

}  // namespace script
