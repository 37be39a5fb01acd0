// The "GDI::" factories of the graphics objects, as plain named-call handlers. The SCADA
// module enters them into its name table under their full names; every factory checks its
// arguments first, makes nothing without a result value, stores the new object into the
// result and registers it in the runtime's life-cycle list.
#pragma once
#include <span>

#include "objmodel/abi.h"
#include "objmodel/module_protocol.h"

class YUB_Container;

namespace graphics {

// "GDI::newDirectImage" (argc 0 or 1): an empty pixel image, handed out first; with a path
// (a string) the image file, found by the page path rules, is decoded into it (a file that
// cannot be decoded leaves it empty). Any other argument answers 0 with the empty image left
// in the result.
uint8_t newDirectImage(YUB_IEntry* module, YUB_CallRecord* r) noexcept;

// "GDI::newRect" (argc 0, 1 or 4): a rectangle of zeros; of a rectangle-like object's
// "getX", "getY", "getWidth", "getHeight" (0 for each that fails); or of four reals.
uint8_t newRect(YUB_IEntry* module, YUB_CallRecord* r) noexcept;

// The GDI+ object factories (argument rules as their rows in the factory table).
uint8_t newColor(YUB_IEntry* module, YUB_CallRecord* r) noexcept;
uint8_t newGraphics(YUB_IEntry* module, YUB_CallRecord* r) noexcept;
uint8_t newMemGraphics(YUB_IEntry* module, YUB_CallRecord* r) noexcept;
uint8_t newPen(YUB_IEntry* module, YUB_CallRecord* r) noexcept;
uint8_t newImage(YUB_IEntry* module, YUB_CallRecord* r) noexcept;
uint8_t newSolidBrush(YUB_IEntry* module, YUB_CallRecord* r) noexcept;
uint8_t newHatchBrush(YUB_IEntry* module, YUB_CallRecord* r) noexcept;
uint8_t newFont(YUB_IEntry* module, YUB_CallRecord* r) noexcept;
uint8_t newTextureBrush(YUB_IEntry* module, YUB_CallRecord* r) noexcept;
uint8_t newLinearGradientBrush(YUB_IEntry* module, YUB_CallRecord* r) noexcept;
uint8_t newMatrix(YUB_IEntry* module, YUB_CallRecord* r) noexcept;
uint8_t newPoint(YUB_IEntry* module, YUB_CallRecord* r) noexcept;

// The factories of this library with their full call names, in table order: the rows a
// module's name table (objmodel::NameTable) takes.
std::span<const objmodel::NamedHandler> factoryRows() noexcept;

}  // namespace graphics
