// Device-context handles in the platform registry, one per paint.
#include "gui/dc_handle.h"

#include "platform/handles.h"

namespace gui {

// The handle stays valid only while this object lives. An id of 0 means registration failed, and
// nothing is released for it.
ScopedDcHandle::ScopedDcHandle(Dc& dc)
    : id_(platform::registerHandle(platform::HandleKind::DeviceContext, &dc)) {}

ScopedDcHandle::~ScopedDcHandle() {
  if (id_ != 0) platform::releaseHandle(id_, platform::HandleKind::DeviceContext);
}

Dc* dcFromHandle(int32_t handle) {
  return static_cast<Dc*>(platform::resolveHandle(handle, platform::HandleKind::DeviceContext));
}

// Returns false for a handle with no DC. With a null draw, it only reports whether the handle
// resolves.
bool withDc(int32_t handle, const std::function<void(Dc&)>& draw) {
  Dc* dc = dcFromHandle(handle);
  if (!dc) return false;
  if (draw) draw(*dc);
  return true;
}

}  // namespace gui
