// The process table read from /proc: processes, the files each has mapped, its threads,
// and finding processes by executable name. Texts are as the operating system gives them
// (UTF-8 paths).
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/export.h"

namespace sys {

// Windows scheduling terms for a Linux thread or process. The Windows priority class
// (and its base priority) is taken from the scheduling policy and the nice value:
//   SCHED_FIFO / SCHED_RR            REALTIME      0x100   base 24
//   SCHED_IDLE, or nice 15..19       IDLE          0x40    base 4
//   nice 5..14                       BELOW_NORMAL  0x4000  base 6
//   nice -4..4                       NORMAL        0x20    base 8
//   nice -14..-5                     ABOVE_NORMAL  0x8000  base 10
//   nice -20..-15                    HIGH          0x80    base 13
struct Priority {
  int32_t base = 8;
  int32_t windowsClass = 0x20;
};
PLATFORM_API Priority windowsPriority(int nice, int policy) noexcept;

struct ProcessInfo {
  pid_t pid = 0;
  std::string path;       // the executable file (the "exe" link), else the command name
  std::string shortName;  // the executable's file name, else the command name ("comm")
  int32_t threadCount = 0;
  pid_t parent = 0;
  Priority priority;
};

// Every process that is running (kernel threads and ended, unreaped processes left out),
// in ascending id order.
PLATFORM_API std::vector<ProcessInfo> listProcesses();

// One process as listProcesses describes it; empty when it is not running or is a kernel
// thread.
PLATFORM_API std::optional<ProcessInfo> readProcess(pid_t pid);

struct ModuleInfo {
  std::string path;       // the mapped file
  uint64_t base = 0;      // lowest address of its mappings
  uint64_t size = 0;      // from the lowest to the highest address of its mappings
};

// The files mapped executable into the process (the program and its shared libraries):
// the program first, then by address. Empty when the map cannot be read.
PLATFORM_API std::vector<ModuleInfo> listModules(pid_t pid);

struct ThreadInfo {
  pid_t id = 0;
  int32_t basePriority = 8;   // the thread's own Windows base priority (see Priority)
  int32_t deltaPriority = 0;  // its difference from the process's base priority
};

// The threads of the process in ascending id order; empty when it cannot be read.
PLATFORM_API std::vector<ThreadInfo> listThreads(pid_t pid);

// True when `given` names the process: equal without regard to ASCII case, or equal once
// a trailing ".exe" (any case) is taken off `given`.
PLATFORM_API bool nameMatches(std::string_view given, std::string_view processName) noexcept;

// Ids of the running processes whose short name matches, in ascending order.
PLATFORM_API std::vector<pid_t> findByName(std::string_view given);

}  // namespace sys
