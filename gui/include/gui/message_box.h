// Message boxes.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "gui/export.h"

namespace gui {

// Windows' button sets (the low four bits of the MB_ type word) and the answers.
constexpr uint32_t MB_OK = 0, MB_OKCANCEL = 1, MB_ABORTRETRYIGNORE = 2, MB_YESNOCANCEL = 3,
                   MB_YESNO = 4, MB_RETRYCANCEL = 5;
constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6,
              IDNO = 7;

// Shows a modal message box (texts in GBK) owned by the window `owner` (0: none) with the
// buttons of `type`, and answers the ID of the button pressed (closing it answers the
// set's cancel button). nullopt without a GUI application: the caller answers as a console
// program does. The chooser (chooser.h), when installed, answers instead of the user.
GUI_API std::optional<int> messageBox(int32_t owner, const std::string& text,
                                      const std::string& caption, uint32_t type);

}  // namespace gui
