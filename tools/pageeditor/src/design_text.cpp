// Design texts as sections and keyed lines: comparing and merging them.
#include "pageeditor/design_text.h"

#include <algorithm>
#include <map>

namespace pageeditor {
namespace {

// The line's key within its section; `empties` counts the section's empty lines so far.
std::string keyOf(std::string_view line, int& empties) {
  std::string_view bare = line;
  while (!bare.empty() && (bare.back() == '\n' || bare.back() == '\r')) bare.remove_suffix(1);
  if (bare.empty()) return "\n" + std::to_string(empties++);
  if (bare.starts_with("[]\t")) return std::string(bare);
  const std::size_t tab = bare.find('\t');
  return std::string(bare.substr(0, tab));
}

std::string_view withoutLineEnd(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return line;
}

const DesignLine* findLine(const DesignSection& section, const std::string& key) {
  for (const DesignLine& line : section.lines)
    if (line.key == key) return &line;
  return nullptr;
}

std::map<std::string, const DesignSection*> byHead(const DesignText& text) {
  std::map<std::string, const DesignSection*> sections;
  for (const DesignSection& section : text.sections) sections.emplace(section.id, &section);
  return sections;
}

// Whether the line is a son line naming one of the sections of `ids` ("[]\t$b" names "%\t$b").
bool namesSectionOf(const DesignLine& line, const std::set<std::string>& ids) {
  return line.key.starts_with("[]\t") && ids.count("%\t" + line.key.substr(3)) != 0;
}

// Inserts the line into the section after the line that came before it in `from`'s lines.
void insertAfterPredecessor(DesignSection& into, const std::vector<DesignLine>& from, std::size_t i) {
  std::size_t place = 0;
  for (std::size_t j = i; j-- > 0;) {
    auto at = std::find_if(into.lines.begin(), into.lines.end(),
                           [&](const DesignLine& l) { return l.key == from[j].key; });
    if (at != into.lines.end()) {
      place = static_cast<std::size_t>(at - into.lines.begin()) + 1;
      break;
    }
  }
  into.lines.insert(into.lines.begin() + static_cast<std::ptrdiff_t>(place), from[i]);
}

}  // namespace

DesignText parseDesignText(std::string_view text) {
  DesignText out;
  std::map<std::string, int> openings;
  enum { prefix, body, suffix } part = prefix;
  int empties = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    end = end == std::string_view::npos ? text.size() : end + 1;
    const std::string_view line = text.substr(at, end - at);
    at = end;
    if (part != suffix && line.starts_with("%\t")) {
      part = body;
      empties = 0;
      std::string head(withoutLineEnd(line));
      std::string lineEnd(line.substr(head.size()));
      const int opened = ++openings[head];
      std::string id = opened == 1 ? head : head + "#" + std::to_string(opened);
      out.sections.push_back({std::move(head), std::move(id), {}, std::move(lineEnd)});
      continue;
    }
    if (part == body && withoutLineEnd(line) == "</LDL>") part = suffix;
    if (part == prefix) {
      out.prefix += line;
    } else if (part == suffix) {
      out.suffix += line;
    } else if (line.starts_with('\t') && !out.sections.back().lines.empty()) {
      out.sections.back().lines.back().text += line;  // a continuation line
    } else {
      out.sections.back().lines.push_back({keyOf(line, empties), std::string(line)});
    }
  }
  return out;
}

std::string writeDesignText(const DesignText& text) {
  std::string out = text.prefix;
  for (const DesignSection& section : text.sections) {
    out += section.head + section.end;
    for (const DesignLine& line : section.lines) out += line.text;
  }
  return out + text.suffix;
}

std::set<DesignKey> changedKeys(const DesignText& before, const DesignText& after) {
  std::set<DesignKey> changed;
  const auto old = byHead(before), now = byHead(after);
  auto compare = [&changed](const DesignSection& from, const DesignSection* to) {
    for (const DesignLine& line : from.lines) {
      const DesignLine* other = to != nullptr ? findLine(*to, line.key) : nullptr;
      if (other == nullptr || other->text != line.text) changed.insert({from.id, line.key});
    }
  };
  for (const auto& [head, section] : old) {
    auto found = now.find(head);
    compare(*section, found != now.end() ? found->second : nullptr);
  }
  for (const auto& [head, section] : now) {
    auto found = old.find(head);
    compare(*section, found != old.end() ? found->second : nullptr);
  }
  return changed;
}

