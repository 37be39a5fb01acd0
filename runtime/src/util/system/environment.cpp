// The process environment, the user and the computer name.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/host_names.h"
#include "util/family.h"
#include "util/handler.h"
#include "util/text/os_text.h"

namespace util {
namespace {

// Values this long or longer are given as the empty text (the longest a value may be).
constexpr std::size_t kEnvValueLimit = 10240;

// The computer's name (the host name); refused when the system gives none.
uint8_t getComputerName(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->argc != 0) return 0;
  if (noResultWanted(r)) return 1;
  return guarded([&]() -> uint8_t {
    const std::string name = sys::hostName();
    if (name.empty()) return 0;
    return answerText(r, ostext::fromOs(name));
  });
}

// USERNAME, else USER, else the account name of the effective user; empty when none.
uint8_t getCurrentUserName(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->argc != 0) return 0;
  if (noResultWanted(r)) return 1;
  return guarded([&]() -> uint8_t {
    std::string name;
    if (const char* v = std::getenv("USERNAME"); v && *v) name = v;
    else if (const char* u = std::getenv("USER"); u && *u) name = u;
    else {
      passwd entry{}, *found = nullptr;
      char buffer[4096];
      if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found)
        name = found->pw_name;
    }
    return answerText(r, ostext::fromOsOrRaw(name));
  });
}

uint8_t getEnvVar(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  if (!r->argv[0]->isString()) return 0;
  return guarded([&]() -> uint8_t {
    const std::string name = ostext::toOsOrRaw(stringOf(r->argv[0]));
    const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
    if (value == nullptr || std::string_view(value).size() >= kEnvValueLimit)
      return answerText(r, "");
    return answerText(r, ostext::fromOsOrRaw(value));
  });
}

// (name, value): children started later inherit it. 0 for a name the environment cannot
// hold (empty or with "=").
uint8_t setEnvVar(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2) || !r->argv[0]->isString() || !r->argv[1]->isString()) return 0;
  return guarded([&]() -> uint8_t {
    const std::string name = ostext::toOsOrRaw(stringOf(r->argv[0]));
    const std::string value = ostext::toOsOrRaw(stringOf(r->argv[1]));
    return answerBool(r, ::setenv(name.c_str(), value.c_str(), 1) == 0);
  });
}

constexpr Row kRows[] = {
    {"Util::getComputerName", &getComputerName},
    {"Util::getCurrentUserName", &getCurrentUserName},
    {"Util::getEnvVar", &getEnvVar},
    {"Util::setEnvVar", &setEnvVar},
};

}  // namespace

std::span<const Row> environmentRows() { return kRows; }

}  // namespace util
