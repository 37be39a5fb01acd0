// Loading, mounting into and releasing the runtime as every host program does.
#include "host/runtime/runtime_library.h"

#include "objmodel/named_call.h"
#include "platform/dylib.h"
#include "platform/numtext.h"

namespace hostkit {
namespace {

// Text for a slot in close's step messages: its integer id, or "none" when the slot holds no
// integer or it cannot be read.
std::string slotText(const YUB_X& slot) {
  int32_t id = 0;
  return slot.isInt() && slot.getInt(id) ? platform::formatInt(id) : std::string("none");
}

}  // namespace

RuntimeLibrary::Opened RuntimeLibrary::open(const std::string& file) {
  if (loaded()) return Opened::yes;
  void* library = platform::openLibrary(file);
  if (library == nullptr) {
    loadError_ = platform::lastLibraryError();
    return Opened::notLoaded;
  }
  auto create = reinterpret_cast<YUB_GetObjPtrRuntimeFn>(
      platform::findSymbol(library, "YUB_getObjPtr_Runtime"));
  auto freeRuntime =
      reinterpret_cast<YUB_FreeRuntimeFn>(platform::findSymbol(library, "YUB_freeRuntime"));
  // create runs only when both exports were found; a missing export or a null kernel closes the
  // library and leaves every member unset, so the object stays unloaded.
  YUB_IEntry* kernel = create != nullptr && freeRuntime != nullptr ? create() : nullptr;
  if (kernel == nullptr) {
    platform::closeLibrary(library);
    return Opened::unusable;
  }
  library_ = library;
  freeRuntime_ = freeRuntime;
  kernel_ = kernel;
  // Named calls elsewhere go through this pointer, so it is set only once the kernel is held.
  objmodel::setRuntimeEntry(kernel);
  return Opened::yes;
}

uint8_t RuntimeLibrary::mount(const std::string& path, YUB_X& slot) {
  YUB_X pathValue(path);
  return objmodel::sendCall(kernel_, "Runtime::amountModule", &slot, {&pathValue});
}

void RuntimeLibrary::close(std::span<YUB_X> slots,
                           const std::function<void(const std::string&)>& step) {
  if (!loaded()) return;
  for (YUB_X& slot : slots) {
    uint8_t answer = objmodel::sendCall(kernel_, "Runtime::unAmountModule", nullptr, {&slot});
    if (step) step("unAmountModule " + slotText(slot) + " -> " + platform::formatInt(answer));
    slot.clear();
  }
  // The pointer is cleared before YUB_freeRuntime so no named call reaches a freed kernel; the
  // slots were unmounted first, while the kernel still lived.
  objmodel::setRuntimeEntry(nullptr);
  kernel_ = nullptr;
  if (step) step("freeRuntime");
  freeRuntime_();
  platform::closeLibrary(library_);
  library_ = nullptr;
  freeRuntime_ = nullptr;
}

}  // namespace hostkit
