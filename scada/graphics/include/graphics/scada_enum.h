// The name tables scripts use for DrawFrameControl and DrawEdge arguments, shared by the
// graphics objects and the bricks: a text is looked up by name (case ignored), a number is
// taken as an int, anything else gives the default.
#pragma once
#include <cstdint>

#include "objmodel/value.h"

namespace scadaEnum {

// "DFC_BUTTON" 4, "DFC_CAPTION" 1, "DFC_MENU" 2, "DFC_POPUPMENU" 5, "DFC_SCROLL" 3; default 4.
int32_t dfcTypeOf(YUB_IX* value) noexcept;
// The DFCS_ names with their Windows values; default 16 ("DFCS_BUTTONPUSH").
int32_t dfcStateOf(YUB_IX* value) noexcept;
// "none" 0, "bump" 9, "ETCHED" 6, "RAISED" 5, "SUNKEN" 10; default 0.
int32_t edgeTypeOf(YUB_IX* value) noexcept;
// The BF_ names without their prefix ("RECT" 15, "LEFT" 1, ...); default 0.
int32_t edgeFlagsOf(YUB_IX* value) noexcept;

}  // namespace scadaEnum
