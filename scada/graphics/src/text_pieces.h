// Text laid out in pieces. Qt lays a text out in one uninterruptible call whose time grows
// with the text (a 64 MiB text takes seconds), so "measureString" and "drawString" lay a
// text longer than one piece out piece by piece, with a stop check between two pieces (the
// slow-script question served there, a stop ending the call).
//
// A piece is at most kTextPieceBytes of the GBK text: whole lines where the text has line
// ends within that many bytes, else a part of one long line cut between two characters. The
// pieces' boxes are put together as Qt puts lines together (each line starts at the whole
// pixel at or below the previous line's end plus the font's leading), so a text of lines no
// longer than a piece measures and draws exactly as it does whole. Only a line longer than a
// piece is laid out in parts side by side, whose glyphs do not join across a cut (kerning,
// ligatures): its width may differ from the whole line's by a fraction of a pixel per cut.
// A text of one piece is laid out whole, as ever.
#pragma once
#include <QPointF>
#include <QSizeF>
#include <cstddef>
#include <string_view>

namespace graphics::text {

// Bytes of text laid out at once: a few milliseconds of Qt's layout.
inline constexpr std::size_t kTextPieceBytes = std::size_t{64} << 10;

struct Piece {
  std::string_view bytes;  // without the line end that follows it
  bool startsLine = true;  // begins a line (else it goes on with the previous piece's line)
  bool endsLine = true;    // its last line ends with it (at a line end or the text's end)
};

// The pieces of a text in order; a text of at most kTextPieceBytes is one piece.
class TextPieces {
public:
  explicit TextPieces(std::string_view text) noexcept : text_(text) {}
  // The next piece; false after the last.
  bool next(Piece& out) noexcept;

private:
  std::string_view text_;
  std::size_t pos_ = 0;
  bool done_ = false;
  bool inLine_ = false;
};

// Puts the pieces' boxes together: where the next piece goes, and the whole text's size.
// For each piece in order: origin, then add.
class PieceLayout {
public:
  explicit PieceLayout(double leading) noexcept : leading_(leading) {}
  // The top-left corner of the piece relative to the text's, before it is added.
  QPointF origin(const Piece& piece) noexcept;
  // The piece's own box (Qt's bounding size of the piece laid out alone).
  void add(const Piece& piece, QSizeF box) noexcept;
  QSizeF size() const noexcept { return {width_, height_}; }

private:
  double leading_;
  double width_ = 0, height_ = 0;
  bool started_ = false;
  double lineTop_ = 0, lineWidth_ = 0, lineHeight_ = 0;
};

}  // namespace graphics::text
