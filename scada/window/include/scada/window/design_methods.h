// The page window face's design-mode names ("cloneCurObj", "setCurTool", "getDesignCode",
// "getTemplateDesignCode"), called with the window as `self`.
#pragma once
#include "objmodel/abi.h"

namespace scada::design {

uint8_t cloneCurObj(YUB_IEntry* self, YUB_CallRecord* r) noexcept;
// Tool name (string, argc 1); also "SCADA::setCurTool".
uint8_t setCurTool(YUB_IEntry* self, YUB_CallRecord* r) noexcept;
uint8_t getDesignCode(YUB_IEntry* self, YUB_CallRecord* r) noexcept;
uint8_t getTemplateDesignCode(YUB_IEntry* self, YUB_CallRecord* r) noexcept;
// "SCADA::getCurTool": any arguments; the current tool's name.
uint8_t getCurTool(YUB_IEntry* self, YUB_CallRecord* r) noexcept;

}  // namespace scada::design
