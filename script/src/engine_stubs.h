// The named calls the script engine's own code sends through this library's runtime
// pointer: run-time include hands texts back to the engine module ("SE::"), data blocks go
// to the data-store readers (the runtime forwards the "Util::" loading names to the "DS::"
// module). Without a runtime pointer nothing is sent and every stub answers 0.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "objmodel/value.h"

namespace script {

// "SE::compile" (or "SE::compileYubx" for a page template) with the text and the variables
// value, no result wanted; the answer: 1 when the text compiled (it has then run). origin,
// the file the text was read from, is what the compile's error reports name.
uint8_t sendSE_compile(std::string_view text, YUB_X* variables, bool pageTemplate,
                       std::string_view origin) noexcept;

// The origin sendSE_compile hands to the compile it sends ("" when none is waiting). The call
// carries only the text, so the origin waits beside it on this thread; the first compile to
// take it clears it, so a compile the included text starts itself names no file.
std::string takeCompileOrigin() noexcept;

// "Util::loadLDLString" with the text and the object value to fill; no result.
uint8_t sendUtil_loadLDLString(std::string_view text, YUB_X* target) noexcept;

// "Util::loadLISTString" / "Util::loadLISTEXTString" with the text; result into out.
uint8_t sendUtil_loadLISTString(std::string_view text, YUB_X* out) noexcept;
uint8_t sendUtil_loadLISTEXTString(std::string_view text, YUB_X* out) noexcept;

}  // namespace script
