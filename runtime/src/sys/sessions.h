// The computer's login sessions: listed through systemd-logind where it runs, else from
// the utmp login records; logged off only through logind. A backend can be put in place
// of the real one, so that nothing but a real request ever logs anyone off.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sys {

struct SessionInfo {
  int32_t id = 0;
  std::string userName;  // empty when the session has no user or it cannot be asked
};

class SessionBackend {
public:
  virtual ~SessionBackend() = default;
  virtual std::vector<SessionInfo> list() = 0;
  // Asks for the session to be ended without waiting for it; true when the request was
  // accepted.
  virtual bool logoff(int32_t id) = 0;
};

// The backend in use: the one installed by setSessionBackend, else the system's (logind
// when it runs, else utmp, which lists nothing where there are no login records).
std::shared_ptr<SessionBackend> sessionBackend();

// Installs a backend (null restores the system's) and returns the one installed before.
std::shared_ptr<SessionBackend> setSessionBackend(std::shared_ptr<SessionBackend> backend);

}  // namespace sys
