// Where a replaceable backend (dialogs, cursors, speech, sound) lives: the one a test has
// installed while there is one, else the system's own, made on first use and kept for the
// life of the library.
#pragma once
#include <memory>
#include <mutex>
#include <utility>

namespace util {

template <typename Backend>
class BackendSlot {
public:
  // The installed backend, else the system's: makeSystem() is called once, on first use.
  template <typename MakeSystem>
  std::shared_ptr<Backend> current(MakeSystem makeSystem) {
    std::lock_guard<std::mutex> hold(lock_);
    if (installed_) return installed_;
    static const std::shared_ptr<Backend> system = makeSystem();
    return system;
  }

  // Installs a backend (null: the system's again); answers the one installed before.
  std::shared_ptr<Backend> install(std::shared_ptr<Backend> backend) {
    std::lock_guard<std::mutex> hold(lock_);
    std::swap(installed_, backend);
    return backend;
  }

private:
  std::mutex lock_;
  std::shared_ptr<Backend> installed_;
};

}  // namespace util
