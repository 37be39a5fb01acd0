// YUB_X: construction, the 30 operations, and the reference-count announcements.
#include "objmodel/value.h"

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <new>

#include <malloc.h>

#include "objmodel/named_call.h"
#include "platform/life_cycle.h"
#include "platform/limits.h"
#include "platform/numtext.h"

namespace {

// An owned malloc copy of len bytes in a buffer of capacity bytes (more than len), or null
// when memory is short. One allocation pair for every library, so any library can free a
// string another one set.
char* copyText(const char* text, std::size_t len, std::size_t capacity) noexcept {
  char* copy = static_cast<char*>(std::malloc(capacity));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text, len);
  copy[len] = '\0';
  return copy;
}

int foldAscii(unsigned char c) noexcept { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// Case-insensitive for ASCII letters only; other bytes (double-byte characters too)
// compare as they are.
int compareNoCase(const char* a, const char* b) noexcept {
  for (;; ++a, ++b) {
    int ca = foldAscii(static_cast<unsigned char>(*a));
    int cb = foldAscii(static_cast<unsigned char>(*b));
    if (ca != cb || ca == 0) return ca - cb;
  }
}

// Real to int as the system has always done it: add 0.5, truncate toward zero;
// anything outside the 32-bit range (NaN too) gives the smallest int.
int32_t roundReal(double r) noexcept {
  double t = std::trunc(r + 0.5);
  if (t >= -2147483648.0 && t <= 2147483647.0) return static_cast<int32_t>(t);
  return INT32_MIN;
}

// The counts go straight to the kernel's own functions when the library's runtime is the
// kernel that recorded them; through the named calls otherwise.
void announceTaken(YUB_X* value) noexcept {
  YUB_IEntry* runtime = objmodel::runtimeEntry();
  if (runtime == nullptr) return;
  if (const platform::LifeCycleCalls* calls = platform::lifeCycleCallsOf(runtime)) [[likely]] {
    calls->incRefer(runtime, value->getObject());
    return;
  }
  objmodel::sendCall(runtime, "Runtime::incReferCount", nullptr, {value});
}

void announceLetGo(YUB_IEntry* runtime, YUB_X* value) noexcept {
  if (const platform::LifeCycleCalls* calls = platform::lifeCycleCallsOf(runtime)) [[likely]] {
    calls->decRefer(runtime, value->getObject());
    return;
  }
  objmodel::sendCall(runtime, "Runtime::decReferCount", nullptr, {value});
}

}  // namespace

// ---- construction -------------------------------------------------------------------

YUB_X::YUB_X(int32_t value) noexcept { setInt(value); }
YUB_X::YUB_X(double value) noexcept { setReal(value); }
YUB_X::YUB_X(float value) noexcept { setReal(value); }
YUB_X::YUB_X(const char* text) noexcept { setString(text); }
YUB_X::YUB_X(const std::string& text) noexcept { setString(text); }
YUB_X::YUB_X(YUB_IEntry* object) noexcept {
  tag = YUB_XTag::Object;
  payload.o = object;
  announceTaken(this);
}
YUB_X::YUB_X(const YUB_X& other) noexcept { assign(&other); }
YUB_X& YUB_X::operator=(const YUB_X& other) noexcept {
  assign(&other);
  return *this;
}
YUB_X::YUB_X(YUB_X&& other) noexcept : tag(other.tag), payload(other.payload) {
  other.tag = YUB_XTag::None;
  other.payload.bits = 0;
}
YUB_X& YUB_X::operator=(YUB_X&& other) noexcept {
  if (this != &other) {
    Payload taken = other.payload;
    YUB_XTag takenTag = other.tag;
    other.tag = YUB_XTag::None;
    other.payload.bits = 0;
    install(takenTag, taken);
  }
  return *this;
}

// ---- release ------------------------------------------------------------------------

// Stores the new content, then lets the old go. Letting go may run arbitrary code
// (a decrement can delete objects, even the one this value lives in), so nothing
// touches this value afterwards.
void YUB_X::install(YUB_XTag newTag, Payload newPayload) noexcept {
  YUB_XTag oldTag = tag;
  Payload oldPayload = payload;
  tag = newTag;
  payload = newPayload;
  letGo(oldTag, oldPayload);
}