std::string mergeDesign(const DesignText& designed, const DesignText& now,
                        const std::set<DesignKey>& edited) {
  const auto design = byHead(designed);
  DesignText out;
  out.prefix = now.prefix;
  out.suffix = now.suffix;
  // The user edited a key of the section, or the group's line that names it as a son.
  auto userEditedAny = [&edited](const DesignSection& section) {
    const std::string son = "[]\t" + section.head.substr(section.head.starts_with("%\t") ? 2 : 0);
    return std::any_of(section.lines.begin(), section.lines.end(),
                       [&](const DesignLine& line) {
                         return edited.count({section.id, line.key}) != 0;
                       }) ||
           std::any_of(edited.begin(), edited.end(),
                       [&son](const DesignKey& key) { return key.second == son; });
  };
  const auto shown = byHead(now);
  // A designed section the page no longer shows, and the user did not remove (a brick the
  // page's script deleted), goes back where the design had it: after the designed section
  // before it that is written.
  auto restoreBefore = [&](const std::string& id) {
    for (const DesignSection& was : designed.sections) {
      if (was.id == id) break;
      if (shown.count(was.id) == 0 && !userEditedAny(was)) {
        bool written = false;
        for (const DesignSection& placed : out.sections) written = written || placed.id == was.id;
        if (!written) out.sections.push_back(was);
      }
    }
  };
  for (const DesignSection& section : now.sections) {
    auto found = design.find(section.id);
    if (found == design.end()) {
      // A section the design lacks is a brick the user made; one no input of the user's made
      // is the page's script's.
      if (userEditedAny(section)) out.sections.push_back(section);
      continue;
    }
    restoreBefore(section.id);
    const DesignSection& was = *found->second;
    auto userEdited = [&](const std::string& key) {
      return edited.count({section.id, key}) != 0;
    };
    DesignSection merged{section.head, section.id, {}};
    // The lines written now, each as designed unless the user edited it (a line the design
    // has not got is a value a script added: left out).
    for (const DesignLine& line : section.lines) {
      if (userEdited(line.key)) {
        merged.lines.push_back(line);
      } else if (const DesignLine* designedLine = findLine(was, line.key)) {
        merged.lines.push_back(*designedLine);
      }
    }
    // Designed lines that are no longer written (and that the user did not remove) go back
    // in their place: after the line that came before them in the design.
    for (std::size_t i = 0; i < was.lines.size(); ++i) {
      const DesignLine& line = was.lines[i];
      if (userEdited(line.key) || findLine(merged, line.key) != nullptr) continue;
      std::size_t place = 0;
      for (std::size_t j = i; j-- > 0;) {
        bool placed = false;
        for (std::size_t k = 0; k < merged.lines.size(); ++k)
          if (merged.lines[k].key == was.lines[j].key) {
            place = k + 1;
            placed = true;
            break;
          }
        if (placed) break;
      }
      merged.lines.insert(merged.lines.begin() + static_cast<std::ptrdiff_t>(place), line);
    }
    out.sections.push_back(std::move(merged));
  }
  restoreBefore(std::string());
  return writeDesignText(out);
}

void takeKeys(DesignText& target, const DesignText& from, const std::set<DesignKey>& keys) {
  const auto source = byHead(from);
  for (DesignSection& section : target.sections) {
    auto found = source.find(section.id);
    for (const auto& [id, key] : keys) {
      if (id != section.id) continue;
      const DesignLine* line = found != source.end() ? findLine(*found->second, key) : nullptr;
      auto at = std::find_if(section.lines.begin(), section.lines.end(),
                             [&key](const DesignLine& l) { return l.key == key; });
      if (line == nullptr) {
        if (at != section.lines.end()) section.lines.erase(at);
      } else if (at != section.lines.end()) {
        at->text = line->text;
      } else {
        section.lines.push_back(*line);
      }
    }
  }
}

std::set<std::string> sectionsOnlyIn(const DesignText& a, const DesignText& b) {
  const auto inB = byHead(b);
  std::set<std::string> out;
  for (const DesignSection& section : a.sections)
    if (inB.count(section.id) == 0) out.insert(section.id);
  return out;
}

DesignText withSections(const DesignText& base, const DesignText& from,
                        const std::set<std::string>& ids) {
  DesignText out = base;
  if (ids.empty()) return out;
  const auto source = byHead(from);
  for (DesignSection& section : out.sections) {
    auto found = source.find(section.id);
    if (found == source.end()) continue;
    const std::vector<DesignLine>& lines = found->second->lines;
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (namesSectionOf(lines[i], ids) && findLine(section, lines[i].key) == nullptr)
        insertAfterPredecessor(section, lines, i);
  }
  for (std::size_t i = 0; i < from.sections.size(); ++i) {
    if (ids.count(from.sections[i].id) == 0) continue;
    std::size_t place = 0;
    for (std::size_t j = i; j-- > 0;) {
      auto at = std::find_if(out.sections.begin(), out.sections.end(),
                             [&](const DesignSection& s) { return s.id == from.sections[j].id; });
      if (at != out.sections.end()) {
        place = static_cast<std::size_t>(at - out.sections.begin()) + 1;
        break;
      }
    }
    out.sections.insert(out.sections.begin() + static_cast<std::ptrdiff_t>(place), from.sections[i]);
  }
  return out;
}

DesignText withoutSections(const DesignText& text, const std::set<std::string>& ids) {
  DesignText out = text;
  std::erase_if(out.sections, [&](const DesignSection& s) { return ids.count(s.id) != 0; });
  for (DesignSection& section : out.sections)
    std::erase_if(section.lines, [&](const DesignLine& l) { return namesSectionOf(l, ids); });
  return out;
}

std::string describeKeys(const std::set<DesignKey>& keys, std::size_t limit) {
  std::string out;
  std::string last;
  std::size_t shown = 0;
  for (const auto& [head, key] : keys) {
    if (shown == limit) {
      out += ", ...";
      break;
    }
    std::string name = head.substr(head.starts_with("%\t") ? 2 : 0);
    // (空行): an empty line
    std::string shownKey = key.starts_with('\n') ? std::string("(\xbf\xd5\xd0\xd0)") : key;
    if (name != last) {
      if (!out.empty()) out += "; ";
      out += name + ": " + shownKey;
      last = name;
    } else {
      out += ", " + shownKey;
    }
    ++shown;
  }
  return out;
}

}  // namespace pageeditor
