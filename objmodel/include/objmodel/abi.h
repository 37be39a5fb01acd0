// The binary contract every library of the system shares: the callable interface,
// the call record, the handler type and the four library exports.
#pragma once
#include <cstddef>
#include <cstdint>

class YUB_X;
class YUB_IX;
struct YUB_CallRecord;

// The interface of everything that answers named calls (the runtime, module objects,
// script objects). entry answers 1 when the call was handled, 0 when the name is
// unknown, the arguments do not fit or the operation failed.
// There is deliberately no public or virtual destructor: objects made for scripts die
// through their "delete" method, module objects through their library's YUB_freeModule.
class YUB_IEntry {
public:
  virtual uint8_t entry(YUB_CallRecord* record) noexcept = 0;

protected:
  YUB_IEntry() = default;
  YUB_IEntry(const YUB_IEntry&) = default;
  YUB_IEntry& operator=(const YUB_IEntry&) = default;
  ~YUB_IEntry() = default;
};

// Most arguments a named call can carry.
inline constexpr uint16_t YUB_MAX_ARGS = 10;

// Built on the caller's stack, never kept after the call. Records cross library
// boundaries by pointer, so the field order and natural 64-bit alignment are fixed.
struct YUB_CallRecord {
  const char* name;             // "Namespace::function" or a bare method name (GBK, case-sensitive)
  YUB_X* result;                // receives the result; null when the caller wants none
  uint16_t argc;                // 0 to YUB_MAX_ARGS
  YUB_X* argv[YUB_MAX_ARGS];    // only the first argc are meaningful
};

static_assert(offsetof(YUB_CallRecord, name) == 0);
static_assert(offsetof(YUB_CallRecord, result) == 8);
static_assert(offsetof(YUB_CallRecord, argc) == 16);
static_assert(offsetof(YUB_CallRecord, argv) == 24);
static_assert(sizeof(YUB_CallRecord) == 104);

// A named-call handler: the target object and the record; answers as entry does.
// Stored in name tables as a method value; nothing throws across it.
using YUB_Handler = uint8_t (*)(YUB_IEntry* self, YUB_CallRecord* record) noexcept;

namespace objmodel {

// One row of a name table as code writes it: a call name (GBK bytes) and its handler. Every
// table of rows (a module's, a class's, the utility families', the container's methods, a
// host's injections) is made of these.
struct NamedHandler {
  const char* name;
  YUB_Handler handler;
};

}  // namespace objmodel

// The exports through which libraries meet. Each has exactly this signature in every
// library; hosts and the runtime bind them by name with dlsym.
#define YUB_EXPORT extern "C" __attribute__((visibility("default")))

YUB_EXPORT YUB_IEntry* YUB_getObjPtr_Runtime(void);
YUB_EXPORT int YUB_freeRuntime(void);
YUB_EXPORT YUB_IEntry* YUB_getIEntryPtr_Module(YUB_IEntry* runtime);
YUB_EXPORT int YUB_freeModule(void);

using YUB_GetObjPtrRuntimeFn = YUB_IEntry* (*)(void);
using YUB_FreeRuntimeFn = int (*)(void);
using YUB_GetIEntryPtrModuleFn = YUB_IEntry* (*)(YUB_IEntry* runtime);
using YUB_FreeModuleFn = int (*)(void);
