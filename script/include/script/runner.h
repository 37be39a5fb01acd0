// MyScriptRunner: the script-visible object that owns one compiled program and runs it
// against a context object holding the script's top-level ("$") variables.
#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "objmodel/abi.h"
#include "objmodel/script_object.h"
#include "objmodel/value.h"
#include "platform/running_script.h"
#include "platform/script_watch.h"
#include "script/compiler.h"
#include "script/program.h"

namespace script {

class ScriptClassObject;
struct ClassMethodTable;
class ScriptFrame;

// A hold on a class's method table (class_object.h), which the runner that made the class's
// instances and every instance share; an instance may outlive its runner. Counted without
// atomics: tables are held and let go only by threads that hold the script lock, as every
// script value and the runtime's life-cycle counts are (checked in debug and sanitized
// builds: the runner's end and an instance's destruction take the lock themselves).
class ClassTableRef {
public:
  ClassTableRef() noexcept = default;
  explicit ClassTableRef(ClassMethodTable* table) noexcept;  // a new hold (null: none)
  ClassTableRef(const ClassTableRef& other) noexcept;
  ClassTableRef(ClassTableRef&& other) noexcept : table_(other.table_) { other.table_ = nullptr; }
  ClassTableRef& operator=(const ClassTableRef&) = delete;
  ~ClassTableRef();
  ClassMethodTable& operator*() const noexcept { return *table_; }
  ClassMethodTable* operator->() const noexcept { return table_; }

private:
  ClassMethodTable* table_ = nullptr;
};

// Made with new, never destroyed by its owner directly: code of a runner may run on another
// thread than its owner's (a page window's worker inside a method of one of its classes), so
// every end is an operation under the script lock that frees nothing such code still uses.
// A registered runner is ended by "delete" (objmodel::ScriptObject): its program, context
// and class instances are let go, code of it that is running stops at its next instruction,
// and later calls answer 0; the runner itself goes when the runtime sends the final
// "delete". An unregistered one is destroyed by "delete"; a runner a host keeps to itself
// ends with release() (or Owned). Destroying while a call into the runner is in progress,
// on any thread, only marks it: the runner and its programs go when the last such call
// returns.
//
// Methods, compared byte for byte in this order: "delete", "loadScript"(text),
// "loadScriptFile"(path), "run"([variables object]), "runScript"(text),
// "setExternVar"(key, value), "eraseExternVar"(key), "copyExternVars"(value).
//
// Threads: code of any runner runs only under the process's script lock
// (platform/script_lock.h), which every call into a runner takes (Scope); the interruption
// requests below may be raised from any thread.
class MyScriptRunner final : public objmodel::ScriptObject {
public:
  MyScriptRunner() noexcept;
  MyScriptRunner(const MyScriptRunner&) = delete;
  MyScriptRunner& operator=(const MyScriptRunner&) = delete;

  // Ends a runner a host keeps to itself (the one "SE::compile" runs its text in, say) under
  // the script lock, taken here: code of it still running on any thread stops at its next
  // instruction, the instances of its classes answer their methods 0 from now on, and the
  // runner goes with its programs and context once no call into it is in progress: at once
  // when none is, else when the last one returns, on that call's thread. Nothing of the
  // runner may be touched afterwards.
  void release() noexcept;
  struct Release {
    void operator()(MyScriptRunner* runner) const noexcept { runner->release(); }
  };
  // A runner its owner releases at the end of a scope.
  using Owned = std::unique_ptr<MyScriptRunner, Release>;
  // A new, empty runner so owned; null when memory runs out.
  static Owned make() noexcept;

  uint8_t entry(YUB_CallRecord* record) noexcept override;

  // ---- loading ----------------------------------------------------------------------------
  // Compiles the text (relative includes resolve against currentFile when given) and, on
  // success, takes the program over. False, keeping the previous program, when it does not
  // compile.
  bool loadText(std::string_view text, const std::string* currentFile) noexcept;
  // Reads the file (page-path rule, program folder as base) and loadText's it with the path
  // as given as its current file. False when it cannot be read whole or does not compile.
  bool loadFile(const std::string& path) noexcept;
  // Takes a compiled program over. A program replaced while code of this runner is running
  // stays alive until the runner goes idle.
  void takeProgram(ScriptProgram&& program) noexcept;

  // ---- running ----------------------------------------------------------------------------
  // One run of the main function: a fresh context, the "$" members of variables copied in,
  // the program run, the context's "$" members copied back out. result (when given) receives
  // a copy of the value the top-level `return` gave (references followed), or none.
  void runMain(YUB_IEntry* variables, YUB_X* result) noexcept;
  // Runs the function's code in the current context, without clearing or copying.
  void runInContext(tagFUNCINFO* function) noexcept;
  // Compiles the text and runs its top-level code in the current context; its own function
  // definitions are discarded (calls by name find this runner's functions). False when it
  // does not compile.
  bool compileAndRun(std::string_view text) noexcept;
  // Calls a script function of this runner for a call record from outside (a class
  // instance's method): the function is the table's entry named like the record. 0 when
  // there is none or the nesting limit is reached; else 1, with the record's result (when
  // given) holding the returned value or none. A caller that found the function already
  // (for this runner's current programEpoch) passes it.
  uint8_t invokeFunction(YUB_CallRecord* record, tagFUNCINFO* function = nullptr) noexcept;

