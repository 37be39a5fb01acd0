// The address-sanitized build's stacks: room for the script's 1,000 nesting levels with every
// check on. With scopes checked, each local of the instruction loop whose address a step takes
// keeps a guarded slot of its own, so one script call level costs several times the stack of
// a release build (about 7 KiB against 1); 1,000 levels and the sanitizer's margin do not fit
// the usual 8 MiB, and the runner would refuse deep scripts for the stack where a release
// build refuses them for the level count. So, in this build only, before any code of the
// program runs:
//  - threads made without a stack size of their own (std::thread, the page workers) get
//    kStack as the process's default;
//  - the main thread, whose stack can only grow as far as the stack limit the program was
//    started with (and whose bounds the sanitizer reads at its start), gets it by starting
//    the program again with that soft limit raised, when the hard limit allows. A limit set
//    lower than kStack on purpose as a hard limit (ulimit -s N sets both) is kept, so a
//    test of a small stack still has one.
// The release build is untouched: its levels fit the usual stacks.
#if defined(__SANITIZE_ADDRESS__)
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>

namespace {

constexpr std::size_t kStack = std::size_t{32} << 20;

void defaultThreadStack() noexcept {
  pthread_attr_t attr;
  if (pthread_getattr_default_np(&attr) != 0) return;
  std::size_t size = 0;
  if (pthread_attr_getstacksize(&attr, &size) == 0 && size < kStack &&
      pthread_attr_setstacksize(&attr, kStack) == 0)
    pthread_setattr_default_np(&attr);
  pthread_attr_destroy(&attr);
}

void mainThreadStack(char** argv) noexcept {
  rlimit limit{};
  if (argv == nullptr || argv[0] == nullptr || getrlimit(RLIMIT_STACK, &limit) != 0) return;
  if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= kStack) return;
  if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < kStack) return;
  limit.rlim_cur = kStack;
  if (setrlimit(RLIMIT_STACK, &limit) != 0) return;
  execv("/proc/self/exe", argv);  // returns only when it failed: go on with the stack there is
}

// glibc hands every initialiser of .init_array the program's arguments.
void largerStacks(int, char** argv, char**) noexcept {
  defaultThreadStack();
  mainThreadStack(argv);
}

[[gnu::section(".init_array"), gnu::used]] void (*const kLargerStacks)(int, char**, char**) =
    largerStacks;

}  // namespace
#endif
