// Popup menus.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gui/export.h"
#include "gui/chooser.h"
#include "gui/window.h"

namespace gui {

// The most lines a popup menu shows. A menu is for a person to choose from: past a screenful
// or two it is a list nobody reads, and every row is a widget action whose making (and
// Qt's layout of the menu) grows with the rows already there, so a list of hundreds of
// thousands would hold the program for minutes before anything showed. Lines past this are
// cut before any widget is made: the menu shows the first kMostMenuLines - 1 lines and a
// last, disabled line that says how many rows were left out (menuCutLine).
inline constexpr std::size_t kMostMenuLines = 1000;

// The lines as a menu shows them: all of them when they fit, else the first
// kMostMenuLines - 1 and the cut line.
GUI_API std::vector<MenuLine> boundedMenuLines(std::vector<MenuLine> lines);
// The disabled last line of a cut menu, naming how many of the caller's lines (separators
// included) it does not show; id 0, so it is never an answer. GBK: "（另有 n 行未显示）".
GUI_API MenuLine menuCutLine(std::size_t linesLeftOut);

// Shows a modal popup menu with its left edge at the screen point `at`, owned by the window
// `owner` (0: none): first a separator, then one item per label with the ids 1, 2, 3 … in
// order, an empty label giving a separator in its place; a long list is cut (kMostMenuLines).
// Answers the chosen id, 0 when the
// menu was dismissed or cannot be shown (no GUI application). Timers and posted work go on
// while it is up. The chooser (chooser.h), when installed, answers instead of the user.
GUI_API int popupMenu(int32_t owner, WindowPoint at, const std::vector<std::string>& gbkLabels);

// The lines such a menu shows, in order, cut as the menu cuts them.
GUI_API std::vector<MenuLine> popupMenuLines(const std::vector<std::string>& gbkLabels);
// The same for a list of `rowCount` rows of which only the first labels were read (a caller
// reads at most kMostMenuLines of a long list): the cut line counts the rows not read too.
GUI_API std::vector<MenuLine> popupMenuLines(const std::vector<std::string>& gbkLabels,
                                             std::size_t rowCount);
GUI_API int popupMenu(int32_t owner, WindowPoint at, const std::vector<std::string>& gbkLabels,
                      std::size_t rowCount);

// The same with the caller's lines exactly as given (items with their own ids, separators
// where they stand; no leading separator; cut at kMostMenuLines): the chosen item's id, 0
// when dismissed.
GUI_API int popupMenu(int32_t owner, WindowPoint at, const std::vector<MenuLine>& lines);

}  // namespace gui
