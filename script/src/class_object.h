// ScriptClassObject: a script class instance. It is the member container scripts hold, made
// in one piece with its class part: every method name the container does not answer itself
// becomes a call of the class's method function "Util::<method>@<class>" in the runner that
// made the instance.
#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "objmodel/abi.h"
#include "objmodel/container.h"
#include "script/program.h"
#include "script/runner.h"

namespace script {

class MyScriptRunner;
struct CallLayout;
class ScriptFrame;
struct tagFUNCINFO;

// What the instances of one class made by one runner share (not one per instance): each
// method name's function name "Util::<method>@<class>", built once, and the function found
// under it for the runner's program of programEpoch. A frame running under a function name
// holds its text: entries of the node-based map never move or go away while an instance
// holds the table. The runner keeps its tables until it ends or is destroyed, and then clears
// their runner pointer: an instance that outlives its runner answers its methods 0.
struct ClassMethodTable {
  struct Method {
    std::string fullName;
    tagFUNCINFO* function = nullptr;
    uint64_t programEpoch = 0;
  };
  using Methods = std::map<std::string, Method, std::less<>>;

  ClassMethodTable(MyScriptRunner& owner, std::string_view name);

  // The method entry for name with its function looked up for the runner's current program
  // (made on first use); null when memory runs out.
  Method* method(MyScriptRunner& owner, std::string_view name) noexcept;

  // Not owned, not counted; null once the runner has ended. Read by every thread that calls
  // an instance (another runner's thread among them) and cleared by the runner's end, all
  // under the script lock.
  std::atomic<MyScriptRunner*> runner;
  std::string className;
  Methods methods;
  // The entry of the method called last: a loop calls the same method again and again.
  Methods::iterator lastMethod;
  // Holds of ClassTableRef: the table goes with the last. Like the whole table, changed
  // only under the script lock.
  int32_t holders = 0;
  // The most members an instance of the class held when it went: instances of a class that
  // needs more than a first chunk's are made with room for a second one.
  int32_t members = 0;
};

// The first members' room of an instance, a base of its own so that it is made before the
// container that carves units from it and outlives it (base-from-member).
struct InstanceUnits {
  UnitPool::FirstChunk firstUnits;
};

// The instance's life is governed by the runtime's life-cycle list as any container's; the
// class part goes with the members' memory, and so do the first four members (the first
// twelve for a class whose constructor made more than four before): an instance is made and
// freed in one piece. The class's method table is this container's extension,
// as a script could see it ("injectObjectExt" replaces it like any extension).
class ScriptClassObject final : private InstanceUnits, public YUB_Container {
public:
  // A new instance of the class for the runner, with no members. Null when memory runs out.
  static ScriptClassObject* create(MyScriptRunner& runner, std::string_view className) noexcept;

  // The container's answer for "delete" and its other own method names, and for any name
  // while another extension was injected or none; otherwise callMethod.
  uint8_t entry(YUB_CallRecord* record) noexcept override;

  // Runs the method the record names: "Util::" + name + "@" + class in the runner, with an
  // object value of the instance as "$this" before the record's arguments and the record's
  // result receiving the method's return value. 0 when the record has ten arguments, no
  // runner is attached or the runner has no such function. inRunner: called by code the
  // runner is running on this thread (the runner is held already).
  uint8_t callMethod(YUB_CallRecord* record, bool inRunner = false) noexcept;
  // callMethod for the constructor a "newClass" call of the runner's own instruction loop
  // runs: the caller's frame enters the constructor's frame (a direct one, "$this" kept by
  // the caller's call) without thread-local look-ups.
  uint8_t construct(MyScriptRunner& runner, YUB_CallRecord* record, ScriptFrame& caller) noexcept;

  // A method call of the runner's own instruction loop: as entry answers it, with the
  // method found once per call site (cached in the call's layout) while the instance belongs
  // to this runner and the class is still its extension.
  // The caller's frame enters the method's frame without thread-local look-ups.
  uint8_t callFromLoop(MyScriptRunner& runner, CallLayout& call, YUB_CallRecord* record,
                       ScriptFrame* caller) noexcept;

  // The method function callFromLoop would run for the call now, when the call site's
  // last resolution serves it as it is (the method found for this class and the runner's
  // program, the instance not ended and its class still its extension, the runner its
  // own); else null, and the call goes through callFromLoop. Inline: the instruction loop
  // then makes the method's frame itself.
  tagFUNCINFO* foundMethod(const MyScriptRunner& runner, const CallLayout& call) const noexcept {
    const ClassMethodTable& table = *class_;
    if (call.containerName != 2 || call.methodTable != &table ||
        call.methodEpoch != runner.programEpoch() || call.operandCount >= YUB_MAX_ARGS ||
        ended() || extensionEntry() != &face_ ||
        table.runner.load(std::memory_order_relaxed) != &runner)
      return nullptr;
    return call.methodFunction;
  }

  // The instance an object is, when it is one made by this library; else null. Exact type,
  // and this library's: the type's record is compared by address (an instance made by
  // another copy of this code answers through its entry). Inline: every member access and
  // method call on an instance asks it.
  static ScriptClassObject* instanceOf(YUB_IEntry* object) noexcept {
    if (object == nullptr || &typeid(*object) != &typeid(ScriptClassObject)) return nullptr;
    return static_cast<ScriptClassObject*>(object);
  }

  YUB_Container* members() noexcept { return this; }
  // The class's name, as long as the instance lives.
  const std::string& className() const noexcept { return class_->className; }

  // Detaches every instance the runner made (their method calls answer 0 from now on);
  // called when the runner ends or is destroyed.
  static void detachAll(MyScriptRunner& runner) noexcept;

  // Instances alive in this library (for tests of the instance life cycle).
  static int32_t liveCount() noexcept { return live_; }

  ~ScriptClassObject();
  // The destructor and the memory, under the script lock.
  void destroy() noexcept override;
  // An instance's memory may hold a second chunk of members behind it (create): it is given
  // back whole, as it was allocated.
  static void operator delete(void* memory) noexcept { ::operator delete(memory); }

private:
  // The extension face: the container forwards the names it does not answer here.
  class Face final : public YUB_IEntry {
  public:
    explicit Face(ScriptClassObject& owner) noexcept : owner_(owner) {}
    // Any name but "delete" is a method call (the face goes with its instance, never alone).
    uint8_t entry(YUB_CallRecord* record) noexcept override;

  private:
    ScriptClassObject& owner_;
  };

  ScriptClassObject(ClassTableRef table, UnitPool::SecondChunk* second) noexcept;
  // Runs the method's function for the record, "$this" first.
  uint8_t runMethod(MyScriptRunner& runner, const char* fullName, tagFUNCINFO* function,
                    YUB_CallRecord* record, bool inRunner,
                    ScriptFrame* caller = nullptr) noexcept;

  Face face_{*this};
  ClassTableRef class_;

  // Made and destroyed only under the script lock, as the class tables are held (checked
  // where it changes).
  static inline int32_t live_ = 0;
};

}  // namespace script
