// A code page's text converted part by part for a feed.
#include "gui/coded_text.h"

#include <QTextBlockFormat>
#include <algorithm>

namespace gui {
namespace {

// The bytes given out that are let go at once from the front of those held.
constexpr std::size_t kDropBytes = 1024 * 1024;

}  // namespace

std::size_t partEnd(std::string_view bytes, std::size_t from, std::size_t count, bool utf8) {
  count = count == 0 ? 1 : count;
  if (from >= bytes.size() || bytes.size() - from <= count) return bytes.size();
  std::size_t end = from + count;
  // 0x0A is no byte of a longer character in UTF-8 or GBK.
  const std::size_t reach = std::min(count + 1, bytes.size() - (end - 1));
  if (const std::size_t lf = bytes.substr(end - 1, reach).find('\n'); lf != std::string_view::npos)
    return end + lf;
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  if (utf8) {
    auto inside = [&](std::size_t k) { return k < bytes.size() && (byte(k) & 0xC0) == 0x80; };
    std::size_t back = end;
    while (back > from && inside(back)) --back;
    if (back > from) end = back;
    else while (inside(end)) ++end;
  } else {
    // GBK pairs are found from the part's start: a lead byte takes the next one with it.
    std::size_t at = from;
    while (at < end) at += byte(at) >= 0x81 && byte(at) <= 0xFE && at + 1 < bytes.size() ? 2 : 1;
    end = at;
  }
  // (A CR LF at the cut was found as a line end above: the cut never falls inside one.)
  return end;
}

CodedText::CodedText(std::string bytes, platform::CodePage coding, std::size_t from)
    : bytes_(std::move(bytes)), coding_(coding), at_(std::min(from, bytes_.size())), from_(at_),
      total_(bytes_.size()) {}

void CodedText::markLineEnds(End common, int property) {
  markEnds_ = true;
  common_ = common;
  property_ = property;
}

int CodedText::percent() const {
  const std::size_t all = total_ - from_;
  const std::size_t done = dropped_ + at_ - from_;
  return all == 0 ? 100 : static_cast<int>(done * 100 / all);
}

void CodedText::next(std::size_t count, FeedPart& part) {
  if (atEnd()) return;
  const std::size_t end = partEnd(bytes_, at_, count, coding_ == platform::CodePage::Utf8);
  const std::string_view bytes(bytes_.data() + at_, end - at_);
  std::u16string& text = part.text;
  const std::size_t start = text.size();
  std::u16string converted;
  if (!platform::toUtf16(bytes, coding_, converted)) {
    converted = platform::toUtf16Lossy(bytes, coding_);
    lossy_ = true;
  } else if (coding_ != platform::CodePage::Utf8 && !lossy_) {
    std::string back;
    if (!platform::fromUtf16(converted, coding_, back) || back != bytes) lossy_ = true;
  }
  // Each line end becomes the edit's; a line that ends otherwise than the common end gets
  // its format.
  std::size_t line = 0;
  for (const char16_t unit : text.substr(0, start))
    if (unit == u'\n') ++line;
  text.reserve(start + converted.size());
  for (std::size_t i = 0; i < converted.size(); ++i) {
    const char16_t unit = converted[i];
    if (unit == u'\r' || unit == u'\n') {
      End ending = End::Lf;
      if (unit == u'\r') {
        ending = i + 1 < converted.size() && converted[i + 1] == u'\n' ? End::CrLf : End::Cr;
        if (ending == End::CrLf) ++i;
      }
      ++ends_[static_cast<std::size_t>(ending) - 1];
      if (markEnds_ && ending != common_) {
        QTextBlockFormat format;
        format.setProperty(property_, static_cast<int>(ending));
        part.lineFormats.emplace_back(line, format);
      }
      ++line;
      text += u'\n';
      continue;
    }
    if (unit == 0x2029 || unit == 0xFDD0 || unit == 0xFDD1) breaksLines_ = true;
    text += unit;
  }
  at_ = end;
  // What was given out is let go once it is most of what is held: a file is not held twice,
  // as bytes and as the edit's text.
  if (at_ >= kDropBytes && at_ > bytes_.size() / 2) {
    dropped_ += at_;
    bytes_.erase(0, at_);
    bytes_.shrink_to_fit();
    at_ = 0;
  }
}

}  // namespace gui
