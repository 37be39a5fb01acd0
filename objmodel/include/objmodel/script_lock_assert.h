// Checks that a structure kept only under the script lock (platform/script_lock.h) is touched
// by a thread that holds it, as SQLite asserts that its mutexes are held. A race on such a
// structure corrupts it only now and then; the check fails at once, at the line that reached
// it without the lock. Debug and sanitized builds check (every test build); release builds
// check nothing.
#pragma once

#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#include <cstdio>
#include <cstdlib>

#include "platform/script_lock.h"

namespace objmodel {

[[gnu::noinline, gnu::cold]] inline void scriptLockMissing(const char* file, int line) noexcept {
  std::fprintf(stderr, "%s:%d: reached without the script lock\n", file, line);
  std::abort();
}

}  // namespace objmodel

#define YUB_ASSERT_SCRIPT_LOCK()                                      \
  do {                                                                \
    if (!::platform::ScriptLock::instance().heldByCaller()) [[unlikely]] \
      ::objmodel::scriptLockMissing(__FILE__, __LINE__);              \
  } while (false)
#else
#define YUB_ASSERT_SCRIPT_LOCK() ((void)0)
#endif
