// Fitting GBK text to a width counted in bytes: padding with a fill text, and cutting with
// dots that never leave half of a double-byte character behind.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace util::text {

// n bytes of pad repeated from its start. When the last byte would be the lead byte of a
// double-byte character of the pad, a blank stands in its place, so the fill keeps its
// width and never ends inside a character. An empty pad gives "".
std::string fill(std::string_view pad, std::size_t n);

// Padding to width bytes: a width of 0 or less gives ""; a text at least width bytes long,
// or an empty pad, is returned unchanged. A width beyond kMaxBuiltText throws
// std::bad_alloc, as a failed allocation of that width would. Left: text then fill; right: fill then text;
// centre: (width - length) / 2 fill bytes (rounded down) before, the rest after.
std::string alignLeft(std::string_view text, std::string_view pad, int32_t width);
std::string alignRight(std::string_view text, std::string_view pad, int32_t width);
std::string alignCenter(std::string_view text, std::string_view pad, int32_t width);

// Cutting to width bytes: a width of 0 or less gives ""; a text not longer than width is
// returned unchanged. The cut side is marked by three dots (fewer when width is below 3),
// or four when a double-byte character would otherwise be split at the dots.
// cutStart keeps the end of the text, cutEnd its start, cutMiddle both ends.
std::string cutStart(std::string_view text, int32_t width);
std::string cutEnd(std::string_view text, int32_t width);
std::string cutMiddle(std::string_view text, int32_t width);

}  // namespace util::text
