// The module object, its frame names and its table of "SE::" handlers.
#include "engine_module.h"

#include <new>
#include <string>

#include "engine_stubs.h"
#include "objmodel/module_protocol.h"
#include "objmodel/container.h"
#include "objmodel/named_call.h"
#include "objmodel/stubs.h"
#include "script/compiler.h"
#include "script/file_reader.h"
#include "script/runner.h"

namespace {

using objmodel::argcIs;
using objmodel::argsPresent;

// ---- frame ------------------------------------------------------------------------------

// The kernel's list (the result) receives the one namespace this module answers.
uint8_t queryLogicModules(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  return objmodel::answerLogicModules(r, {"SE"});
}

// (name, out entry, out handler): this module and the raw handler of a name of its table;
// the result, when wanted, an int flag.
uint8_t getDirectCallInfo(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  return objmodel::answerDirectCallInfo(self, static_cast<YUB_Module_ScriptEngine*>(self)->table(), r);
}

// ---- compile and run --------------------------------------------------------------------

enum class Source { Text, File };
enum class Kind { Script, PageTemplate };

// (text or path[, variables object]): compiles with a fresh compiler and runs the program
// once in a temporary runner that exchanges the "$" variables with the object; the result
// receives a copy of the top-level return value (or none). 1 when the text compiled,
// whatever happened while it ran; its functions and classes end with the call.
template <Source source, Kind kind>
uint8_t compileAndRun(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if ((r->argc != 1 && r->argc != 2) || !argsPresent(r) || !r->argv[0]->isString()) return 0;
  try {
    std::string argument, text;
    if (!r->argv[0]->getString(argument)) return 0;
    YUB_IEntry* variables = r->argc == 2 ? r->argv[1]->getObject() : nullptr;
    script::MyScriptCompiler compiler;
    std::string name;  // what a question about a slow run calls it
    if constexpr (source == Source::File) {
      compiler.setFilePath(argument);  // relative includes resolve against it
      // A file longer than the compiler takes is refused from its size, not read first
      // (up to 2 GiB) only to be refused, and is reported as a long text is.
      int64_t tooLong = 0;
      if (!script::readFileToString(argument.c_str(), text,
                                    static_cast<int64_t>(script::MyScriptCompiler::kMaxSourceBytes),
                                    &tooLong)) {
        if (tooLong > 0) compiler.withinSourceBudget(static_cast<std::size_t>(tooLong));
        return 0;
      }
      name = argument;
    } else {
      text = std::move(argument);
      name = script::takeCompileOrigin();  // a run-time include's file
      compiler.setReportName(name);
      if (name.empty()) name = script::MyScriptRunner::textName(text);
    }
    const bool compiled =
        kind == Kind::PageTemplate ? compiler.compileYubx(text) : compiler.compile(text);
    if (!compiled) return 0;
    // The runner ends with the call, but not before code of it that another thread runs has
    // stopped (a worker inside a method of one of its classes): see MyScriptRunner::release.
    script::MyScriptRunner::Owned runner = script::MyScriptRunner::make();
    if (!runner) return 0;
    runner->setSourceName(std::move(name));
    runner->takeProgram(compiler.takeProgram());  // the compile has linked the program
    runner->runMain(variables, r->result);
    return 1;
  } catch (...) {
    return 0;  // out of memory while compiling
  }
}

// (): a new, empty runner in the result, registered in the life-cycle list, which deletes
// it when its last value lets it go.
uint8_t newScriptRunner(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argcIs(r, 0)) return 0;
  if (r->result == nullptr) return 1;
  auto* runner = new (std::nothrow) script::MyScriptRunner();
  if (runner == nullptr) return 0;
  if (r->result->setObject(runner) != 1) {
    runner->release();
    return 0;
  }
  objmodel::sendRuntime_putObjIntoLC(r->result);
  return 1;
}

// The module's names in their fixed order: the frame names, then the "SE::" calls.
constexpr objmodel::NamedHandler kRows[] = {
    {"PhyModule::queryLogicModules", &queryLogicModules},
    {"Runtime::getDirectCallInfo", &getDirectCallInfo},
    {"SE::compile", &compileAndRun<Source::Text, Kind::Script>},
    {"SE::compileFile", &compileAndRun<Source::File, Kind::Script>},
    {"SE::newScriptRunner", &newScriptRunner},
    {"SE::compileYubx", &compileAndRun<Source::Text, Kind::PageTemplate>},
    {"SE::compileFileYubx", &compileAndRun<Source::File, Kind::PageTemplate>},
};

}  // namespace

YUB_Module_ScriptEngine::YUB_Module_ScriptEngine() noexcept : table_(objmodel::newNameTable(kRows)) {}

YUB_Module_ScriptEngine::~YUB_Module_ScriptEngine() {
  if (table_ != nullptr) table_->destroy();
}

uint8_t YUB_Module_ScriptEngine::entry(YUB_CallRecord* record) noexcept {
  return objmodel::dispatchByName(this, table_, record);
}
