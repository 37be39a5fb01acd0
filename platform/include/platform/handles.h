// The process-wide handle registry. Window, device-context, cursor and similar handles travel
// through scripts as 32-bit ints; each is an id here for a (kind, object) pair, never a pointer
// cast to int.
#pragma once
#include <cstdint>

#include "platform/export.h"

namespace platform {

// What a handle stands for; an id resolves only under the kind it was registered with.
// Later kinds are added here. A Window handle registers the window's QWidget (dialogs take
// it as their owner; messages are delivered to its invokable
// onWindowMessage(uint message, qulonglong wParam, qlonglong lParam)); a Cursor handle a
// QCursor.
enum class HandleKind : int { Window = 1, DeviceContext, Cursor };

// Registers `object` under a new id: positive, never handed out before and never reused
// within the process. Returns 0 for a null object or, after 2^31 - 1 ids, when none is left.
// The registry does not own the object.
PLATFORM_API int32_t registerHandle(HandleKind kind, void* object);

// The object registered as `id` with `kind`; null for 0, unknown, released or forged ids and
// for an id of another kind. Thread-safe, as are the other calls.
PLATFORM_API void* resolveHandle(int32_t id, HandleKind kind);

// Forgets `id`; it resolves to null from now on. False when `id` is not a live handle of `kind`.
PLATFORM_API bool releaseHandle(int32_t id, HandleKind kind);

}  // namespace platform
