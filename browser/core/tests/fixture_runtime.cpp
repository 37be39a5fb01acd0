// A runtime library that lacks YUB_freeRuntime: the browser must call nothing of it and run
// as without a runtime.
#include <cstdlib>

extern "C" __attribute__((visibility("default"))) void* YUB_getObjPtr_Runtime() {
  std::abort();  // never called: a library without both exports is no runtime
}
