// Splicing a page's design section into the file's bytes.
#include "pageeditor/section_splice.h"

namespace pageeditor {

std::string_view lineEndOf(std::string_view text) {
  const bool lines = text.find('\n') != std::string_view::npos;
  return lines && text.find("\r\n") == std::string_view::npos ? "\n" : "\r\n";
}

std::string withLineEnds(std::string_view text, std::string_view lineEnd) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (text[i] == '\n') out += lineEnd;
    else out += text[i];
  }
  return out;
}

Splice spliceDesignSection(PageFile file, std::string_view text, std::string_view givenCode) {
  if (file == PageFile::unreadable) return {SpliceFault::unreadable, {}};
  if (givenCode.empty()) return {SpliceFault::noDesignCode, {}};
  if (file == PageFile::missing) return {SpliceFault::none, std::string(givenCode)};
  // The design window writes CR LF; the section takes the file's own line ends.
  const std::string_view lineEnd = lineEndOf(text);
  const std::string converted = withLineEnds(givenCode, lineEnd);
  const std::string_view code = converted;

  const std::size_t begin = text.find(kBeginMarker);
  const std::size_t end = text.find(kEndMarker);
  if (begin == std::string_view::npos) {
    if (end != std::string_view::npos) return {SpliceFault::badMarkers, {}};
    std::string out(text);
    if (!out.empty() && !out.ends_with('\n')) out += lineEnd;
    out += code;
    return {SpliceFault::none, std::move(out)};
  }
  if (end == std::string_view::npos || end < begin) return {SpliceFault::badMarkers, {}};

  std::string out(text.substr(0, begin));
  out += code;
  // The code ends with its own end-marker line and that line's end: the old marker's line
  // end goes with the old marker, so that saving a page again leaves its bytes as they were.
  std::string_view tail = text.substr(end + kEndMarker.size());
  if (code.ends_with('\n')) {
    if (tail.starts_with("\r\n"))
      tail.remove_prefix(2);
    else if (tail.starts_with('\n'))
      tail.remove_prefix(1);
  }
  out += tail;
  return {SpliceFault::none, std::move(out)};
}

std::string_view designSectionOf(std::string_view text) {
  const std::size_t begin = text.find(kBeginMarker);
  if (begin == std::string_view::npos) return {};
  const std::size_t end = text.find(kEndMarker, begin);
  if (end == std::string_view::npos) return {};
  const std::size_t lineEnd = text.find('\n', end);
  return text.substr(begin, (lineEnd == std::string_view::npos ? text.size() : lineEnd + 1) - begin);
}

bool sectionListsBricks(std::string_view text) {
  const std::size_t begin = text.find(kBeginMarker);
  if (begin == std::string_view::npos) return false;
  std::size_t end = text.find(kEndMarker, begin);
  if (end == std::string_view::npos) end = text.size();
  const std::string_view section = text.substr(begin, end - begin);
  return section.find("\n[]") != std::string_view::npos;
}

}  // namespace pageeditor
