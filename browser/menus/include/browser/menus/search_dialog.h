// The type-to-search box: a small modal dialog in the main window's bottom-right corner
// listing the stored commands whose keys begin with the typed text; Enter opens the chosen
// one (or the typed text itself when nothing matched) through the view.
#pragma once
#include <string>
#include <vector>

#include "browser/menus/menu_host.h"

namespace browser::menus {

// The list's line for a row: its match key padded with blanks to 10 bytes, a blank and
// its note (GBK).
std::string searchLine(const std::string& matchKey, const std::string& note);

// Runs the dialog with the character typed (a space starts with an empty text). On OK with
// a row in range, that row goes to the host's openCmd; Cancel opens nothing. Modal: the
// chooser (gui/chooser.h), when installed, answers it while it is up.
void openSearch(MenuHost& host, char typed);

}  // namespace browser::menus
