// The graphics object's method handlers (shapes and transforms in graphics_shapes.cpp,
// text, images and device-context drawing in graphics_output.cpp) and the helpers they share.
#pragma once
#include <QPointF>
#include <QRectF>
#include <span>

#include "scada/graphics/gdip_graphics.h"
#include "objmodel/abi.h"
#include "objmodel/module_protocol.h"

namespace graphics::draw {

// The graphics table's rows after the shared "delete" and "isType", in table order.
std::span<const objmodel::NamedHandler> methodRows() noexcept;

inline GDIP_Graphics& graphicsOf(YUB_IEntry* self) noexcept {
  return *static_cast<GDIP_Graphics*>(self);
}

// Numbers in single precision, as the drawing takes them.
bool floatArg(const YUB_CallRecord* r, int index, float& out) noexcept;
// A point-like or rect-like argument: an object whose "get" answers numbers for "x" and "y"
// (and "width", "height"). False when the argument holds no object or a reading fails.
bool pointLikeArg(const YUB_CallRecord* r, int index, QPointF& out) noexcept;
bool rectLikeArg(const YUB_CallRecord* r, int index, QRectF& out) noexcept;
// A rectangle from a rect-like argument (argc == first + 1) or four numbers from first on.
bool rectArgs(const YUB_CallRecord* r, int first, QRectF& out) noexcept;

uint8_t drawLine(YUB_IEntry* self, YUB_CallRecord* r) noexcept;
uint8_t drawRectangle(YUB_IEntry* self, YUB_CallRecord* r) noexcept;
uint8_t drawEllipse(YUB_IEntry* self, YUB_CallRecord* r) noexcept;
uint8_t drawArc(YUB_IEntry* self, YUB_CallRecord* r) noexcept;
uint8_t drawBezier(YUB_IEntry* self, YUB_CallRecord* r) noexcept;
uint8_t fillRectangle(YUB_IEntry* self, YUB_CallRecord* r) noexcept;
uint8_t fillEllipse(YUB_IEntry* self, YUB_CallRecord* r) noexcept;
uint8_t reserved(YUB_IEntry* self, YUB_CallRecord* r) noexcept;
uint8_t resetTransform(YUB_IEntry* self, YUB_CallRecord* r) noexcept;
uint8_t rotateTransform(YUB_IEntry* self, YUB_CallRecord* r) noexcept;
uint8_t translateTransform(YUB_IEntry* self, YUB_CallRecord* r) noexcept;
uint8_t scaleTransform(YUB_IEntry* self, YUB_CallRecord* r) noexcept;
uint8_t getDpi(YUB_IEntry* self, YUB_CallRecord* r) noexcept;
uint8_t drawPolygon(YUB_IEntry* self, YUB_CallRecord* r) noexcept;
uint8_t fillPolygon(YUB_IEntry* self, YUB_CallRecord* r) noexcept;

uint8_t drawString(YUB_IEntry* self, YUB_CallRecord* r) noexcept;
uint8_t measureString(YUB_IEntry* self, YUB_CallRecord* r) noexcept;
uint8_t drawImage(YUB_IEntry* self, YUB_CallRecord* r) noexcept;
uint8_t drawImageTransparent(YUB_IEntry* self, YUB_CallRecord* r) noexcept;
uint8_t drawFrameControl(YUB_IEntry* self, YUB_CallRecord* r) noexcept;
uint8_t drawEdge(YUB_IEntry* self, YUB_CallRecord* r) noexcept;
uint8_t toDirectImage(YUB_IEntry* self, YUB_CallRecord* r) noexcept;

}  // namespace graphics::draw
