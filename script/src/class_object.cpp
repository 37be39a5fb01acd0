// Script class instances: the instance, its method calls and its link to the runner.
#include "class_object.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <typeinfo>
#include <utility>

#include "frame.h"
#include "objmodel/named_call.h"
#include "objmodel/script_lock_assert.h"
#include "objmodel/value.h"
#include "platform/script_lock.h"
#include "script/program.h"
#include "script/runner.h"

namespace script {

// ---- the class's method table ------------------------------------------------------------

ClassMethodTable::ClassMethodTable(MyScriptRunner& owner, std::string_view name)
    : runner(&owner), className(name), lastMethod(methods.end()) {}

ClassMethodTable::Method* ClassMethodTable::method(MyScriptRunner& owner,
                                                   std::string_view name) noexcept {
  YUB_ASSERT_SCRIPT_LOCK();
  Methods::iterator found = lastMethod;
  try {
    if (found == methods.end() || found->first != name) {
      found = methods.find(name);
      if (found == methods.end()) {
        Method made;
        made.fullName.append("Util::").append(name).append("@").append(className);
        found = methods.emplace(std::string(name), std::move(made)).first;
      }
      lastMethod = found;
    }
  } catch (...) {
    return nullptr;
  }
  Method& method = found->second;
  if (method.function == nullptr || method.programEpoch != owner.programEpoch()) {
    tagFUNCTABLE* functions = owner.functionTable();
    method.function = functions ? functions->find(method.fullName) : nullptr;
    method.programEpoch = owner.programEpoch();
  }
  return &method;
}

ClassTableRef::ClassTableRef(ClassMethodTable* table) noexcept : table_(table) {
  if (table_ == nullptr) return;
  YUB_ASSERT_SCRIPT_LOCK();
  ++table_->holders;
}

ClassTableRef::ClassTableRef(const ClassTableRef& other) noexcept : table_(other.table_) {
  if (table_ == nullptr) return;
  YUB_ASSERT_SCRIPT_LOCK();
  ++table_->holders;
}

ClassTableRef::~ClassTableRef() {
  if (table_ == nullptr) return;
  YUB_ASSERT_SCRIPT_LOCK();
  if (--table_->holders == 0) delete table_;
}

// ---- the instance ------------------------------------------------------------------------

ScriptClassObject::ScriptClassObject(ClassTableRef table, UnitPool::SecondChunk* second) noexcept
    : YUB_Container(firstUnits, second), class_(std::move(table)) {
  setOwnExtension(&face_);  // part of the instance: never listed, never counted
  YUB_ASSERT_SCRIPT_LOCK();
  ++live_;
}

ScriptClassObject::~ScriptClassObject() {
  dropOwnExtension(&face_);
  YUB_ASSERT_SCRIPT_LOCK();
  // What the class's next instances make room for (an instance ended before holds none).
  class_->members = std::max(class_->members, unitCount());
  --live_;
}

// The last value of an instance may be let go by any thread, holding the script lock or not
// (a host freeing what its runtime still lists at its end, say): the instance's class table,
// shared with its runner and the class's other instances, is let go under the lock.
void ScriptClassObject::destroy() noexcept {
  platform::ScriptLock::Hold hold;
  delete this;
}

ScriptClassObject* ScriptClassObject::create(MyScriptRunner& runner,
                                             std::string_view className) noexcept {
  YUB_ASSERT_SCRIPT_LOCK();
  try {
    auto& tables = runner.classTables_;
    auto at = runner.lastClass_;
    if (at == tables.end() || at->first != className) {
      at = tables.find(className);
      if (at == tables.end()) {
        ClassTableRef made(new ClassMethodTable(runner, className));
        at = tables.emplace(std::string(className), std::move(made)).first;
      }
      runner.lastClass_ = at;
    }
    // Room for the second chunk right behind the instance, for a class that fills it.
    const bool second = at->second->members > static_cast<int32_t>(UnitPool::kFirstChunk);
    const std::size_t size =
        sizeof(ScriptClassObject) + (second ? sizeof(UnitPool::SecondChunk) : 0);
    static_assert(sizeof(ScriptClassObject) % alignof(UnitPool::SecondChunk) == 0);
    auto* memory = static_cast<unsigned char*>(::operator new(size, std::nothrow));
    if (memory == nullptr) return nullptr;
    auto* room = second
                     ? reinterpret_cast<UnitPool::SecondChunk*>(memory + sizeof(ScriptClassObject))
                     : nullptr;
    return new (memory) ScriptClassObject(at->second, room);
  } catch (...) {
    return nullptr;
  }
}

void ScriptClassObject::detachAll(MyScriptRunner& runner) noexcept {
  YUB_ASSERT_SCRIPT_LOCK();
  for (auto& [name, table] : runner.classTables_) table->runner.store(nullptr);
  runner.classTables_.clear();
  runner.lastClass_ = runner.classTables_.end();
}

uint8_t ScriptClassObject::entry(YUB_CallRecord* record) noexcept {
  // The container's entry, in its order, without the detour through the extension while
  // that is the class's own.
  if (!objmodel::recordIsSound(record)) return 0;
  // The runtime's final "delete" is most of what reaches an instance from outside; the
  // container answers it alike whether ended or not.
  if (std::strcmp(record->name, "delete") == 0) return answerDelete(record);
  if (ended()) return YUB_Container::entry(record);
  if (YUB_Handler handler = fixedMethod(record->name)) return handler(this, record);
  if (extensionEntry() == &face_) return callMethod(record);
  return YUB_Container::entry(record);
}

uint8_t ScriptClassObject::Face::entry(YUB_CallRecord* record) noexcept {
  if (!objmodel::recordIsSound(record)) return 0;
  if (std::strcmp(record->name, "delete") == 0) return 0;
  return owner_.callMethod(record);
}

uint8_t ScriptClassObject::callMethod(YUB_CallRecord* record, bool inRunner) noexcept {
  if (record == nullptr || record->name == nullptr || record->argc >= YUB_MAX_ARGS) return 0;
  auto call = [&]() noexcept -> uint8_t {
    MyScriptRunner* runner = class_->runner.load(std::memory_order_acquire);
    if (runner == nullptr) return 0;
    ClassMethodTable::Method* method = class_->method(*runner, record->name);
    if (method == nullptr) return 0;
    return runMethod(*runner, method->fullName.c_str(), method->function, record, inRunner);
  };
  if (inRunner) return call();
  // From outside the runner, its pointer is read and the runner held under the script lock,
  // which every thread holds while it works on script values (the runner's end among them).
  std::lock_guard<platform::ScriptLock> hold(platform::ScriptLock::instance());
  return call();
}

uint8_t ScriptClassObject::construct(MyScriptRunner& runner, YUB_CallRecord* record,
                                     ScriptFrame& caller) noexcept {
  if (record->argc >= YUB_MAX_ARGS ||
      class_->runner.load(std::memory_order_relaxed) != &runner) [[unlikely]]
    return callMethod(record, true);
  ClassMethodTable::Method* method = class_->method(runner, record->name);
  if (method == nullptr) return 0;
  caller.callingTarget = static_cast<YUB_IEntry*>(this);  // the constructor's frame is direct
  const uint8_t answer =
      runMethod(runner, method->fullName.c_str(), method->function, record, true, &caller);
  caller.callingTarget = nullptr;
  return answer;
}

uint8_t ScriptClassObject::callFromLoop(MyScriptRunner& runner, CallLayout& call,
                                        YUB_CallRecord* record, ScriptFrame* caller) noexcept {
  // A call site names one method: whether the container answers it itself is found once, and
  // a class method, once found in this class's table for this program, serves every
  // instance of the class.
  if (call.containerName == 0) [[unlikely]] {
    call.containerHandler = fixedMethod(record->name);
    call.containerName = call.containerHandler != nullptr ? 1 : 2;
  }
  if (call.containerName == 1) {
    if (ended()) [[unlikely]]
      return YUB_Container::entry(record);
    return call.containerHandler(this, record);
  }
  ClassMethodTable& table = *class_;
  if (ended() || extensionEntry() != &face_ || record->argc >= YUB_MAX_ARGS ||
      table.runner.load(std::memory_order_relaxed) != &runner) [[unlikely]]
    return entry(record);
  if (call.methodTable != &table || call.methodEpoch != runner.programEpoch()) {
    ClassMethodTable::Method* method = table.method(runner, record->name);
    if (method == nullptr) return 0;
    call.methodTable = &table;
    call.methodEpoch = method->programEpoch;
    call.methodFunction = method->function;
    call.methodFullName = method->fullName.c_str();
    call.directOperands = method->function != nullptr
                              ? directOperandsOf(call, *method->function, 1)
                              : kMaxOperands + 1;
  }
  return runMethod(runner, call.methodFullName, call.methodFunction, record, true, caller);
}

uint8_t ScriptClassObject::runMethod(MyScriptRunner& runner, const char* fullName,
                                     tagFUNCINFO* function, YUB_CallRecord* record,
                                     bool inRunner, ScriptFrame* caller) noexcept {
  // Counted: the instance stays alive for the call even when the method drops every other
  // value that holds it.
  YUB_X self(static_cast<YUB_IEntry*>(this));
  YUB_CallRecord call;
  call.name = fullName;
  call.result = record->result;
  call.argc = static_cast<uint16_t>(record->argc + 1);
  call.argv[0] = &self;
  for (uint16_t i = 0; i < record->argc; ++i) call.argv[i + 1] = record->argv[i];
  // Entered straight from a script's call on the instance, the method's frame is a direct
  // one, and "$this" is kept here (quiet_points.h).
  if (caller != nullptr) return runner.callScriptFunction(function, &call, caller, &self);
  ScriptFrame::markMethodSelf(&self);
  if (inRunner) return runner.callScriptFunction(function, &call);
  return runner.invokeFunction(&call, function);
}

}  // namespace script
