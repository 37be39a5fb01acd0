// Splicing a page's design section into the file's bytes.
#include "pageeditor/section_splice.h"

namespace pageeditor {

Splice spliceDesignSection(PageFile file, std::string_view text, std::string_view code) {
  if (file == PageFile::unreadable) return {SpliceFault::unreadable, {}};
  if (code.empty()) return {SpliceFault::noDesignCode, {}};
  if (file == PageFile::missing) return {SpliceFault::none, std::string(code)};

  const std::size_t begin = text.find(kBeginMarker);
  const std::size_t end = text.find(kEndMarker);
  if (begin == std::string_view::npos) {
    if (end != std::string_view::npos) return {SpliceFault::badMarkers, {}};
    std::string out(text);
    if (!out.empty() && !out.ends_with("\r\n")) out += "\r\n";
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