// Frees an owned string; announces an object let go. The decrement is sent with a
// stack value still holding the object, because the value it came from already holds
// its new content (and may even be gone once the runtime deletes the object).
void YUB_X::letGo(YUB_XTag oldTag, Payload oldPayload) noexcept {
  if (oldTag == YUB_XTag::String) {
    std::free(oldPayload.s);
  } else if (oldTag == YUB_XTag::Object) {
    YUB_IEntry* runtime = objmodel::runtimeEntry();
    if (runtime == nullptr) return;
    YUB_X holder;
    holder.tag = YUB_XTag::Object;
    holder.payload = oldPayload;
    announceLetGo(runtime, &holder);
    holder.tag = YUB_XTag::None;
    holder.payload.bits = 0;
  }
}

// ---- setters ------------------------------------------------------------------------

// Numbers replace a scalar in place: only a text or an object needs letting go.
uint8_t YUB_X::replace(YUB_XTag newTag, Payload newPayload) noexcept {
  install(newTag, newPayload);
  return 1;
}

uint8_t YUB_X::setString(const std::string& text) noexcept {
  return setText(text.data(), text.size());
}

uint8_t YUB_X::setString(const char* text) noexcept {
  if (text == nullptr) {
    install(YUB_XTag::String, Payload{.bits = 0});
    return 1;
  }
  return setText(text, std::strlen(text));
}

namespace {
// Texts shorter than this are copied exactly; longer ones that replace a text get room to
// grow by half again, so a text extended step by step (a loop appending to a variable) is
// rewritten in its own buffer instead of reallocated at every step.
constexpr std::size_t kGrowFrom = 256;
// A buffer kept for a new text may be at most this much larger than the text needs: a short
// text does not pin the memory of a long one it replaced.
std::size_t keptRoom(std::size_t need) noexcept { return 2 * need + kGrowFrom; }
}  // namespace

// A text that already owns a buffer large enough (and not far too large) is rewritten in
// place; the source may lie inside that buffer. Otherwise a new copy is installed and the old
// buffer freed after it. Out of memory leaves a null string, as the copy has always done.
uint8_t YUB_X::setText(const char* text, std::size_t len) noexcept {
  if (len > static_cast<std::size_t>(platform::limits::kTextBytes)) return 0;
  const bool hadText = tag == YUB_XTag::String && payload.s != nullptr;
  if (hadText) {
    const std::size_t room = malloc_usable_size(payload.s);
    if (room > len && room <= keptRoom(len + 1)) {
      std::memmove(payload.s, text, len);
      payload.s[len] = '\0';
      return 1;
    }
  }
  std::size_t capacity = len + 1;
  if (hadText && len >= kGrowFrom && len <= SIZE_MAX / 3) capacity += len / 2;
  Payload p{.bits = 0};
  p.s = copyText(text, len, capacity);
  install(YUB_XTag::String, p);
  return 1;
}

uint8_t YUB_X::setJoinedText(std::string_view first, std::string_view second) noexcept {
  const std::size_t len = first.size() + second.size();
  if (len < first.size() || len > static_cast<std::size_t>(platform::limits::kTextBytes))
    return 0;
  const bool hadText = tag == YUB_XTag::String && payload.s != nullptr;
  if (hadText) {
    const std::size_t room = malloc_usable_size(payload.s);
    // The first part moves to the front; the second must not lie in what that overwrites.
    const auto at = reinterpret_cast<uintptr_t>(second.data());
    const auto begin = reinterpret_cast<uintptr_t>(payload.s);
    const bool secondInside = at >= begin && at < begin + room;
    if (!secondInside && room > len && room <= keptRoom(len + 1)) {
      if (!first.empty()) std::memmove(payload.s, first.data(), first.size());
      if (!second.empty()) std::memcpy(payload.s + first.size(), second.data(), second.size());
      payload.s[len] = '\0';
      return 1;
    }
  }
  std::size_t capacity = len + 1;
  if (hadText && len >= kGrowFrom && len <= SIZE_MAX / 3) capacity += len / 2;
  Payload p{.bits = 0};
  p.s = static_cast<char*>(std::malloc(capacity));
  if (p.s != nullptr) {
    if (!first.empty()) std::memcpy(p.s, first.data(), first.size());
    if (!second.empty()) std::memcpy(p.s + first.size(), second.data(), second.size());
    p.s[len] = '\0';
  }
  install(YUB_XTag::String, p);
  return 1;
}

uint8_t YUB_X::setMethod(YUB_Handler handler) noexcept {
  Payload p{.bits = 0};
  p.m = handler;
  install(YUB_XTag::Method, p);
  return 1;
}

