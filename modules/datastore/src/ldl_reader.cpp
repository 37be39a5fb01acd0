// LDL text to statements.
#include "ldl_reader.h"

#include "gbk_text.h"
#include "text_lines.h"

namespace datastore {
namespace {

// "name[digits]" split into name and index; false when the step has no such ending.
bool readIndexedStep(std::string_view step, PathStep& out, bool& valid) {
  valid = true;
  if (step.empty() || step.back() != ']') return false;
  std::size_t open = findLastAsciiChar(step, '[');
  if (open == std::string_view::npos) return false;
  std::string_view digits = step.substr(open + 1, step.size() - open - 2);
  if (digits.empty()) return false;
  int64_t index = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    index = index * 10 + (c - '0');
    if (index > kMaxElementIndex) {
      valid = false;
      return true;
    }
  }
  out.name = std::string(step.substr(0, open));
  out.index = static_cast<int32_t>(index);
  valid = !out.name.empty();
  return true;
}

// A member or element line ("[key]\tv", "(key)\tv", "[]\tv") into out; false for any other.
bool readValueLine(std::string_view line, LdlStatement& out) {
  if (line.starts_with("[]\t")) {
    out.kind = LdlStatement::Kind::Element;
    out.value = std::string(line.substr(3));
    return true;
  }
  if (line.empty() || (line[0] != '[' && line[0] != '(')) return false;
  char close = line[0] == '[' ? ']' : ')';
  std::size_t end = findAsciiChar(line, close, 1, '\t');
  if (end == std::string_view::npos || !parseMemberPath(line.substr(1, end - 1), out.path))
    return false;
  out.kind = close == ']' ? LdlStatement::Kind::Text : LdlStatement::Kind::Value;
  out.value = std::string(line.substr(end + 2));
  return true;
}

}  // namespace

bool parseMemberPath(std::string_view text, MemberPath& out) {
  out.clear();
  std::size_t start = 0;
  while (true) {
    std::size_t dot = text.find('.', start);  // "." is never the second byte of a character
    std::string_view step = text.substr(start, dot == std::string_view::npos ? dot : dot - start);
    if (step.empty()) return false;
    PathStep read;
    bool valid = true;
    if (!readIndexedStep(step, read, valid)) read = PathStep{std::string(step), -1};
    if (!valid) return false;
    out.push_back(std::move(read));
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

std::vector<LdlStatement> parseLdl(std::string_view text) {
  std::vector<LdlStatement> statements;
  // The statement that continuation lines extend; none right after a section line.
  std::size_t open = SIZE_MAX;
  forEachLine(text, [&](std::string_view line) {
    if (line.empty() || line == "<LDL>" || line == "</LDL>") return;
    if (line.starts_with("%\t")) {
      LdlStatement section{LdlStatement::Kind::Section, {}, {}};
      if (!parseMemberPath(line.substr(2), section.path)) section.path.clear();
      statements.push_back(std::move(section));
      open = SIZE_MAX;
      return;
    }
    LdlStatement member{};
    if (readValueLine(line, member)) {
      statements.push_back(std::move(member));
      open = statements.size() - 1;
    } else if (open != SIZE_MAX) {
      // Writers start every continuation line with a TAB, so that no line of a text can
      // read as a section, member or marker line; the TAB is not part of the text.
      if (line.starts_with('\t')) line.remove_prefix(1);
      statements[open].value.append("\r\n").append(line);
    }
  });
  return statements;
}

}  // namespace datastore
