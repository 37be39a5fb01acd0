// The module libraries the system names by their Windows file ("<folder>\yubScada.dll") and
// the files that hold them here: ".so" libraries in the program folder, each in its own case
// ("yubSCADA.so").
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/export.h"

namespace platform {

// The name with a final ".dll" extension (any case) turned into ".so"; any other name comes
// back unchanged. The folder part and separators are kept as written.
PLATFORM_API std::string libraryFileName(std::string_view windowsName);

// The library file a Windows module name stands for: libraryFileName of it, looked for as
// written and else with every component taken without regard to ASCII case. Answers the
// system path of the ordinary file found (drive form, "/" separators, the names as they
// are on disk); nullopt when there is none or the name is not a valid path.
PLATFORM_API std::optional<std::string> findModuleFile(std::string_view windowsName);

}  // namespace platform
