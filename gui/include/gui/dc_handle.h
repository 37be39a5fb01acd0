// Device-context handles: how a DC reaches scripts ("GDI::newGraphics", the brick method
// "draw"). A handle is an int id in the platform handle registry, alive for one paint; holders
// keep the int and look it up for every use, so an unknown, stale or forged handle finds no
// DC and draws nothing.
#pragma once
#include <cstdint>
#include <functional>

#include "gui/dc.h"
#include "gui/export.h"

namespace gui {

// Registers a DC for the length of one paint and releases the handle when it goes. Made and
// destroyed on the thread that paints.
class GUI_API ScopedDcHandle {
public:
  explicit ScopedDcHandle(Dc& dc);
  ~ScopedDcHandle();
  ScopedDcHandle(const ScopedDcHandle&) = delete;
  ScopedDcHandle& operator=(const ScopedDcHandle&) = delete;
  int32_t id() const { return id_; }

private:
  int32_t id_;
};

// The live DC of a handle; null for 0, unknown, released, forged ids and ids of other kinds.
GUI_API Dc* dcFromHandle(int32_t handle);

// Runs draw on the handle's DC when it is live; false (nothing drawn) otherwise.
GUI_API bool withDc(int32_t handle, const std::function<void(Dc&)>& draw);

}  // namespace gui
