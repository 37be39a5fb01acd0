// Padding and cutting GBK text to a width in bytes.
#include "util/text/text_layout.h"

#include <algorithm>
#include <new>
#include <vector>

#include "util/text/gbk_text.h"
#include "util/text/text_limits.h"

namespace util::text {
namespace {

// The width of a padded text, refused beyond the limit as a failed allocation.
std::size_t paddedWidth(int32_t width) {
  const auto w = static_cast<std::size_t>(width);
  if (w > kMaxBuiltText) throw std::bad_alloc();
  return w;
}

// Whether a double-byte character starts at pos (pos < text.size()).
bool pairStartsAt(const std::vector<bool>& starts, std::string_view text, std::size_t pos) {
  return starts[pos] && charLengthAt(text, pos) == 2;
}

}  // namespace

std::string fill(std::string_view pad, std::size_t n) {
  if (pad.empty() || n == 0) return {};
  std::string out;
  out.reserve(n);
  while (out.size() + pad.size() <= n) out.append(pad);
  out.append(pad.substr(0, n - out.size()));
  std::size_t last = (n - 1) % pad.size();
  if (pairStartsAt(charStarts(pad), pad, last)) out.back() = ' ';
  return out;
}

std::string alignLeft(std::string_view text, std::string_view pad, int32_t width) {
  if (width <= 0) return {};
  std::size_t w = paddedWidth(width);
  if (text.size() >= w || pad.empty()) return std::string(text);
  return std::string(text) + fill(pad, w - text.size());
}

std::string alignRight(std::string_view text, std::string_view pad, int32_t width) {
  if (width <= 0) return {};
  std::size_t w = paddedWidth(width);
  if (text.size() >= w || pad.empty()) return std::string(text);
  return fill(pad, w - text.size()).append(text);
}

std::string alignCenter(std::string_view text, std::string_view pad, int32_t width) {
  if (width <= 0) return {};
  std::size_t w = paddedWidth(width);
  if (text.size() >= w || pad.empty()) return std::string(text);
  std::size_t before = (w - text.size()) / 2;
  std::size_t after = w - text.size() - before;
  return fill(pad, before).append(text).append(fill(pad, after));
}

std::string cutStart(std::string_view text, int32_t width) {
  if (width <= 0) return {};
  std::size_t w = static_cast<std::size_t>(width);
  if (text.size() <= w) return std::string(text);
  std::size_t from = text.size() - w;
  std::string out(text.substr(from));
  std::size_t dots = std::min<std::size_t>(3, w);
  std::fill_n(out.begin(), dots, '.');
  // A dot on a lead byte takes its trail byte along.
  if (dots < w && pairStartsAt(charStarts(text), text, from + dots - 1)) out[dots] = '.';
  return out;
}

std::string cutEnd(std::string_view text, int32_t width) {
  if (width <= 0) return {};
  std::size_t w = static_cast<std::size_t>(width);
  if (text.size() <= w) return std::string(text);
  std::string out(text.substr(0, w));
  std::size_t dots = std::min<std::size_t>(3, w);
  std::size_t first = w - dots;
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), '.');
  // A lead byte whose trail byte became a dot becomes a dot too.
  if (first > 0 && pairStartsAt(charStarts(text), text, first - 1)) out[first - 1] = '.';
  return out;
}

std::string cutMiddle(std::string_view text, int32_t width) {
  if (width <= 0) return {};
  std::size_t w = static_cast<std::size_t>(width);
  if (text.size() <= w) return std::string(text);
  const std::vector<bool> starts = charStarts(text);
  int32_t leftWanted = width / 2 - 2;
  std::size_t left = leftWanted > 0 ? static_cast<std::size_t>(leftWanted) : 0;
  if (left > 0 && pairStartsAt(starts, text, left - 1)) --left;  // would end on a lead byte
  std::size_t right = w > left + 3 ? w - left - 3 : 0;
  if (right > 0 && !starts[text.size() - right]) --right;  // would begin on a trail byte
  std::string out(text.substr(0, left));
  out.append(w - left - right, '.');
  out.append(text.substr(text.size() - right));
  return out;
}

}  // namespace util::text
