// Sanitizer options of every GoogleTest program in the sanitized build: the sanitizers ask
// these functions before any constructor runs. The same options go into the environment
// (unless the caller set them) so the programs a test starts (hosts, children) run with them.
#include <cstdlib>

extern "C" {
__attribute__((visibility("default"), used)) const char* __asan_default_options() { return YUB_ASAN_OPTIONS; }
__attribute__((visibility("default"), used)) const char* __lsan_default_options() { return YUB_LSAN_OPTIONS; }
__attribute__((visibility("default"), used)) const char* __ubsan_default_options() { return YUB_UBSAN_OPTIONS; }
}

namespace {
const bool exported = [] {
  setenv("ASAN_OPTIONS", YUB_ASAN_OPTIONS, 0);
  setenv("LSAN_OPTIONS", YUB_LSAN_OPTIONS, 0);
  setenv("UBSAN_OPTIONS", YUB_UBSAN_OPTIONS, 0);
  return true;
}();
}  // namespace
