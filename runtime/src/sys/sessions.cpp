// The session backends.
//
// logind names sessions by text; those with a decimal name ("3") are listed under that
// number, the others (such as "c1", given when no audit session exists) cannot be named
// by an int and are left out. utmp sessions are named by the id of their login process;
// logging off needs logind.
#include "sys/sessions.h"

#include <pwd.h>
#include <systemd/sd-bus.h>
#include <systemd/sd-login.h>
#include <unistd.h>
#include <utmpx.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>

namespace sys {
namespace {

bool logindRuns() { return ::access("/run/systemd/seats/", F_OK) == 0; }

std::string accountName(uid_t uid) {
  passwd entry{}, *found = nullptr;
  char buffer[4096];
  if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) != 0 || found == nullptr) return {};
  return found->pw_name;
}

class LogindSessions final : public SessionBackend {
public:
  std::vector<SessionInfo> list() override {
    std::vector<SessionInfo> sessions;
    char** names = nullptr;
    const int count = ::sd_get_sessions(&names);
    for (int i = 0; i < count; ++i) {
      const std::string_view name = names[i];
      int32_t id = 0;
      auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), id);
      if (ec == std::errc() && end == name.data() + name.size()) {
        SessionInfo info;
        info.id = id;
        uid_t uid = 0;
        if (::sd_session_get_uid(names[i], &uid) >= 0) info.userName = accountName(uid);
        sessions.push_back(std::move(info));
      }
      std::free(names[i]);
    }
    std::free(names);
    return sessions;
  }

  bool logoff(int32_t id) override {
    if (id < 0) return false;
    sd_bus* bus = nullptr;
    if (::sd_bus_open_system(&bus) < 0) return false;
    // A bus or logind that does not answer holds the script no longer than this (the
    // library's own default is 25 seconds).
    constexpr uint64_t kAnswerMicroseconds = 5'000'000;
    ::sd_bus_set_method_call_timeout(bus, kAnswerMicroseconds);
    sd_bus_error error = SD_BUS_ERROR_NULL;
    const std::string name = std::to_string(id);
    // TerminateSession returns once logind has taken the request; it does not wait for
    // the session's processes to end.
    const int r = ::sd_bus_call_method(bus, "org.freedesktop.login1", "/org/freedesktop/login1",
                                       "org.freedesktop.login1.Manager", "TerminateSession",
                                       &error, nullptr, "s", name.c_str());
    ::sd_bus_error_free(&error);
    ::sd_bus_flush_close_unref(bus);
    return r >= 0;
  }
};

class UtmpSessions final : public SessionBackend {
public:
  std::vector<SessionInfo> list() override {
    std::vector<SessionInfo> sessions;
    static std::mutex utmpLock;  // the utmp reader keeps one cursor per process
    std::lock_guard<std::mutex> hold(utmpLock);
    ::setutxent();
    while (const utmpx* entry = ::getutxent()) {
      if (entry->ut_type != USER_PROCESS) continue;
      SessionInfo info;
      info.id = entry->ut_pid;
      info.userName.assign(entry->ut_user, ::strnlen(entry->ut_user, sizeof entry->ut_user));
      sessions.push_back(std::move(info));
    }
    ::endutxent();
    return sessions;
  }
  bool logoff(int32_t) override { return false; }
};

}  // namespace

// The system's sessions: systemd-logind's while it runs, else the utmp records.
std::shared_ptr<SessionBackend> systemSessions() {
  static const std::shared_ptr<SessionBackend> logind = std::make_shared<LogindSessions>();
  static const std::shared_ptr<SessionBackend> utmp = std::make_shared<UtmpSessions>();
  return logindRuns() ? logind : utmp;
}

}  // namespace sys
