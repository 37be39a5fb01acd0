// The calls a runner answers itself ("Util::newClass", "Util::runtimeInclude") and data
// blocks.
#include <strings.h>

#include <string>
#include <string_view>

#include "class_object.h"
#include "engine_stubs.h"
#include "frame.h"
#include "objmodel/container.h"
#include "objmodel/named_call.h"
#include "objmodel/paths.h"
#include "objmodel/stubs.h"
#include "platform/debug.h"
#include "platform/life_cycle.h"
#include "script/file_reader.h"
#include "script/runner.h"

namespace script {
namespace {

// The most run-time includes one thread nests. Every level is a whole compile and a runner
// of its own; a text that includes itself would otherwise recurse until the stack runs out,
// and no page nests includes on purpose more than a few levels deep. (The include statement
// has its own bound at compile time, MyScriptCompiler::kMaxCompileIncludeDepth.)
constexpr int kMaxRunIncludeDepth = 16;

thread_local int t_includeDepth = 0;

class IncludeLevel {
public:
  IncludeLevel() noexcept { ++t_includeDepth; }
  ~IncludeLevel() { --t_includeDepth; }
  IncludeLevel(const IncludeLevel&) = delete;
  IncludeLevel& operator=(const IncludeLevel&) = delete;
};

// A new container in the value, holding a copy of every "$" member of the runner's
// context. Null when no container could be made.
YUB_IEntry* exportedVariables(MyScriptRunner& runner, YUB_X& holder) noexcept {
  if (objmodel::sendUtil_assureObject(&holder) != 1 || holder.getObject() == nullptr)
    return nullptr;
  runner.exportVars(holder.getObject());
  return holder.getObject();
}

}  // namespace

// ---- classes -----------------------------------------------------------------------------

uint8_t MyScriptRunner::newClassObject(ScriptFrame& frame, YUB_CallRecord* record) noexcept {
  if (frame.function == nullptr || record->result == nullptr) return 0;
  // Nothing but the life-cycle list could ever free an instance.
  if (objmodel::runtimeEntry() == nullptr) return 0;
  // The class name as text (a text argument is read in place, anything else converted).
  std::string converted;
  std::string_view name;
  if (record->argc > 0 && record->argv[0] != nullptr) {
    if (const char* text = record->argv[0]->getCStr()) {
      name = text;
    } else if (record->argv[0]->getString(converted)) {
      name = converted;
    }
  }

  ScriptClassObject* object = ScriptClassObject::create(*this, name);
  if (object == nullptr) return 0;
  // The instance enters the life-cycle list held by the result; its class part goes with it.
  // (The result may be the argument that named the class: the name is read from the class.)
  // Listing it gives it the result's count: nothing is announced before.
  record->result->setUnlistedObject(object);
  objmodel::sendRuntime_putObjIntoLC(record->result);

  const std::string& className = object->className();
  if (!className.empty()) {
    YUB_CallRecord constructor{};
    constructor.name = className.c_str();
    constructor.result = nullptr;
    constructor.argc = static_cast<uint16_t>(record->argc - 1);
    for (uint16_t i = 1; i < record->argc; ++i) constructor.argv[i - 1] = record->argv[i];
    object->construct(*this, &constructor, frame);  // a class without one is no error
  }
  return 1;
}

// ---- run-time include --------------------------------------------------------------------

uint8_t MyScriptRunner::runtimeInclude(ScriptFrame& frame, YUB_CallRecord* record) noexcept {
  if (frame.function == nullptr || record->argc == 0 || record->argv[0] == nullptr) return 0;
  std::string path, text;
  if (!record->argv[0]->getString(path)) return 0;
  if (t_includeDepth >= kMaxRunIncludeDepth) {
    try {
      platform::debugOutput("YUB Script Err-- run-time includes nested deeper than " +
                            std::to_string(kMaxRunIncludeDepth) + ", not run: " + path + "\n");
    } catch (...) {
    }
    return 0;
  }
  if (!readFileToString(path.c_str(), text)) return 0;
  std::string extension;
  objmodel::getFileExtension(extension, path.c_str());
  const bool pageTemplate = strcasecmp(extension.c_str(), ".yubx") == 0;

  YUB_X holder;
  YUB_IEntry* variables = exportedVariables(*this, holder);
  if (variables == nullptr) return 0;
  uint8_t answer = 0;
  {
    IncludeLevel level;
    std::string origin;  // the file as the reader found it, named by error reports
    try {
      objmodel::resolvePagePath(path.c_str(), origin);
    } catch (...) {
      origin.clear();  // out of memory: the report names no file
    }
    answer = sendSE_compile(text, &holder, pageTemplate, origin);
  }
  if (answer == 1) importVars(variables);
  return answer;
}

// ---- data blocks -------------------------------------------------------------------------

void MyScriptRunner::loadDataBlock(ScriptFrame& frame, const DataBlockLayout& block) noexcept {
  if (frame.function == nullptr) return;
  if (block.tag == "LDL") {
    YUB_X holder;
    YUB_IEntry* variables = exportedVariables(*this, holder);
    if (variables != nullptr && sendUtil_loadLDLString(block.body, &holder) == 1)
      importVars(variables);
    return;
  }
  const bool extended = block.tag == "LISTEXT";
  if (!extended && block.tag != "LIST") return;
  assureContext();  // a top-level variable is a member of the context
  YUB_X list;
  if (extended) {
    sendUtil_loadLISTEXTString(block.body, &list);
  } else {
    sendUtil_loadLISTString(block.body, &list);
  }
  if (block.attributes.empty()) return;
  const tagVALUEINFO* registered = frame.function->findSlot(block.attributes.c_str());
  // A name entry (a callee or member name the code uses) is no variable: it keeps its value.
  if (registered != nullptr && registered->kind != SLOT_VALUE) return;
  YUB_X* variable = frame.findVariable(block.attributes);
  if (registered == nullptr) {
    // A name the function never mentions becomes a local of it (and stays in the program).
    if (frame.function->addVariable(block.attributes, YUB_X(), VAR_LOCAL))
      variable = frame.findVariable(block.attributes);
  }
  // Through a reference, as an assignment does: a parameter's caller sees the list.
  if (variable != nullptr) variable->deref()->assign(&list);
}

}  // namespace script
