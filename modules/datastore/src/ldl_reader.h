// The LDL reader's text side: LDL text read into a list of statements (sections, members,
// elements), with no object touched. ldl_fill applies them to an object.
//
// The lines it knows, as the SCADA bricks write them (every line ends with CR LF or LF):
//   "%" TAB path        opens the object at path ("a.b" is member b of member a)
//   "[" key "]" TAB v   sets the member key to the text v
//   "(" key ")" TAB v   sets the member key to v, a number when v is a canonical number
//   "[]" TAB v          appends v (typed as above) to the open object
// A key is a path too, and a step of a path may name an element: "texts[2]".
// Empty lines and the "<LDL>" and "</LDL>" marker lines are skipped. Any other line
// continues the value of the last member or element line of the open section, joined
// with CR LF; with no such line it is dropped.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace datastore {

// One step of a path: a member name, and an element index of that member when the step
// was written "name[index]" (-1 otherwise).
struct PathStep {
  std::string name;
  int32_t index = -1;
  bool operator==(const PathStep&) const = default;
};
using MemberPath = std::vector<PathStep>;

// Largest element index a step may name. Writers number elements from 0 in order and no
// tab strip or list of a page comes near this; a larger index would let one short line
// grow a container by that many empty elements.
inline constexpr int32_t kMaxElementIndex = 4095;

// Reads a path ("margin.left", "bgn.shadow.x", "texts[0]"). False, out unspecified, for an
// empty path, an empty step, or an index step with no name or an index above the limit.
// A step whose brackets hold anything but digits is a plain name ("a[x]").
bool parseMemberPath(std::string_view text, MemberPath& out);

struct LdlStatement {
  enum class Kind {
    Section,  // path: the object to open; empty when the line's path was not readable
    Text,     // path: the member; value: a text
    Value,    // path: the member; value: a text or a canonical number
    Element,  // value: appended to the open object, a text or a canonical number
  };
  Kind kind;
  MemberPath path;
  std::string value;  // as written, continuation lines joined with CR LF
};

// Never fails: unreadable lines are continuations or are dropped.
std::vector<LdlStatement> parseLdl(std::string_view text);

}  // namespace datastore
