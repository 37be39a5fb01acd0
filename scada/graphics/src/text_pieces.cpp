#include "text_pieces.h"

#include <algorithm>
#include <cmath>

#include "platform/gbk.h"

namespace graphics::text {

bool TextPieces::next(Piece& out) noexcept {
  if (done_) return false;
  const std::size_t rest = text_.size() - pos_;
  const std::string_view window = text_.substr(pos_, std::min(rest, kTextPieceBytes));
  out.startsLine = !inLine_;
  // A line end is always a character of its own in GBK (a second byte is 0x40 or above).
  std::size_t end = std::string_view::npos;
  if (inLine_) {
    end = window.find('\n');  // the rest of the line goes on its own
  } else if (rest <= kTextPieceBytes) {
    end = rest;  // the whole rest
  } else {
    end = window.rfind('\n');  // whole lines
  }
  if (end == std::string_view::npos && rest <= kTextPieceBytes) end = rest;
  if (end != std::string_view::npos) {
    out.bytes = window.substr(0, end);
    out.endsLine = true;
    inLine_ = false;
    pos_ += end + 1;  // past the line end
    done_ = pos_ > text_.size();
    return true;
  }
  // A line longer than a piece: cut between two characters, found walking forward from the
  // piece's start (which is a character's start), so each byte is looked at once.
  std::size_t cut = 0;
  for (;;) {
    const std::size_t step = platform::gbk::charLengthAt(text_, pos_ + cut);
    if (cut + step > kTextPieceBytes) break;
    cut += step;
  }
  out.bytes = window.substr(0, cut);
  out.endsLine = false;
  inLine_ = true;
  pos_ += cut;
  return true;
}

QPointF PieceLayout::origin(const Piece& piece) noexcept {
  if (piece.startsLine) {
    // As Qt places a line: at the whole pixel at or below the last line's end plus leading.
    lineTop_ = started_ ? std::ceil(height_ + leading_) : 0.0;
    lineWidth_ = lineHeight_ = 0;
  }
  return {lineWidth_, lineTop_};
}

void PieceLayout::add(const Piece& piece, QSizeF box) noexcept {
  lineWidth_ += box.width();
  lineHeight_ = std::max(lineHeight_, box.height());
  if (!piece.endsLine) return;
  // Lines laid out whole started at 0 in the piece's own box: shifted by a whole pixel,
  // their places and the box's height move by exactly that.
  width_ = std::max(width_, lineWidth_);
  height_ = lineTop_ + lineHeight_;
  started_ = true;
}

}  // namespace graphics::text
