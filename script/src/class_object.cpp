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

std::atomic<int32_t> ScriptClassObject::live_{0};

ScriptClassObject::ScriptClassObject(MyScriptRunner& runner, const std::string& className,
                                     YUB_Container* members)
    : className_(className), members_(members), runner_(&runner) {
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
    object = new ScriptClassObject(runner, className, members);
    std::lock_guard<std::mutex> hold(linkLock());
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
  // Each method's function name is built once per object and kept, with the function found
  // under it: a frame running under the name holds its text.
  Methods::iterator method = lastMethod_;
  try {
    if (method == methods_.end() || method->first != record->name) {
      method = methods_.find(std::string_view(record->name));
      if (method == methods_.end()) {
        Method made;
        made.fullName.append("Util::").append(record->name).append("@").append(className_);
        method = methods_.emplace(record->name, std::move(made)).first;
      }
      lastMethod_ = method;
    }
  } catch (...) {
    return 0;
  }
  Method& found = method->second;
  if (found.function == nullptr || found.programEpoch != runner->programEpoch()) {
    tagFUNCTABLE* table = runner->functionTable();
    found.function = table ? table->find(found.fullName) : nullptr;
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
