// The Windows C runtime's command-line rules (the ones every program built with it applies
// to its own command line).
#include "platform/command_line.h"
#include "platform/gbk.h"

namespace sys {

std::vector<std::string> splitWindowsCommandLine(std::string_view line) {
  std::vector<std::string> args;
  std::size_t p = 0;
  const std::size_t n = line.size();
  auto blank = [](char c) { return c == ' ' || c == '\t'; };

  while (p < n && blank(line[p])) ++p;
  // A blank or empty line gives no program token and no arguments.
  if (p >= n) return args;

  // The program token: quotes group, nothing escapes.
  std::string program;
  bool quoted = false;
  // An unclosed quote lets the program token run to the end of the line.
  while (p < n && (quoted || !blank(line[p]))) {
    if (line[p] == '"') quoted = !quoted;
    else program += line[p];
    ++p;
  }
  args.push_back(std::move(program));

  for (;;) {
    while (p < n && blank(line[p])) ++p;
    if (p >= n) break;
    std::string arg;
    quoted = false;
    for (;;) {
      // Backslashes are counted before anything is decided; when no quote follows, they are all
      // kept.
      std::size_t slashes = 0;
      while (p < n && line[p] == '\\') {
        ++p;
        ++slashes;
      }
      bool copyChar = true;
      if (p < n && line[p] == '"') {
        // An even count makes the quote a delimiter, or inside quotes a doubled "" becomes one
        // literal quote. An odd count means the last backslash escapes the quote, which is copied.
        // In both cases half the backslashes survive.
        if (slashes % 2 == 0) {
          if (quoted && p + 1 < n && line[p + 1] == '"') {
            ++p;  // "" inside quotes: one literal quote, still quoted
          } else {
            copyChar = false;
            quoted = !quoted;
          }
        }
        slashes /= 2;
      }
      arg.append(slashes, '\\');
      // The argument is pushed even when empty, so a quoted "" still yields one empty argument.
      if (p >= n || (!quoted && blank(line[p]))) break;
      if (copyChar) arg += line[p];
      ++p;
    }
    args.push_back(std::move(arg));
  }
  return args;
}

namespace {

// Empty text is quoted too, or it would vanish when split.
bool needsQuotes(std::string_view text) {
  return text.empty() || text.find_first_of(" \t\"") != std::string_view::npos;
}

}  // namespace

std::string quoteCommandArgument(std::string_view text, bool gbk) {
  if (!needsQuotes(text)) return std::string(text);
  std::string out = "\"";
  std::size_t slashes = 0;  // the backslashes just copied, escaped only before a quote
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // A lead byte and its successor are copied as a pair, so a second byte equal to a backslash or
    // quote is not escaped.
    if (gbk && platform::gbk::isLeadByte(c) && i + 1 < text.size()) {
      out += text.substr(i, 2);
      ++i;
      slashes = 0;
    } else if (c == '\\') {
      out += '\\';
      ++slashes;
    } else if (c == '"') {
      // Pending backslashes are doubled and one more escapes the quote: x\"y becomes "x\\\"y".
      out.append(slashes + 1, '\\');
      out += '"';
      slashes = 0;
    } else {
      out += char(c);
      slashes = 0;
    }
  }
  out.append(slashes, '\\');
  return out + '"';
}

// The program token has no escapes when split, so only blanks call for quotes.
std::string quoteCommandProgram(std::string_view path) {
  if (path.find_first_of(" \t") == std::string_view::npos) return std::string(path);
  return "\"" + std::string(path) + "\"";
}

// After withSlashes, a leading drive letter and colon are dropped and a '/' is ensured in front:
// C:foo gives /foo.
std::string programPathOf(std::string_view token) {
  std::string path = platform::gbk::withSlashes(token);
  const bool drive = path.size() >= 2 && path[1] == ':' &&
                     ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  if (drive) {
    path.erase(0, 2);
    if (path.empty() || path[0] != '/') path.insert(path.begin(), '/');
  }
  return path;
}

bool endsWithExe(std::string_view name) {
  // At most four characters never matches, so ".exe" alone is false.
  if (name.size() <= 4) return false;
  std::string_view tail = name.substr(name.size() - 4);
  // OR with 0x20 folds ASCII capitals, so .EXE and .Exe match.
  return tail[0] == '.' && (tail[1] | 0x20) == 'e' && (tail[2] | 0x20) == 'x' &&
         (tail[3] | 0x20) == 'e';
}

// Only bare names without '/' are matched, case-insensitively and without .exe; an unknown name
// gives an empty list.
std::vector<std::string> programStandIns(std::string_view name) {
  if (name.find('/') != std::string_view::npos) return {};
  if (endsWithExe(name)) name.remove_suffix(4);
  std::string lower(name);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (lower == "iexplore") return {"xdg-open"};
  if (lower == "chrome") return {"google-chrome", "chromium"};
  if (lower == "firefox") return {"firefox", "firefox-esr"};
  return {};
}

}  // namespace sys
