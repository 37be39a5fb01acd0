// The brick tree a design section describes, read the way a page load builds it: a group's
// "sons" units in order, each either an element naming a top-level section (a page variable)
// or a member section under the group's ".sons" path; each brick's kind from its type line.
// The editor compares the tree it shows with the tree its saved text loads back to.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace pageeditor {

struct BrickNode {
  std::string name;    // the unit's name ("$brick0", "banner"); "$$I" for the root
  std::string kind;    // the type line's value ("brick_text"), as written
  std::string parent;  // the parent's name; empty for the root
  bool operator==(const BrickNode&) const = default;
};

// The bricks of the section's "$$I" (or "$$Template" when the text has no "$$I"), the root
// first, then depth first in son order. An element that names no section adds nothing (a
// load skips it too). Empty when the text describes no root.
std::vector<BrickNode> bricksOfSection(std::string_view text);

// The bricks of `from` that `in` does not hold with the same name, kind and parent (each
// brick of `in` matches one of `from` at most). Both ways empty: the trees hold the same
// bricks.
std::vector<BrickNode> missingBricks(const std::vector<BrickNode>& from,
                                     const std::vector<BrickNode>& in);

}  // namespace pageeditor
