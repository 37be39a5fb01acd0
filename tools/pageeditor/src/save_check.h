// The editor's save invariant: what a design save writes loads back to the bricks shown.
// The text to be written is loaded as a page load does (the data-store's LDL reader and the
// brick build, in a scratch page window in design mode: the page's script runs as in any
// load, no window or brick event does) and its brick tree compared with the one shown.
#pragma once
#include <string>
#include <vector>

#include "brick_tree.h"

namespace pageeditor {

// The bricks that differ between the design code shown (`shownCode`, the design window's
// page form) and the page `newText` loads back to as a file of `pagePath`'s extension (a
// template stays a template): the bricks shown that the reloaded page lacks (by name, kind
// and parent), else, when the counts differ, the bricks the reloaded page has in excess.
// Empty when both trees hold the same bricks. Without the SCADA module nothing loads back,
// so every brick shown differs.
std::vector<BrickNode> bricksASaveWouldChange(const std::string& shownCode,
                                              const std::string& newText,
                                              const std::string& pagePath);

// The message refusing such a save, naming the bricks: "name (kind)" each (GBK).
std::string changedBricksText(const std::vector<BrickNode>& bricks);

}  // namespace pageeditor
