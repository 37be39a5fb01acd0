// The common shape of every analyser: a subscriber on the bus with a script face that looks
// method names up in its class's name table. Analysers are made with new and end through the
// shared end of script objects (objmodel::ScriptObject): "delete" unlinks a listed analyser
// from the bus at once and frees it with its last value; destroy unlinks and frees at once.
#pragma once
#include <cstdint>
#include <mutex>
#include <span>

#include "objmodel/abi.h"
#include "objmodel/script_object.h"
#include "objmodel/module_protocol.h"
#include "unit.h"

class YUB_Container;

namespace marketdata {

using Hold = std::lock_guard<std::recursive_mutex>;

class Analyser : public RVK_IUnit, public objmodel::ScriptObject {
public:
  // The handler of the record's name in the class's table; 0 for an unknown name.
  uint8_t entry(YUB_CallRecord* record) noexcept final;

  // Unlinks the analyser from the bus (waiting for a running publication), then deletes it.
  void destroy() noexcept override;

  // An analyser embedded in another lives exactly as long as its owner: its "delete" is
  // refused.
  void markEmbedded() noexcept { embedded_ = true; }
  bool embedded() const noexcept { return embedded_; }

  // The analyser behind a script face of this library, or null.
  template <class A>
  static A* of(YUB_IEntry* face) noexcept {
    return static_cast<A*>(static_cast<Analyser*>(face));
  }

protected:
  Analyser() = default;
  ~Analyser() override = default;

  // The class's name table (filled once, shared by all objects of the class).
  virtual const YUB_Container* methods() const noexcept = 0;

private:
  // An ended analyser takes no more messages.
  void endContent() noexcept override { detachAll(this); }

  bool embedded_ = false;
};

// "delete" of every analyser: no arguments; refused for an embedded one.
uint8_t deleteAnalyser(YUB_IEntry* self, YUB_CallRecord* record) noexcept;

// Makes a new A (null when memory is short).
template <class A>
A* make() noexcept {
  try {
    return new A();
  } catch (...) {
    return nullptr;
  }
}

}  // namespace marketdata
