// The page window's three thread methods, rows of its method table.
#pragma once
#include "objmodel/abi.h"

namespace scada::threads {

// "asynRunScript"(text): a new thread of the window, started with the text; its face.
uint8_t asynRunScript(YUB_IEntry* self, YUB_CallRecord* r) noexcept;
// "newThreadObj"(): a new thread of the window, not started; its face.
uint8_t newThreadObj(YUB_IEntry* self, YUB_CallRecord* r) noexcept;
// "killThreadObj"(thread): out of the window's list, neither stopped nor deleted.
uint8_t killThreadObj(YUB_IEntry* self, YUB_CallRecord* r) noexcept;

}  // namespace scada::threads
