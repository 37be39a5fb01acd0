// Data-value arguments and byte-buffer targets of the utility services.
#include "util/files/byte_args.h"

#include "objmodel/byte_buffers.h"
#include "objmodel/named_call.h"
#include "util/result_list.h"

namespace util::bytes {

// The length is kept as read, even if negative; liveBytes checks it. The data pointer is not
// checked here.
bool readSource(const YUB_IX* data, const YUB_IX* length, Source& out) noexcept {
  if (!data->isData() || !length->isInt()) return false;
  int32_t n = 0;
  if (!length->getInt(n)) return false;
  out.data = static_cast<const uint8_t*>(data->getData());
  out.length = n;
  return true;
}

std::optional<std::string_view> liveBytes(const Source& source) noexcept {
  if (source.length < 0) return std::nullopt;
  // A length of 0 is accepted without looking at the pointer, so a null pointer is allowed too.
  if (source.length == 0) return std::string_view();
  if (!objmodel::byteRangeIsLive(source.data, source.length)) return std::nullopt;
  return std::string_view(reinterpret_cast<const char*>(source.data),
                          static_cast<std::size_t>(source.length));
}

std::optional<Target> makeBuffer(YUB_X* target, int32_t size) noexcept {
  Target t;
  // Every value is a YUB_X (the one implementation of YUB_IX), whichever library built it.
  t.container = assuredContainer(static_cast<YUB_X*>(target->deref()));
  if (t.container == nullptr) return std::nullopt;
  YUB_X sizeValue(size), flag, pointer, actual;
  int32_t made = 0, have = 0;
  // Each step must succeed in order: create the buffer (its flag must be 1), fetch its pointer,
  // then fetch its size, which must be at least the size requested.
  if (objmodel::sendCall(t.container, "newByteBuffer", &flag, {&sizeValue}) != 1 ||
      !flag.getInt(made) || made != 1 ||
      objmodel::sendCall(t.container, "getByteBufferPtr", &pointer) != 1 ||
      objmodel::sendCall(t.container, "getByteBufferSize", &actual) != 1 ||
      !actual.getInt(have) || have < size)
    return std::nullopt;
  t.data = static_cast<uint8_t*>(pointer.getData());
  if (t.data == nullptr && size > 0) return std::nullopt;
  // The requested size is recorded even when the buffer reports more, so writers stay within what
  // was asked.
  t.size = size;
  return t;
}

}  // namespace util::bytes