  // ---- variables ---------------------------------------------------------------------------
  // Copies each member of source whose name begins with "$" into the context (made first
  // when needed). Nothing for a null source or one that does not answer "isObject".
  void importVars(YUB_IEntry* source) noexcept;
  // Copies each "$" member of the context into the destination.
  void exportVars(YUB_IEntry* destination) noexcept;
  // The context object (made first when needed); null without a runtime.
  YUB_IEntry* assureContext() noexcept;

  // ---- interruption at instruction boundaries ----------------------------------------------
  // Code of this runner that is running ends at its next instruction: every running frame
  // returns without a value. A request made while nothing runs is dropped by the next call
  // into the runner.
  void requestCancel() noexcept;
  // The yield handler (when one is set) runs once, on the running thread, at the next
  // instruction boundary; a page's worker threads use it to let the window's thread in.
  void requestYield() noexcept;
  void setYieldHandler(void (*handler)(void* data), void* data) noexcept;

  // ---- the slow-script question (platform/script_watch.h) ------------------------------------
  // What the question and the stop report call this runner's program: the file it was loaded
  // from (loadFile sets it), or for a program compiled from a text the beginning of its first
  // line.
  void setSourceName(std::string name) noexcept;
  // The beginning of the text's first line, quoted: how a script from no file is named.
  static std::string textName(std::string_view text);

  // ---- for the interpreter and the engine's other services ----------------------------------
  tagFUNCINFO* mainFunction() const noexcept { return main_.get(); }
  tagFUNCTABLE* functionTable() const noexcept { return functions_.get(); }
  YUB_IEntry* runtime() const noexcept { return runtimeEntry_; }
  YUB_IEntry* contextObject() const noexcept { return context_.getObject(); }
  // Changes whenever the context object is replaced or loses a member: values a frame found
  // by name in the context before are looked up again.
  uint32_t contextEpoch() const noexcept { return contextEpoch_; }
  // Changes whenever the runner takes another program: a function found by name before is
  // looked up again.
  uint64_t programEpoch() const noexcept { return programEpoch_; }
  // Whether frames of this runner are running (on any nesting level).
  bool isRunning() const noexcept { return running_ > 0; }

  // Runs the frame's function from its first instruction until it returns, is cancelled or
  // control leaves the instruction list.
  void runFunctionBody(ScriptFrame& frame) noexcept;
  // Runs a script function (or, when function is null, the table's entry named like the
  // record) for a call record: parameters are bound by reference to the arguments, missing
  // ones are none, extra ones ignored. 0 (result untouched) when there is no such function,
  // it has more than ten parameters or a parameter slot outside its slots, or the thread's
  // nesting limit is reached; else 1. For the runner's own code; a call from outside goes
  // through invokeFunction, which holds the runner for its duration. `caller`: the frame
  // whose instruction loop makes the call itself; `self`: a class method's "$this" value,
  // kept alive by the native making the call (see ScriptFrame).
  uint8_t callScriptFunction(tagFUNCINFO* function, YUB_CallRecord* record,
                             ScriptFrame* caller = nullptr,
                             const YUB_X* self = nullptr) noexcept;

  // The calls the runner answers itself ("Util::newClass", "Util::runtimeInclude") and data
  // blocks; their answers are not used by the instruction loop.
  uint8_t newClassObject(ScriptFrame& frame, YUB_CallRecord* record) noexcept;
  uint8_t runtimeInclude(ScriptFrame& frame, YUB_CallRecord* record) noexcept;
  void loadDataBlock(ScriptFrame& frame, const DataBlockLayout& block) noexcept;

  // Holds the runner for the duration of a call into it: the runner is not destroyed, and
  // programs and contexts it replaced are not freed, before the outermost scope ends. While
  // it lives, a native wait the runner's code makes on the thread puts the slow-script
  // question about that code (askFromWait), and the runner is the thread's running script
  // (platform/running_script.h).
  class Scope {
  public:
    explicit Scope(MyScriptRunner& runner) noexcept;
    ~Scope();  // may destroy the runner (a "delete" that arrived meanwhile)
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

  private:
    MyScriptRunner& runner_;
    platform::SlowRunAskerScope asker_;
    platform::RunningScriptScope running_;
  };

private:
  friend class ScriptClassObject;
  friend class ScriptFrame;

