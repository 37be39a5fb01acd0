// ScriptClassObject: the class half of a script class instance. The instance's members live
// in a container (the value scripts hold); this object is that container's extension and
// turns every method name the container does not answer itself into a call of the class's
// method function "Util::<method>@<class>" in the runner that made the instance.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "objmodel/abi.h"

class YUB_Container;

namespace script {
struct tagFUNCINFO;
}

namespace script {

class MyScriptRunner;

// The container's life is governed by the runtime's life-cycle list; this object is bound
// to it as a life dependent and receives "delete" once the container is gone.
//
// The runner pointer is not counted: each runner lists the objects it made and detaches
// them when it is destroyed, so a method call on an instance whose runner is gone answers 0
// instead of reaching freed memory.
class ScriptClassObject final : public YUB_IEntry {
public:
  // A new object for the runner with an empty member container that forwards to it. Null
  // when memory runs out.
  static ScriptClassObject* create(MyScriptRunner& runner, const std::string& className) noexcept;

  // "delete": frees this object (not the members); any other name: callMethod while a
  // runner is attached, else 0.
  uint8_t entry(YUB_CallRecord* record) noexcept override;

  // Runs the method the record names: "Util::" + name + "@" + class in the runner, with an
  // object value of the members as "$this" before the record's arguments and the record's
  // result receiving the method's return value. 0 when the record has ten arguments, no
  // runner is attached or the runner has no such function.
  uint8_t callMethod(YUB_CallRecord* record) noexcept;

  YUB_Container* members() const noexcept { return members_; }

  // Detaches every object the runner made; called by the runner's destructor.
  static void detachAll(MyScriptRunner& runner) noexcept;

  // What the instances of one class made by one runner share: the class's method table
  // (class_object.cpp).
  struct ClassMethods;

  // Objects alive in this library (for tests of the instance life cycle).
  static int32_t liveCount() noexcept { return live_.load(); }

private:
  ScriptClassObject(MyScriptRunner& runner, std::shared_ptr<ClassMethods> methods,
                    YUB_Container* members);
  ~ScriptClassObject();
  MyScriptRunner* attachedRunner() const noexcept;

  std::shared_ptr<ClassMethods> class_;
  YUB_Container* members_;   // not owned: freed by the life-cycle list
  MyScriptRunner* runner_;   // not owned, not counted; null once the runner is gone

  static std::atomic<int32_t> live_;
};

}  // namespace script
