// Popup menus.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gui/export.h"
#include "gui/chooser.h"
#include "gui/window.h"

namespace gui {

// Shows a modal popup menu with its left edge at the screen point `at`, owned by the window
// `owner` (0: none): first a separator, then one item per label with the ids 1, 2, 3 … in
// order, an empty label giving a separator in its place. Answers the chosen id, 0 when the
// menu was dismissed or cannot be shown (no GUI application). Timers and posted work go on
// while it is up. The chooser (chooser.h), when installed, answers instead of the user.
GUI_API int popupMenu(int32_t owner, WindowPoint at, const std::vector<std::string>& gbkLabels);

// The lines such a menu shows, in order.
GUI_API std::vector<MenuLine> popupMenuLines(const std::vector<std::string>& gbkLabels);

// The same with the caller's lines exactly as given (items with their own ids, separators
// where they stand; no leading separator): the chosen item's id, 0 when dismissed.
GUI_API int popupMenu(int32_t owner, WindowPoint at, const std::vector<MenuLine>& lines);

}  // namespace gui