// Taking the object already held changes nothing: announcing it again after letting it
// go could let the runtime delete an object whose only reference this value is.
uint8_t YUB_X::setObject(YUB_IEntry* object) noexcept {
  if (tag == YUB_XTag::Object && payload.o == object) return 1;
  YUB_XTag oldTag = tag;
  Payload oldPayload = payload;
  tag = YUB_XTag::Object;
  payload.bits = 0;
  payload.o = object;
  announceTaken(this);
  letGo(oldTag, oldPayload);
  return 1;
}

uint8_t YUB_X::setData(void* data) noexcept {
  Payload p{.bits = 0};
  p.d = data;
  install(YUB_XTag::Data, p);
  return 1;
}

// ---- getters ------------------------------------------------------------------------

// getInt's cases other than an int.
uint8_t YUB_X::convertToInt(int32_t& out) const noexcept {
  switch (tag) {
    case YUB_XTag::Int: out = payload.i; return 1;
    case YUB_XTag::Real: out = roundReal(payload.r); return 1;
    case YUB_XTag::String:
      if (payload.s == nullptr) return 0;
      out = platform::parseInt(payload.s);
      return 1;
    default: return 0;
  }
}

uint8_t YUB_X::getReal(double& out) const noexcept {
  switch (tag) {
    case YUB_XTag::Int: out = payload.i; return 1;
    case YUB_XTag::Real: out = payload.r; return 1;
    case YUB_XTag::String:
      if (payload.s == nullptr) return 0;
      out = platform::parseReal(payload.s);
      return 1;
    default: return 0;
  }
}

uint8_t YUB_X::getString(std::string& out) const noexcept {
  if (tag != YUB_XTag::String) return 0;
  if (payload.s == nullptr) return 1;
  try {
    out.assign(payload.s);
  } catch (...) {
    return 0;
  }
  return 1;
}

// deref of a reference: follows references to the first value that is not one. A null
// reference, or a chain longer than kMaxDerefHops (a cycle), stops at the reference value
// reached.
YUB_IX* YUB_X::followRefs() noexcept {
  // The first hop is this value's own (it is a reference); the rest go through YUB_IX.
  if (payload.ref == nullptr) return this;
  YUB_IX* current = payload.ref;
  for (int hop = 1; hop < kMaxDerefHops && current->isRef(); ++hop) {
    YUB_IX* next = current->getRef();
    if (next == nullptr) break;
    current = next;
  }
  return current;
}

// ---- compare and assign -------------------------------------------------------------

// Kinds order as none < int < real < string < everything else (equal among themselves);
// an int is below every real whatever the numbers. References are not followed.
int YUB_X::compare(const YUB_IX* other) const noexcept {
  if (other == nullptr) return tag == YUB_XTag::None ? 0 : 1;
  switch (tag) {
    case YUB_XTag::None: return other->isNone() ? 0 : -1;
    case YUB_XTag::Int: {
      if (other->isNone()) return 1;
      int32_t v = 0;
      if (!other->isInt() || !other->getInt(v)) return -1;
      return payload.i < v ? -1 : (payload.i > v ? 1 : 0);
    }
    case YUB_XTag::Real: {
      if (other->isNone() || other->isInt()) return 1;
      double v = 0;
      if (!other->isReal() || !other->getReal(v)) return -1;
      return payload.r < v ? -1 : (payload.r > v ? 1 : 0);
    }
    case YUB_XTag::String: {
      if (other->isNone() || other->isNumber()) return 1;
      if (!other->isString()) return -1;
      const char* theirs = other->getCStr();
      if (payload.s == nullptr || theirs == nullptr)
        return (payload.s == nullptr ? 0 : 1) - (theirs == nullptr ? 0 : 1);
      return compareNoCase(payload.s, theirs);
    }
    default: return 0;
  }
}

// Copies another value (possibly of another library) through its operations. The new
// content is taken before the old is let go, so a source living inside an object this
// value releases is read while it still exists. A null string becomes "".
uint8_t YUB_X::assign(const YUB_IX* other) noexcept {
  if (other == nullptr) return 0;
  if (other == this) return 1;
  // The kinds exclude one another; the common ones are asked first.
  if (other->isInt()) {
    int32_t v = 0;
    other->getInt(v);
    return setInt(v);
  }
  if (other->isString()) {
    const char* text = other->getCStr();
    return setString(text ? text : "");
  }
  if (other->isReal()) {
    double v = 0;
    other->getReal(v);
    return setReal(v);
  }
  if (other->isNone()) return clear();
  if (other->isMethod()) return setMethod(other->getMethod());
  if (other->isObject()) return setObject(other->getObject());
  if (other->isRef()) return setRef(other->getRef());
  if (other->isData()) return setData(other->getData());
  clear();
  return 0;
}
