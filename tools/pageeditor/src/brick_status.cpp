// Normalising the brick status text.
#include "pageeditor/brick_status.h"

#include <charconv>
#include <cstdint>

namespace pageeditor {
namespace {

// Reads the number after `key` at or after `from`; npos when the text has none there.
std::size_t numberAfter(const std::string& text, const char* key, std::size_t from,
                        int64_t& value, std::size_t& end) {
  const std::size_t at = text.find(key, from);
  if (at == std::string::npos) return at;
  const char* first = text.data() + at + std::char_traits<char>::length(key);
  auto [ptr, error] = std::from_chars(first, text.data() + text.size(), value);
  // A key not followed at once by digits (from_chars skips no space; a leading minus is read)
  // counts as absent, so the caller returns the text unchanged.
  if (error != std::errc() || ptr == first) return std::string::npos;
  end = static_cast<std::size_t>(ptr - text.data());
  return at;
}

}  // namespace

std::string normaliseBrickStatus(const std::string& text) {
  const char* const keys[6] = {"{ x:", ", y:", ", width:", ", height:", ",  right:", ", bottom:"};
  int64_t values[6] = {};
  std::size_t starts[6] = {}, ends[6] = {};
  std::size_t from = 0;
  for (int i = 0; i < 6; ++i) {
    starts[i] = numberAfter(text, keys[i], from, values[i], ends[i]);
    if (starts[i] == std::string::npos) return text;
    from = ends[i];
  }
  // Only a text ending right after the bottom value with " }" is rewritten.
  if (text.compare(from, std::string::npos, " }") != 0) return text;
  int64_t& x = values[0];
  int64_t& y = values[1];
  int64_t& width = values[2];
  int64_t& height = values[3];
  // A box with non-negative sizes comes back byte for byte, its right and bottom as written.
  if (width >= 0 && height >= 0) return text;
  // A negative size moves the origin: x 10, width -4 gives x 6, width 4, right 10.
  if (width < 0) {
    x += width;
    width = -width;
  }
  if (height < 0) {
    y += height;
    height = -height;
  }
  values[4] = x + width;
  values[5] = y + height;
  // Whatever precedes the first key, such as the brick's name, is kept.
  std::string out = text.substr(0, starts[0]);
  for (int i = 0; i < 6; ++i) out += keys[i] + std::to_string(values[i]);
  return out + " }";
}

}  // namespace pageeditor
