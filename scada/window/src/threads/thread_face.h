// What scripts hold of a page window's worker thread: a counted object that passes the five
// thread methods on while the thread lives. Once the thread has retired (the window stopped
// and freed it at a page load or at its own end, or a script deleted it) every call answers
// 0, as a released object does, and the face goes with the last value holding it.
#pragma once
#include <mutex>

#include "objmodel/script_object.h"

class CwndScadaThread;

namespace scada {

class ThreadFace final : public objmodel::ScriptObject {
public:
  explicit ThreadFace(CwndScadaThread* thread) : thread_(thread) {}
  uint8_t entry(YUB_CallRecord* record) noexcept override;
  // The thread a dispatched method works on (the caller made sure it lives).
  static CwndScadaThread* target(YUB_IEntry* self);

protected:
  // A script's "delete": the thread retires.
  void endContent() noexcept override;
  void destroy() noexcept override;

private:
  friend class ::CwndScadaThread;
  ~ThreadFace() = default;
  CwndScadaThread* thread() const {
    std::lock_guard<std::mutex> hold(guard_);
    return thread_;
  }
  // The state calls answer on any thread while the GUI thread may retire the thread: the
  // pointer is read and cleared under the guard.
  mutable std::mutex guard_;
  CwndScadaThread* thread_;
};

}  // namespace scada