  // Only the runner's end runs it (leave, destroy), under the script lock.
  ~MyScriptRunner();

  enum : uint32_t { kCancel = 1u, kYield = 2u };

  void endContent() noexcept override;
  void destroy() noexcept override;
  uint8_t answerMethod(YUB_CallRecord* record) noexcept;
  uint8_t methodRun(YUB_CallRecord* record) noexcept;
  uint8_t methodEraseExternVar(YUB_CallRecord* record) noexcept;
  // Installs a new, empty context object; the old one is kept while frames may use it.
  void installFreshContext() noexcept;
  void retireContext() noexcept;
  // One instruction call: resolves operands and result once, then dispatches. elements:
  // an element call (element_paths.h) is first tried on the loop's own path.
  uint8_t execCall(ScriptFrame& frame, CallLayout& call, bool elements) noexcept;
  uint8_t runCall(ScriptFrame& frame, CallLayout& call) noexcept;
  bool answerElement(ScriptFrame& frame, CallLayout& call) noexcept;
  void callFound(ScriptFrame& frame, CallLayout& call, tagFUNCINFO* function) noexcept;
  bool callMethodFound(ScriptFrame& frame, CallLayout& call) noexcept;
  // callScriptFunction once the function is known.
  uint8_t enterFunction(tagFUNCINFO* function, YUB_CallRecord* record, ScriptFrame* caller,
                        const YUB_X* self) noexcept;
  // A call from the caller's loop with everything resolved, on the callee's level's latest
  // binding; false, having changed nothing, when that binding does not fit.
  bool callDirect(ScriptFrame& caller, tagFUNCINFO* function, YUB_X* result,
                  YUB_X* const* args, uint16_t argc, const YUB_X* self) noexcept;
  // Writes the frame's returned value (or none) into result.
  void giveResult(ScriptFrame& frame, YUB_X* result) noexcept;
  // runFunctionBody's loop; kChecked: the frame's code was found to name only bound slots.
  template <bool kChecked>
  void runInstructions(ScriptFrame& frame) noexcept;
  // The loop over the frame's steps (steps.h), for a frame whose slotsChecked holds.
  void runSteps(ScriptFrame& frame) noexcept;
  // kCall false: runSteps. kCall true: a call step's found function run by one native call,
  // the callee's frame made, run and ended; false, having changed nothing, when callFound
  // must make the call.
  template <bool kCall>
  bool stepLoop(ScriptFrame& given, const CallLayout* call, tagFUNCINFO* function) noexcept;
  uint8_t dispatchCall(ScriptFrame& frame, CallLayout& call, YUB_CallRecord* record) noexcept;
  // Handles the raised requests before the frame's instruction pc; true when the frame
  // must end.
  bool atBoundary(ScriptFrame& frame, int32_t pc) noexcept;
  // The watched thread's ask request was found before the frame's instruction pc (null: no
  // frame of this runner): the user is asked about this run; on Stop one debug line tells
  // where it stopped.
  void askAboutSlowRun(const ScriptFrame* frame, int32_t pc) noexcept;
  // The thread's asker while a call into `runner` runs (platform::SlowRunAsker): a native
  // wait found the ask request; the question is about the thread's innermost frame, at the
  // call that waits.
  static void askFromWait(void* runner) noexcept;
  void retakeReferences(ScriptFrame& frame) noexcept;
  void leave() noexcept;

  std::unique_ptr<tagFUNCINFO> main_;
  std::unique_ptr<tagFUNCTABLE> functions_;
  std::unique_ptr<tagCLASSTABLE> classes_;
  YUB_X context_;                       // the context object, counted
  YUB_IEntry* runtimeEntry_ = nullptr;  // set by every successful load
  uint32_t contextEpoch_ = 0;
  uint64_t programEpoch_ = 0;
  // Live frames of this runner, and calls into it in progress, on every thread: both change
  // only under the script lock.
  int32_t running_ = 0;
  int32_t scopes_ = 0;
  bool deletePending_ = false;
  std::vector<ScriptProgram> retiredPrograms_;
  std::vector<YUB_X> retiredContexts_;
  std::string sourceName_;
  // The text "runScript" runs (compileAndRun) and its compiled main function, while it runs.
  struct RunningText {
    std::string_view text;
    const tagFUNCINFO* main = nullptr;
  };
  RunningText runningText_;
  std::atomic<uint32_t> requests_{0};
  void (*yieldHandler_)(void*) = nullptr;
  void* yieldData_ = nullptr;
  // The method tables of the classes this runner made instances of, by class name: the
  // instances keep an uncounted pointer to the runner in them, which detaching clears.
  std::map<std::string, ClassTableRef, std::less<>> classTables_;
  // The class made last: a loop makes instances of one class again and again.
  std::map<std::string, ClassTableRef, std::less<>>::iterator lastClass_ = classTables_.end();
};

}  // namespace script
