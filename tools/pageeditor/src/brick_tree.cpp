// Reading a design section's brick tree.
#include "pageeditor/brick_tree.h"

#include <map>
#include <set>
#include <tuple>

namespace pageeditor {
namespace {

constexpr std::string_view kSons = ".sons";

// One "sons" object: its units in the order a load appends them.
struct SonsUnits {
  struct Unit {
    std::string name;
    std::string section;  // the path of the unit's own section
  };
  std::vector<Unit> units;
  std::set<std::string> members;  // member names already appended (a reopened one is not)
};

struct Sections {
  std::map<std::string, std::string> kinds;  // section path -> type
  std::map<std::string, SonsUnits> sons;     // brick path -> its sons' units
};

std::string_view trimCr(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// "P.sons.N" with N holding no point: the member unit N of P's sons.
bool splitMemberPath(const std::string& path, std::string& owner, std::string& member) {
  const std::size_t lastDot = path.rfind('.');
  if (lastDot == std::string::npos || lastDot < kSons.size()) return false;
  if (path.compare(lastDot - kSons.size(), kSons.size(), kSons) != 0) return false;
  owner = path.substr(0, lastDot - kSons.size());
  member = path.substr(lastDot + 1);
  return !owner.empty() && !member.empty();
}

Sections readSections(std::string_view text) {
  Sections out;
  std::string open;  // the current section's path
  bool inSection = false;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = trimCr(text.substr(start, end - start));
    start = end + 1;
    if (line.starts_with("%\t")) {
      open = std::string(line.substr(2));
      inSection = true;
      std::string owner, member;
      if (splitMemberPath(open, owner, member)) {
        SonsUnits& units = out.sons[owner];
        if (units.members.insert(member).second) units.units.push_back({member, open});
      }
      continue;
    }
    if (!inSection) continue;
    if (line.starts_with("[type]\t")) {
      out.kinds[open] = std::string(line.substr(7));
    } else if (line.starts_with("[]\t") && open.ends_with(kSons)) {
      const std::string name(line.substr(3));
      out.sons[open.substr(0, open.size() - kSons.size())].units.push_back({name, name});
    }
  }
  return out;
}

void walk(const Sections& sections, const std::string& path, const std::string& name,
          const std::string& parent, std::vector<BrickNode>& out, std::set<std::string>& seen) {
  auto kind = sections.kinds.find(path);
  if (kind == sections.kinds.end()) return;
  out.push_back({name, kind->second, parent});
  // A section listed as its own descendant would never end.
  if (!seen.insert(path).second) return;
  auto sons = sections.sons.find(path);
  if (sons != sections.sons.end())
    for (const SonsUnits::Unit& unit : sons->second.units)
      walk(sections, unit.section, unit.name, name, out, seen);
  seen.erase(path);
}

}  // namespace

std::vector<BrickNode> bricksOfSection(std::string_view text) {
  const Sections sections = readSections(text);
  std::vector<BrickNode> out;
  std::set<std::string> seen;
  const std::string root = sections.kinds.count("$$I") != 0 ? "$$I" : "$$Template";
  walk(sections, root, root, "", out, seen);
  return out;
}

std::vector<BrickNode> missingBricks(const std::vector<BrickNode>& from,
                                     const std::vector<BrickNode>& in) {
  std::multiset<std::tuple<std::string, std::string, std::string>> left;
  for (const BrickNode& node : in) left.insert({node.name, node.kind, node.parent});
  std::vector<BrickNode> missing;
  for (const BrickNode& node : from) {
    auto found = left.find({node.name, node.kind, node.parent});
    if (found == left.end())
      missing.push_back(node);
    else
      left.erase(found);
  }
  return missing;
}

}  // namespace pageeditor
