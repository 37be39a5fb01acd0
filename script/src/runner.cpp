// The runner's life, its eight script methods, loading, runs and the "$" copies between the
// context and host objects.
#include "script/runner.h"

#include <cassert>
#include <cstring>
#include <new>
#include <utility>

#include "class_object.h"
#include "frame.h"
#include "objmodel/named_call.h"
#include "objmodel/stubs.h"
#include "objmodel/script_lock_assert.h"
#include "platform/gbk.h"
#include "platform/script_lock.h"
#include "platform/script_watch.h"
#include "script/file_reader.h"

namespace script {
namespace {

using objmodel::argsPresent;
using objmodel::sendCall;

// Frees a program's records in their order (main function, function table, class table).
void freeProgram(ScriptProgram&& program) noexcept {
  if (!program.main && !program.functions && !program.classes) return;
  program.main.reset();
  program.functions.reset();
  program.classes.reset();
  noteProgramsFreed();
}

bool isDollarName(const YUB_X& name) noexcept {
  const char* text = name.isString() ? name.getCStr() : nullptr;
  return text != nullptr && text[0] == '$';
}

// Sends "set"(name, value) to target for each member of source whose name begins with "$".
void copyDollarMembers(YUB_IEntry* source, YUB_IEntry* target) noexcept {
  YUB_X size;
  int32_t count = 0;
  if (sendCall(source, "getSize", &size) == 1) size.getInt(count);
  for (int32_t i = 0; i < count; ++i) {
    YUB_X index(i), name, value;
    if (sendCall(source, "get", &value, {&index, &name}) != 1 || !isDollarName(name)) continue;
    sendCall(target, "set", nullptr, {&name, &value});
  }
}

}  // namespace

MyScriptRunner::MyScriptRunner() noexcept = default;

MyScriptRunner::Owned MyScriptRunner::make() noexcept {
  return Owned(new (std::nothrow) MyScriptRunner());
}

MyScriptRunner::~MyScriptRunner() {
  YUB_ASSERT_SCRIPT_LOCK();
  // Nothing runs in it: its end waited for the last call into it.
  assert(scopes_ == 0 && running_ == 0);
  // First: releasing the context below may end instances, which must not reach back.
  ScriptClassObject::detachAll(*this);
  freeProgram(ScriptProgram{std::move(main_), std::move(functions_), std::move(classes_)});
}

// ---- holding the runner while it is used -----------------------------------------------------

MyScriptRunner::Scope::Scope(MyScriptRunner& runner) noexcept
    : runner_(runner),
      asker_(&MyScriptRunner::askFromWait, &runner),
      running_(static_cast<YUB_IEntry*>(&runner)) {
  platform::ScriptLock::instance().lock();
  // A cancel raised while nothing ran is meant for code that has finished.
  if (runner_.scopes_++ == 0) runner_.requests_.fetch_and(~uint32_t{kCancel});
  platform::ScriptWatch::instance().enterRun();
}

MyScriptRunner::Scope::~Scope() {
  platform::ScriptWatch::instance().leaveRun();
  runner_.leave();  // may destroy the runner
  platform::ScriptLock::instance().unlock();
}

// The last call out frees what running code might still have used and performs a "delete"
// that arrived meanwhile. The releases count as a call into the runner, so code they run
// cannot finish it a second time.
void MyScriptRunner::leave() noexcept {
  YUB_ASSERT_SCRIPT_LOCK();
  if (scopes_ > 1) {
    --scopes_;
    return;
  }
  while (!retiredPrograms_.empty() || !retiredContexts_.empty()) {
    std::vector<ScriptProgram> programs = std::move(retiredPrograms_);
    std::vector<YUB_X> contexts = std::move(retiredContexts_);
    retiredPrograms_.clear();
    retiredContexts_.clear();
    for (ScriptProgram& program : programs) freeProgram(std::move(program));
  }
  scopes_ = 0;
  if (deletePending_) delete this;
}

// Programs and contexts that frames still use are retired (freed when the runner goes idle).
void MyScriptRunner::endContent() noexcept {
  YUB_ASSERT_SCRIPT_LOCK();
  if (isRunning()) requestCancel();
  ScriptClassObject::detachAll(*this);
  takeProgram(ScriptProgram{});
  retireContext();
}

void MyScriptRunner::destroy() noexcept {
  YUB_ASSERT_SCRIPT_LOCK();
  if (scopes_ > 0) {
    deletePending_ = true;
    return;
  }
  delete this;
}

// A host's runner ends as "delete" ends a registered one, and goes as an unregistered one
// does: code of it running on another thread keeps it, its frames' programs and its context
// until that code has stopped. Counted as a call into the runner for the end itself, whose
// releases may run code.
void MyScriptRunner::release() noexcept {
  platform::ScriptLock::Hold hold;
  ++scopes_;
  endContent();
  deletePending_ = true;
  leave();  // the runner may be gone from here on
}

// ---- script methods ----------------------------------------------------------------------------

uint8_t MyScriptRunner::entry(YUB_CallRecord* record) noexcept {
  if (record == nullptr || record->name == nullptr || record->argc > YUB_MAX_ARGS) return 0;
  uint8_t answer = 0;
  {
    Scope hold(*this);
    answer = ended() ? answerEnded(record) : answerMethod(record);
  }  // the runner may be gone from here on
  return answer;
}

uint8_t MyScriptRunner::answerMethod(YUB_CallRecord* r) noexcept {
  const char* name = r->name;
  if (std::strcmp(name, "delete") == 0) return answerDelete(r);
  const bool loadsFile = std::strcmp(name, "loadScriptFile") == 0;
  if (loadsFile || std::strcmp(name, "loadScript") == 0) {
    if (r->argc != 1 || !argsPresent(r) || !r->argv[0]->isString()) return 0;
    std::string text;
    if (!r->argv[0]->getString(text)) return 0;
    const bool loaded = loadsFile ? loadFile(text) : loadText(text, nullptr);
    if (r->result) r->result->setInt(loaded ? 1 : 0);
    return 1;
  }
  // While the user is asked whether to stop code of this runner, its page's events do not
  // run inside the paused code: they are refused.
  const bool runs = std::strcmp(name, "run") == 0 || std::strcmp(name, "runScript") == 0;
  if (runs && platform::ScriptWatch::instance().paused(static_cast<YUB_IEntry*>(this))) return 0;
  if (std::strcmp(name, "run") == 0) return methodRun(r);
  if (std::strcmp(name, "runScript") == 0) {
    std::string text;
    if (r->argc != 1 || !argsPresent(r) || !r->argv[0]->getString(text)) return 0;
    return compileAndRun(text) ? 1 : 0;
  }
  if (std::strcmp(name, "setExternVar") == 0) {
    if (r->argc != 2 || !argsPresent(r)) return 0;
    YUB_IEntry* context = assureContext();
    return sendCall(context, "set", nullptr, {r->argv[0], r->argv[1]});
  }
  if (std::strcmp(name, "eraseExternVar") == 0) return methodEraseExternVar(r);
  if (std::strcmp(name, "copyExternVars") == 0) {
    if (r->argc != 1 || !argsPresent(r)) return 0;
    objmodel::sendUtil_assureObject(r->argv[0]);
    exportVars(r->argv[0]->getObject());
    if (r->result) r->result->setInt(1);
    return 1;
  }
  return 0;
}

uint8_t MyScriptRunner::methodRun(YUB_CallRecord* r) noexcept {
  if (r->argc > 1 || (r->argc == 1 && r->argv[0] == nullptr)) return 0;
  YUB_IEntry* variables = r->argc == 1 ? r->argv[0]->getObject() : nullptr;
  runMain(variables, r->result);
  return 1;
}

// While code of this runner runs, the erase happens on a copy that replaces the context, so
// that no value a running frame or a call in progress holds is freed under it.
uint8_t MyScriptRunner::methodEraseExternVar(YUB_CallRecord* r) noexcept {
  if (r->argc != 1 || !argsPresent(r)) return 0;
  YUB_IEntry* context = assureContext();
  if (context == nullptr) return 0;
  if (isRunning()) {
    YUB_X copy, source(context);
    if (objmodel::sendUtil_assureObject(&copy) == 1 && copy.getObject() != nullptr &&
        sendCall(copy.getObject(), "cloneObject", nullptr, {&source}) == 1) {
      retireContext();
      context_ = std::move(copy);
      context = context_.getObject();
    }
  }
  ++contextEpoch_;
  YUB_X removed;
  int32_t flag = 0;
  return sendCall(context, "erase", &removed, {r->argv[0]}) == 1 && removed.getInt(flag) && flag
             ? 1
             : 0;
}

// ---- loading -----------------------------------------------------------------------------------

bool MyScriptRunner::loadText(std::string_view text, const std::string* currentFile) noexcept {
  try {
    MyScriptCompiler compiler;
    if (currentFile) compiler.setFilePath(*currentFile);
    if (!compiler.compile(text)) return false;
    takeProgram(compiler.takeProgram());
    setSourceName(currentFile ? *currentFile : textName(text));
    return true;
  } catch (...) {
    return false;
  }
}

bool MyScriptRunner::loadFile(const std::string& path) noexcept {
  std::string text;
  if (!readFileToString(path.c_str(), text)) return false;
  return loadText(text, &path);
}

void MyScriptRunner::setSourceName(std::string name) noexcept { sourceName_ = std::move(name); }

// At most this many bytes of the first line: enough to recognise a script in a question.
std::string MyScriptRunner::textName(std::string_view text) {
  constexpr std::size_t kShown = 40;
  std::size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return "\"\"";
  std::string_view line = text.substr(start);
  line = line.substr(0, line.find_first_of("\r\n"));
  if (line.size() <= kShown) return "\"" + std::string(line) + "\"";
  // Cut where a character begins, never inside a two-byte one.
  const std::size_t cut = platform::gbk::cutBefore(line, kShown);
  return "\"" + std::string(line.substr(0, cut)) + "...\"";
}

void MyScriptRunner::takeProgram(ScriptProgram&& program) noexcept {
  ScriptProgram old{std::move(main_), std::move(functions_), std::move(classes_)};
  main_ = std::move(program.main);
  functions_ = std::move(program.functions);
  classes_ = std::move(program.classes);
  ++programEpoch_;
  runtimeEntry_ = objmodel::runtimeEntry();
  // Frames of the old program may still be running (a script that reloads its own runner).
  if (!isRunning()) {
    freeProgram(std::move(old));
    return;
  }
  if (!old.main && !old.functions && !old.classes) return;
  try {
    retiredPrograms_.push_back(std::move(old));
  } catch (...) {
    // Out of memory: leaking the old program beats freeing code that is running.
    (void)old.main.release();
    (void)old.functions.release();
    (void)old.classes.release();
  }
}

// ---- running -----------------------------------------------------------------------------------

void MyScriptRunner::retireContext() noexcept {
  if (context_.isNone()) return;
  if (isRunning()) {
    try {
      retiredContexts_.push_back(std::move(context_));
      context_.clear();
      ++contextEpoch_;
      return;
    } catch (...) {
    }
  }
  context_.clear();
  ++contextEpoch_;
}

void MyScriptRunner::installFreshContext() noexcept {
  YUB_X fresh;
  if (objmodel::sendUtil_assureObject(&fresh) == 1 && fresh.getObject() != nullptr) {
    retireContext();
    context_ = std::move(fresh);
    ++contextEpoch_;
  } else if (!isRunning() && context_.getObject() != nullptr) {
    sendCall(context_.getObject(), "clear", nullptr);
    ++contextEpoch_;
  }
}

YUB_IEntry* MyScriptRunner::assureContext() noexcept {
  if (context_.getObject() == nullptr && objmodel::runtimeEntry() != nullptr) {
    objmodel::sendUtil_assureObject(&context_);
    ++contextEpoch_;
  }
  return context_.getObject();
}

void MyScriptRunner::runMain(YUB_IEntry* variables, YUB_X* result) noexcept {
  Scope hold(*this);
  if (objmodel::runtimeEntry() != nullptr) installFreshContext();
  importVars(variables);
  ScriptFrame frame(*this, main_.get(), "run");
  runFunctionBody(frame);
  exportVars(variables);
  if (result != nullptr) {
    // A copy of the value itself: a reference would point into this run's frame.
    YUB_X* value = frame.returnSlot >= 0 ? frame.slotValue(frame.returnSlot) : nullptr;
    if (value != nullptr) {
      result->assign(value->deref());
    } else {
      result->clear();
    }
  }
}

void MyScriptRunner::runInContext(tagFUNCINFO* function) noexcept {
  Scope hold(*this);
  ScriptFrame frame(*this, function, "runScript");
  runFunctionBody(frame);
}

bool MyScriptRunner::compileAndRun(std::string_view text) noexcept {
  ScriptProgram program;
  try {
    MyScriptCompiler compiler;
    if (!compiler.compile(text)) return false;
    program = compiler.takeProgram();
  } catch (...) {
    return false;
  }
  const RunningText outer = std::exchange(runningText_, RunningText{text, program.main.get()});
  runInContext(program.main.get());
  runningText_ = outer;
  freeProgram(std::move(program));
  return true;
}

uint8_t MyScriptRunner::invokeFunction(YUB_CallRecord* record, tagFUNCINFO* function) noexcept {
  Scope hold(*this);
  return callScriptFunction(function, record);
}

// ---- variables ---------------------------------------------------------------------------------

void MyScriptRunner::importVars(YUB_IEntry* source) noexcept {
  if (source == nullptr) return;
  YUB_IEntry* context = assureContext();
  if (context == nullptr || !objmodel::answersTrue(source, "isObject")) return;
  copyDollarMembers(source, context);
}

void MyScriptRunner::exportVars(YUB_IEntry* destination) noexcept {
  YUB_IEntry* context = context_.getObject();
  if (destination == nullptr || context == nullptr) return;
  if (!objmodel::answersTrue(destination, "isObject")) return;
  copyDollarMembers(context, destination);
}

// ---- interruption ------------------------------------------------------------------------------

void MyScriptRunner::requestCancel() noexcept { requests_.fetch_or(kCancel); }

void MyScriptRunner::requestYield() noexcept { requests_.fetch_or(kYield); }

void MyScriptRunner::setYieldHandler(void (*handler)(void*), void* data) noexcept {
  yieldHandler_ = handler;
  yieldData_ = data;
}

}  // namespace script
