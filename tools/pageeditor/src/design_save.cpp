// The design-save rule: the design-mode state of a view and the section a save writes.
#include "pageeditor/design_save.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>


namespace pageeditor {
namespace {

bool isEmptyLineKey(const std::string& key) { return key.starts_with('\n'); }

// The member a line sets, whatever form it is written in: "(x)" and "[x]" both set "x"; a
// son line keeps its name ("[]\t$b"); empty for an empty line.
std::string memberOf(const std::string& key) {
  if (isEmptyLineKey(key) || key.starts_with("[]\t")) return isEmptyLineKey(key) ? "" : key;
  if (key.size() >= 2 && ((key.front() == '(' && key.back() == ')') ||
                          (key.front() == '[' && key.back() == ']')))
    return key.substr(1, key.size() - 2);
  return key;
}

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The value of a line: after its first tab, without the line end.
std::string valueOf(const DesignLine& line) {
  const std::size_t tab = line.text.find('\t');
  std::string value = tab == std::string::npos ? std::string() : line.text.substr(tab + 1);
  while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
  return value;
}

std::string withoutLineEnd(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

const DesignSection* sectionById(const DesignText& text, const std::string& id) {
  for (const DesignSection& section : text.sections)
    if (section.id == id) return &section;
  return nullptr;
}

const DesignLine* lineByKey(const DesignSection* section, const std::string& key) {
  if (section == nullptr) return nullptr;
  for (const DesignLine& line : section->lines)
    if (line.key == key) return &line;
  return nullptr;
}

// The type a brick's sections give it: the value of its first type line; none without one.
std::optional<std::string> typeOf(const DesignText& text, const std::string& head) {
  for (const DesignSection& section : text.sections) {
    if (section.head != head) continue;
    for (const DesignLine& line : section.lines)
      if (memberOf(line.key) == "type") return valueOf(line);
  }
  return std::nullopt;
}

bool hasHead(const DesignText& text, const std::string& head) {
  return std::any_of(text.sections.begin(), text.sections.end(),
                     [&](const DesignSection& s) { return s.head == head; });
}

// The lines of a section with the changes of `changed` made, or false when a change has no
// single place. Works on `out`, the author's text being patched.
class Patch {
public:
  // Lines and sections it puts in end with `lineEnd`, the author's own.
  Patch(DesignText authored, const DesignText& written, std::string_view lineEnd)
      : out_(std::move(authored)), written_(written), lineEnd_(lineEnd) {}

  // A line of section `id` (as `written` numbers its openings) set to `line`, or taken out
  // when `line` is null.
  bool setLine(const DesignSection& writtenSection, const std::string& key, const DesignLine* line) {
    const std::string member = memberOf(key);
    std::vector<std::pair<std::size_t, std::size_t>> places;
    for (std::size_t s = 0; s < out_.sections.size(); ++s) {
      if (out_.sections[s].head != writtenSection.head) continue;
      for (std::size_t l = 0; l < out_.sections[s].lines.size(); ++l)
        if (memberOf(out_.sections[s].lines[l].key) == member) places.push_back({s, l});
    }
    if (places.size() > 1) return false;
    if (places.size() == 1) {
      std::vector<DesignLine>& lines = out_.sections[places[0].first].lines;
      if (line == nullptr)
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(places[0].second));
      else
        lines[places[0].second].text = withLineEnds(line->text, lineEnd_);
      return true;
    }
    if (line == nullptr) return true;
    DesignSection* into = sectionFor(writtenSection);
    if (into == nullptr) return false;
    // At the section's end, before its empty lines.
    std::size_t at = into->lines.size();
    while (at > 0 && isEmptyLineKey(into->lines[at - 1].key)) --at;
    DesignLine added{line->key, withLineEnds(line->text, lineEnd_)};
    into->lines.insert(into->lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(added));
    return true;
  }

  // A section `written` holds and the author's text has no section of its path for: the
  // whole section, after the section before it.
  bool addSection(const DesignSection& section) {
    const std::optional<std::size_t> at = placeAfterPredecessor(section);
    if (!at) return false;
    DesignSection copy = section;
    copy.end = lineEnd_;
    for (DesignLine& line : copy.lines) line.text = withLineEnds(line.text, lineEnd_);
    out_.sections.insert(out_.sections.begin() + static_cast<std::ptrdiff_t>(*at), std::move(copy));
    return true;
  }

  // A brick `written` no longer holds: its sections and those of its members' paths.
  void removeBrick(const std::string& head) {
    std::erase_if(out_.sections, [&](const DesignSection& s) {
      return s.head == head || (s.head.starts_with(head + ".") && !hasHead(written_, s.head));
    });
  }

  const DesignText& text() const { return out_; }

private:
  // The author's section of that opening, else the last one of that path, else a new empty
  // one placed after the section before it.
  DesignSection* sectionFor(const DesignSection& writtenSection) {
    DesignSection* last = nullptr;
    for (DesignSection& s : out_.sections) {
      if (s.id == writtenSection.id && s.head == writtenSection.head) return &s;
      if (s.head == writtenSection.head) last = &s;
    }
    if (last != nullptr) return last;
    const std::optional<std::size_t> at = placeAfterPredecessor(writtenSection);
    if (!at) return nullptr;
    DesignSection made{writtenSection.head, writtenSection.id, {}, lineEnd_};
    out_.sections.insert(out_.sections.begin() + static_cast<std::ptrdiff_t>(*at), std::move(made));
    return &out_.sections[*at];
  }

  // Where a section goes: after the author's section of the nearest section before it in
  // `written` (by opening, else by path); first when it is the first; none when no section
  // before it is in the author's text.
  std::optional<std::size_t> placeAfterPredecessor(const DesignSection& section) {
    std::size_t index = 0;
    while (index < written_.sections.size() && written_.sections[index].id != section.id) ++index;
    if (index == written_.sections.size()) return std::nullopt;
    if (index == 0) return 0;
    for (std::size_t j = index; j-- > 0;) {
      const DesignSection& before = written_.sections[j];
      std::optional<std::size_t> byPath;
      for (std::size_t s = 0; s < out_.sections.size(); ++s) {
        if (out_.sections[s].id == before.id && out_.sections[s].head == before.head) return s + 1;
        if (out_.sections[s].head == before.head) byPath = s + 1;
      }
      if (byPath) return byPath;
    }
    return std::nullopt;
  }

  DesignText out_;
  const DesignText& written_;
  std::string lineEnd_;
};

}  // namespace

// ---- the view's design state ---------------------------------------------------------------

void DesignSave::loaded(const std::string& code) {
  inputPending_ = false;
  codeBeforeInput_.clear();
  edited_.clear();
  live_.clear();
  loadDeleted_.clear();
  designed_ = parseDesignText(code);
  designedCode_ = code;
  codeAfterInput_ = code;
}

void DesignSave::keepLoadDeleted(const std::string& alone) {
  if (alone.empty()) return;
  const DesignText made = parseDesignText(alone);
  loadDeleted_ = sectionsOnlyIn(made, designed_);
  designed_ = withSections(designed_, made, loadDeleted_);
  designedCode_ = writeDesignText(designed_);
}

void DesignSave::beforeInput(const std::string& now) {
  codeBeforeInput_ = now;
  // What changed since the last input was handled, no input of the user's changed.
  if (codeBeforeInput_ != codeAfterInput_) {
    const std::set<DesignKey> changed =
        changedKeys(parseDesignText(codeAfterInput_), parseDesignText(codeBeforeInput_));
    live_.insert(changed.begin(), changed.end());
  }
  inputPending_ = true;
}

bool DesignSave::afterInput(const std::string& now) {
  if (!inputPending_) return false;
  codeAfterInput_ = now;
  if (now == codeBeforeInput_) return false;
  bool userEdit = false;
  for (const DesignKey& key : changedKeys(parseDesignText(codeBeforeInput_), parseDesignText(now))) {
    edited_.insert(key);
    userEdit = userEdit || live_.count(key) == 0;
  }
  codeBeforeInput_ = now;
  return userEdit;
}

void DesignSave::afterLayout(const std::string& now) {
  if (now == codeBeforeLayout_ || designed_.sections.empty()) return;
  const DesignText laid = parseDesignText(now);
  std::set<DesignKey> changed = changedKeys(parseDesignText(codeBeforeLayout_), laid);
  DesignText after = parseDesignText(codeAfterInput_);
  takeKeys(after, laid, changed);
  codeAfterInput_ = writeDesignText(after);
  std::erase_if(changed, [this](const DesignKey& key) { return edited_.count(key) != 0; });
  takeKeys(designed_, laid, changed);
  designedCode_ = writeDesignText(designed_);
}

std::string DesignSave::writtenCode(const std::string& now) const {
  if (designed_.sections.empty() || now.empty()) return now;
  const DesignText shown = parseDesignText(now);
  // What changed since the user's last input changed without one, too.
  std::set<DesignKey> live = live_;
  if (now != codeAfterInput_) {
    const std::set<DesignKey> since = changedKeys(parseDesignText(codeAfterInput_), shown);
    live.insert(since.begin(), since.end());
  }
  std::set<DesignKey> edited;
  for (const DesignKey& key : edited_)
    if (live.count(key) == 0) edited.insert(key);
  return mergeDesign(designed_, shown, edited);
}

std::string DesignSave::checkedCode(const std::string& written) const {
  if (loadDeleted_.empty()) return written;
  return writeDesignText(withoutSections(parseDesignText(written), loadDeleted_));
}

bool DesignSave::changes(const std::string& written) const {
  if (written == designedCode_) return false;
  for (const DesignKey& key : changedKeys(designed_, parseDesignText(written)))
    if (!isEmptyLineKey(key.second)) return true;
  return false;
}

void DesignSave::saved(const std::string& written, const std::string& shown) {
  inputPending_ = false;
  codeBeforeInput_.clear();
  edited_.clear();
  live_.clear();
  designed_ = parseDesignText(written);
  designedCode_ = written;
  codeAfterInput_ = shown;
}

std::optional<std::string> DesignSave::pageText(const Request& request, const Seams& seams) const {
  // The page form keeps the author's values where the page's scripts changed them while it
  // ran here; a template's form is written as it shows.
  const std::string pageCode = writtenCode(request.shown);
  const std::string authored = request.file == PageFile::read
                                   ? std::string(designSectionOf(request.text))
                                   : std::string();
  // No change to the design: the author's section stays byte for byte.
  if (!authored.empty() && hasDesign() && !changes(pageCode)) return request.text;
  const std::string& code = request.templateForm ? request.templateCode : pageCode;
  const Splice splice = spliceDesignSection(request.file, request.text, code);
  if (splice.fault != SpliceFault::none) {
    seams.refuse(splice.fault);
    return std::nullopt;
  }
  // The bricks of the design written, not of the page as its scripts left it running (a
  // brick its timer deleted is still the author's); those the page's script deletes as it
  // loads are deleted again there.
  const std::string checked = checkedCode(pageCode);
  // Only what the user changed, in the author's own lines, when that loads back as shown.
  if (!request.templateForm && !request.templateFile && !authored.empty() && hasDesign()) {
    const std::string patched = patchedSection(authored, designedCode_, pageCode);
    if (!patched.empty()) {
      std::string patchedText = withSection(request.text, patched);
      if (seams.loadsBack(patchedText, checked, false, false)) return patchedText;
    }
  }
  if (!seams.loadsBack(splice.text, request.templateForm ? code : checked, request.templateForm,
                       true))
    return std::nullopt;
  // The whole section as the design window writes it: the author's lines it drops, or whose
  // type it changes, go only when the user says so.
  const std::set<DesignKey> lost = authoredLinesLost(authored, designedCode_, code);
  if (!lost.empty() && !seams.agreeToLose(lost)) return std::nullopt;
  return splice.text;
}

// ---- the section a save writes -------------------------------------------------------------

std::string patchedSection(std::string_view authored, const std::string& loaded,
                           const std::string& written) {
  if (authored.empty()) return {};
  const DesignText before = parseDesignText(loaded), after = parseDesignText(written);
  std::set<DesignKey> changed = changedKeys(before, after);
  std::erase_if(changed, [](const DesignKey& key) { return isEmptyLineKey(key.second); });
  if (changed.empty()) return std::string(authored);
  const DesignText author = parseDesignText(authored);
  // The design window writes CR LF; what the patch puts in ends as the author's lines do.
  Patch patch(author, after, lineEndOf(authored));
  // Bricks taken out: every section of theirs.
  for (const DesignSection& was : before.sections)
    if (!hasHead(after, was.head)) patch.removeBrick(was.head);
  for (const DesignSection& section : after.sections) {
    // A brick made: its sections whole, where the design writer puts them.
    if (!hasHead(before, section.head) && !hasHead(patch.text(), section.head)) {
      if (!patch.addSection(section)) return {};
      continue;
    }
    for (const DesignLine& line : section.lines)
      if (changed.count({section.id, line.key}) != 0 && !patch.setLine(section, line.key, &line))
        return {};
  }
  // Lines the save no longer writes.
  for (const DesignSection& was : before.sections) {
    if (!hasHead(after, was.head)) continue;
    const DesignSection* now = sectionById(after, was.id);
    for (const DesignLine& line : was.lines) {
      if (changed.count({was.id, line.key}) == 0 || lineByKey(now, line.key) != nullptr) continue;
      // Still written in another opening of the same path: set there already.
      bool elsewhere = false;
      for (const DesignSection& s : after.sections)
        elsewhere = elsewhere || (s.head == was.head && lineByKey(&s, line.key) != nullptr);
      if (!elsewhere && !patch.setLine(was, line.key, nullptr)) return {};
    }
  }
  return writeDesignText(patch.text());
}

std::string withSection(std::string_view text, std::string_view section) {
  const std::string_view old = designSectionOf(text);
  if (old.empty()) {
    std::string out(text);
    if (!out.empty() && !out.ends_with('\n')) out += lineEndOf(text);
    return out + std::string(section);
  }
  const std::size_t at = static_cast<std::size_t>(old.data() - text.data());
  return std::string(text.substr(0, at)) + std::string(section) +
         std::string(text.substr(at + old.size()));
}

std::vector<UnknownType> unknownTypes(std::string_view authored, std::string_view loaded) {
  const DesignText author = parseDesignText(authored), shown = parseDesignText(loaded);
  std::vector<UnknownType> out;
  std::set<std::string> seen;
  for (const DesignSection& section : author.sections) {
    if (!seen.insert(section.head).second) continue;
    const std::optional<std::string> wrote = typeOf(author, section.head);
    const std::optional<std::string> made = typeOf(shown, section.head);
    if (!wrote || !made || lower(*made) != "brick" || lower(*wrote) == "brick") continue;
    out.push_back({section.head.substr(section.head.starts_with("%\t") ? 2 : 0), *wrote});
  }
  return out;
}

std::string describeUnknownTypes(const std::vector<UnknownType>& unknown) {
  std::string out;
  for (const UnknownType& brick : unknown) {
    if (!out.empty()) out += ", ";
    out += brick.brick + " (" + brick.type + ")";
  }
  return out;
}

std::set<DesignKey> authoredLinesLost(std::string_view authored, std::string_view loaded,
                                      std::string_view written) {
  const DesignText author = parseDesignText(authored), shown = parseDesignText(loaded),
                   now = parseDesignText(written);
  std::map<std::string, std::set<std::string>> members;  // by path: the members written
  for (const DesignSection& section : now.sections)
    for (const DesignLine& line : section.lines) members[section.head].insert(memberOf(line.key));
  std::set<DesignKey> lost;
  std::map<std::string, int> elements;  // by section id: the element lines so far
  for (const DesignSection& section : author.sections) {
    // The brick whose members the section sets, and the members' prefix under it.
    std::string head = section.head, prefix;
    while (members.count(head) == 0) {
      const std::size_t dot = head.rfind('.');
      if (dot == std::string::npos || dot < 2) break;
      prefix = head.substr(dot + 1) + (prefix.empty() ? "" : "." + prefix);
      head.resize(dot);
    }
    auto found = members.find(head);
    if (found == members.end()) {
      // A brick the save no longer holds: the user deleted it when the page showed it.
      if (hasHead(shown, section.head)) continue;
      for (const DesignLine& line : section.lines)
        if (!memberOf(line.key).empty()) lost.insert({section.id, withoutLineEnd(line.text)});
      continue;
    }
    for (const DesignLine& line : section.lines) {
      std::string member = memberOf(line.key);
      if (member.empty()) continue;
      if (!prefix.empty())
        member = member.starts_with("[]\t")
                     ? prefix + "[" + std::to_string(elements[section.head]++) + "]"
                     : prefix + "." + member;
      const bool dropped = found->second.count(member) == 0;
      bool retyped = false;
      if (member == "type" && prefix.empty()) {
        const std::optional<std::string> made = typeOf(now, section.head);
        retyped = made && lower(*made) != lower(valueOf(line));
      }
      if (dropped || retyped) lost.insert({section.id, withoutLineEnd(line.text)});
    }
  }
  return lost;
}

std::string describeLostLines(const std::set<DesignKey>& lines, std::size_t limit) {
  std::string out, last;
  std::size_t shown = 0;
  for (const auto& [id, line] : lines) {
    if (shown == limit) {
      out += ", ...";
      break;
    }
    std::string name = id.substr(id.starts_with("%\t") ? 2 : 0);
    const std::size_t opening = name.rfind('#');
    if (opening != std::string::npos) name.resize(opening);
    std::string shownLine = line.substr(0, line.find_first_of("\r\n"));
    std::replace(shownLine.begin(), shownLine.end(), '\t', ' ');
    if (name != last) {
      if (!out.empty()) out += "; ";
      out += name + ": " + shownLine;
      last = name;
    } else {
      out += ", " + shownLine;
    }
    ++shown;
  }
  return out;
}

}  // namespace pageeditor
