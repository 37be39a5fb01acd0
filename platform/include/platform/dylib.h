// Dynamic libraries, opened by full path as every deliverable loads the others.
#pragma once
#include <string>
#include <string_view>

#include "platform/export.h"

namespace platform {

// Opens the library at `path` (a system path: drive form, GBK, mapped through osPathFor) with
// every symbol bound now and none made visible to later libraries (RTLD_NOW | RTLD_LOCAL).
// A path without a folder names a file in the current folder; the loader's search list is
// never consulted. Returns null on failure (see lastLibraryError).
PLATFORM_API void* openLibrary(std::string_view path);

// The address of `name` in an open library, or null (see lastLibraryError).
PLATFORM_API void* findSymbol(void* library, const char* name);

// Closes a library that openLibrary returned; false when the loader refuses.
PLATFORM_API bool closeLibrary(void* library);

// The reason the calling thread's last openLibrary, findSymbol or closeLibrary failed; empty
// when that call succeeded.
PLATFORM_API std::string lastLibraryError();

}  // namespace platform
