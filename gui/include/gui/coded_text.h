// A text given to an edit as a code page's bytes (GBK, the system's own, or UTF-8) and
// converted part by part as a feed asks for it (text_feed.h): a file of tens of megabytes
// shows its first screen before the rest of it is converted, and is never held twice whole
// (the bytes already given out are let go once they are most of what is held). Every line
// end (CR LF, LF or a lone CR) becomes the edit's; what the conversion finds (bytes that are
// no text, codes that would not read back, characters the edit would break a line at, the
// line ends seen) is known for the text given out so far, for all of it once it is at its
// end, so that its owner can tell whether the edit's text would be written back as it was.
// Plain logic but for the paragraph formats it names. GUI thread only, as its feed.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/export.h"
#include "gui/text_feed.h"
#include "platform/codec.h"

namespace gui {

// Where a part of a text's bytes that starts at `from` (a character's start) and should hold
// about `count` bytes ends: after the first line end from `from + count - 1` on when one
// comes within another `count` bytes; otherwise at the start of a character (of UTF-8 or
// of GBK, as `utf8` says) at `from + count` or just before it (just after it when the part's
// first character reaches past it), so never between the CR and LF of a line end; the
// text's end when it is nearer. A part is never empty.
GUI_API std::size_t partEnd(std::string_view bytes, std::size_t from, std::size_t count, bool utf8);

class GUI_API CodedText final : public FeedSource {
public:
  // A line's end (0 stands for none).
  enum class End : uint8_t { Lf = 1, CrLf = 2, Cr = 3 };

  // The text of `bytes` from byte `from` on (after a byte-order mark, say), in `coding`
  // (GBK or UTF-8).
  CodedText(std::string bytes, platform::CodePage coding, std::size_t from = 0);

  // Each line that ends otherwise than `common` gets `property` set to its end (as an int)
  // in the format of its last paragraph: its owner writes it back with its own end.
  void markLineEnds(End common, int property);

  void next(std::size_t bytes, FeedPart& part) override;
  bool atEnd() const override { return at_ >= bytes_.size(); }
  int percent() const override;

  // Bytes that are no text in the code page (shown as U+FFFD), or GBK codes that read back as
  // other bytes (a few share their character with another code): the edit's text would not
  // be written back as the bytes were.
  bool lossy() const { return lossy_; }
  // Characters the edit would break a line at (U+2029, U+FDD0, U+FDD1): neither would it.
  bool breaksLines() const { return breaksLines_; }
  // The line ends of each kind seen.
  std::size_t ends(End end) const { return ends_[static_cast<std::size_t>(end) - 1]; }

private:
  std::string bytes_;        // the bytes not yet let go
  platform::CodePage coding_;
  std::size_t at_;           // the next byte to give out, in bytes_
  std::size_t from_;         // where the text starts in the first bytes
  std::size_t dropped_ = 0;  // bytes given out and let go from bytes_'s front
  std::size_t total_;        // every byte of the text (with those before `from`)
  bool markEnds_ = false;
  End common_ = End::Lf;
  int property_ = 0;
  bool lossy_ = false;
  bool breaksLines_ = false;
  std::array<std::size_t, 3> ends_{};
};

}  // namespace gui
