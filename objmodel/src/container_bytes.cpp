// Container methods of the byte-buffer mode: making, reading and shrinking the raw buffer.
// Each switches the container into byte-buffer mode first (dropping its elements), and
// every change of the buffer is reported to the list of live byte buffers, which the
// services that take a data pointer and a length check before they touch memory.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "container_access.h"
#include "objmodel/byte_buffers.h"
#include "objmodel/named_call.h"

namespace objmodel {

namespace {

using CA = ContainerAccess;

void enterBufferMode(YUB_Container& self) noexcept {
  if (self.isByteBuffer()) return;
  self.removeAll();
  CA::mode(self) = 1;
}

// Makes fresh (size bytes, or null with size 0) the buffer, freeing the old one.
void installBuffer(YUB_Container& self, uint8_t* fresh, int32_t size) noexcept {
  uint8_t*& buffer = CA::buffer(self);
  if (buffer != fresh) {
    forgetByteBuffer(buffer);
    std::free(buffer);
  }
  buffer = fresh;
  CA::bufferSize(self) = fresh != nullptr ? size : 0;
  if (fresh != nullptr) noteByteBuffer(fresh, size);
}

}  // namespace

// newByteBuffer(), (size) or (data, size). The same size keeps the buffer (and copies the
// data over it); another size makes a new buffer, filled from the data when one is given.
// The data must lie inside a live buffer for size bytes, or the call is refused (0) before
// anything changes. The new buffer is filled before the old one is freed, so data taken
// from the old buffer is still there to read. Result int 1, or 0 when memory ran out (the
// container then has no buffer).
uint8_t methodNewByteBuffer(YUB_Container& self, YUB_CallRecord& record) {
  if (record.argc > 2 || !argsPresent(&record)) return 0;
  int32_t size = 0;
  const void* data = nullptr;
  if (record.argc >= 1 && !record.argv[record.argc - 1]->getInt(size)) return 0;
  if (record.argc == 2) data = record.argv[0]->getData();
  if (data != nullptr && size > 0 && !byteRangeIsLive(data, size)) return 0;
  enterBufferMode(self);

  uint8_t* buffer = CA::buffer(self);
  if (size == CA::bufferSize(self)) {
    if (data != nullptr && buffer != nullptr && size > 0) std::memmove(buffer, data, size);
    return answerInt(record, 1);
  }
  uint8_t* fresh = nullptr;
  if (size > 0) {
    fresh = static_cast<uint8_t*>(std::malloc(static_cast<std::size_t>(size)));
    if (fresh == nullptr) {
      installBuffer(self, nullptr, 0);
      return answerInt(record, 0);
    }
    if (data != nullptr) std::memcpy(fresh, data, static_cast<std::size_t>(size));
  }
  installBuffer(self, fresh, size);
  return answerInt(record, 1);
}

// A data value holding the buffer (null when there is none); valid until the buffer is
// resized, replaced or freed.
uint8_t methodGetByteBufferPtr(YUB_Container& self, YUB_CallRecord& record) {
  if (!argcIs(&record, 0)) return 0;
  enterBufferMode(self);
  return record.result ? record.result->setData(CA::buffer(self)) : 1;
}

uint8_t methodGetByteBufferSize(YUB_Container& self, YUB_CallRecord& record) {
  if (!argcIs(&record, 0)) return 0;
  enterBufferMode(self);
  return answerInt(record, CA::bufferSize(self));
}

// ajustByteBufferSize(n): only shrinks. Result 1 when the size is n afterwards, 0 when n is
// larger. The buffer stays where it is; the bytes past n stop counting as live.
uint8_t methodAjustByteBufferSize(YUB_Container& self, YUB_CallRecord& record) {
  const YUB_X* arg = argcIs(&record, 1) ? argAt(&record, 0) : nullptr;
  int32_t n = 0;
  if (arg == nullptr || !arg->isInt() || !arg->getInt(n)) return 0;
  enterBufferMode(self);
  const int32_t size = CA::bufferSize(self);
  if (n == size) return answerInt(record, 1);
  if (n > size) return answerInt(record, 0);
  if (n <= 0) installBuffer(self, nullptr, 0);
  else installBuffer(self, CA::buffer(self), n);
  return answerInt(record, 1);
}

}  // namespace objmodel
