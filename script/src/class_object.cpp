// Script class instances: the class object, its method calls and its link to the runner.
#include "class_object.h"

#include <cstring>
#include <mutex>
#include <new>
#include <string_view>
#include <utility>

#include "frame.h"
#include "objmodel/container.h"
#include "objmodel/named_call.h"
#include "objmodel/value.h"
#include "script/runner.h"

namespace script {
namespace {

// Guards every runner's list of class objects and every object's runner pointer. Instances
// may be released on another thread than the one running their runner (a page's worker
// threads), so the links change under one lock; it is never held while script code runs.
std::mutex& linkLock() noexcept {
  static std::mutex lock;
  return lock;
}

}  // namespace

// The class's method table, one per class and runner (not one per instance): each method
// name's function name "Util::<method>@<class>", built once, and the function found under it
// for the runner's program of programEpoch (null: not looked up for that program yet, or not
// there). A frame running under a function name holds its text: entries of the node-based map
// never move or go away while an instance holds the table.
struct ScriptClassObject::ClassMethods {
  const MyScriptRunner* runner = nullptr;  // a key only, never followed
  std::string className;
  struct Method {
    std::string fullName;
    tagFUNCINFO* function = nullptr;
    uint64_t programEpoch = 0;
  };
  using Methods = std::map<std::string, Method, std::less<>>;
  Methods methods;
  // The entry of the method called last: a loop calls the same method again and again.
  Methods::iterator lastMethod = methods.end();
};

namespace {

using ClassKey = std::pair<const MyScriptRunner*, std::string>;
// Every runner's class tables, under linkLock; a runner's go when it detaches its objects.
std::map<ClassKey, std::shared_ptr<ScriptClassObject::ClassMethods>, std::less<>>& classTables() {
  static std::map<ClassKey, std::shared_ptr<ScriptClassObject::ClassMethods>, std::less<>> tables;
  return tables;
}

}  // namespace

std::atomic<int32_t> ScriptClassObject::live_{0};

ScriptClassObject::ScriptClassObject(MyScriptRunner& runner,
                                     std::shared_ptr<ClassMethods> methods,
                                     YUB_Container* members)
    : class_(std::move(methods)), members_(members), runner_(&runner) {
  ++live_;
}

ScriptClassObject::~ScriptClassObject() {
  {
    std::lock_guard<std::mutex> hold(linkLock());
    if (runner_ != nullptr) runner_->classObjects_.erase(this);
  }
  --live_;
}

ScriptClassObject* ScriptClassObject::create(MyScriptRunner& runner,
                                             const std::string& className) noexcept {
  auto* members = new (std::nothrow) YUB_Container();
  if (members == nullptr) return nullptr;
  ScriptClassObject* object = nullptr;
  try {
    std::lock_guard<std::mutex> hold(linkLock());
    std::shared_ptr<ClassMethods>& methods = classTables()[ClassKey(&runner, className)];
    if (!methods) {
      methods = std::make_shared<ClassMethods>();
      methods->runner = &runner;
      methods->className = className;
      methods->lastMethod = methods->methods.end();
    }
    object = new ScriptClassObject(runner, methods, members);
    runner.classObjects_.insert(object);
  } catch (...) {
    delete object;
    members->destroy();
    return nullptr;
  }
  YUB_X extension(static_cast<YUB_IEntry*>(object));
  objmodel::sendCall(members, "injectObjectExt", nullptr, {&extension});
  return object;
}

void ScriptClassObject::detachAll(MyScriptRunner& runner) noexcept {
  std::lock_guard<std::mutex> hold(linkLock());
  for (ScriptClassObject* object : runner.classObjects_) object->runner_ = nullptr;
  runner.classObjects_.clear();
  auto& tables = classTables();
  auto it = tables.lower_bound(ClassKey(&runner, std::string()));
  while (it != tables.end() && it->first.first == &runner) it = tables.erase(it);
}

MyScriptRunner* ScriptClassObject::attachedRunner() const noexcept {
  std::lock_guard<std::mutex> hold(linkLock());
  return runner_;
}

uint8_t ScriptClassObject::entry(YUB_CallRecord* record) noexcept {
  if (!objmodel::recordIsSound(record)) return 0;
  if (std::strcmp(record->name, "delete") == 0) {
    delete this;
    return 1;
  }
  return callMethod(record);
}

uint8_t ScriptClassObject::callMethod(YUB_CallRecord* record) noexcept {
  if (record == nullptr || record->name == nullptr || record->argc >= YUB_MAX_ARGS) return 0;
  MyScriptRunner* runner = attachedRunner();
  if (runner == nullptr) return 0;
  // Each method's function name is built once per class and runner and kept, with the
  // function found under it.
  ClassMethods& table = *class_;
  ClassMethods::Methods::iterator method = table.lastMethod;
  try {
    if (method == table.methods.end() || method->first != record->name) {
      method = table.methods.find(std::string_view(record->name));
      if (method == table.methods.end()) {
        ClassMethods::Method made;
        made.fullName.append("Util::").append(record->name).append("@").append(table.className);
        method = table.methods.emplace(record->name, std::move(made)).first;
      }
      table.lastMethod = method;
    }
  } catch (...) {
    return 0;
  }
  ClassMethods::Method& found = method->second;
  if (found.function == nullptr || found.programEpoch != runner->programEpoch()) {
    tagFUNCTABLE* functions = runner->functionTable();
    found.function = functions ? functions->find(found.fullName) : nullptr;
    found.programEpoch = runner->programEpoch();
  }
  const char* fullName = found.fullName.c_str();
  // Counted: the members stay alive for the call even when the method drops every other
  // value that holds the instance.
  YUB_X self(static_cast<YUB_IEntry*>(members_));
  YUB_CallRecord call{};
  call.name = fullName;
  call.result = record->result;
  call.argc = static_cast<uint16_t>(record->argc + 1);
  call.argv[0] = &self;
  for (uint16_t i = 0; i < record->argc; ++i) call.argv[i + 1] = record->argv[i];
  // Entered straight from a script's call on the instance, the method's frame is a direct
  // one, and "$this" is kept here (quiet_points.h).
  ScriptFrame::markMethodSelf(&self);
  return runner->invokeFunction(&call, found.function);
}

}  // namespace script
