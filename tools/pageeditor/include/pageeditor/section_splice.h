// The design section of a page file put in place: the file's bytes with the section the design
// window wrote (from "#begin design scada" to its end-marker line) in place of the old one.
// Pure bytes in, bytes out; the caller reads and writes the file.
#pragma once
#include <string>
#include <string_view>

namespace pageeditor {

inline constexpr std::string_view kBeginMarker = "#begin design scada";
inline constexpr std::string_view kEndMarker = "#end design scada";

// What the caller found at the page path before the save.
enum class PageFile { missing, unreadable, read };

// Why a splice wrote nothing.
enum class SpliceFault {
  none,
  unreadable,       // the file exists but could not be read: its bytes would be lost
  badMarkers,       // a begin marker without an end, or an end marker before the begin
  noDesignCode,     // the design window gave no code: the old section would just vanish
};

struct Splice {
  SpliceFault fault = SpliceFault::none;
  std::string text;  // the new file text; empty unless fault is none
};

// The new text for a page file in state `file` holding `text`, with design code `code`:
// - the text up to the first begin marker, then the code, then what follows the first end
//   marker's line (the code brings its own marker line and line end; text after the old
//   marker on its line stays), so that saving an unchanged page writes its bytes again;
// - a missing file: the code alone;
// - a file without either marker (an empty one included): every byte kept and the code
//   appended, after a line end when the text does not end with one;
// - the code's lines end as the file's do (lineEndOf): a file whose lines end in LF alone
//   gets no CR.
// Refused: an unreadable file, an empty code, a begin without an end, an end before the begin
// or an end without any begin (appending would leave that stray marker ahead of the new
// section and refuse every later save).
Splice spliceDesignSection(PageFile file, std::string_view text, std::string_view code);

// The line end a text's lines take: LF when the text holds line ends and none of them is
// CR LF; CR LF otherwise (a text without lines too: pages are written with CR LF).
std::string_view lineEndOf(std::string_view text);
// `text` with every line end (CR LF or LF; a CR alone is no line end) written as `lineEnd`.
std::string withLineEnds(std::string_view text, std::string_view lineEnd);

// The page text's design section, from its begin marker to the end of its end marker's line;
// empty when the text has none (or its markers are out of order).
std::string_view designSectionOf(std::string_view text);

// True when the page text holds a design section whose LDL block lists at least one brick (a
// line beginning "[]" between the markers): a design window that loaded such a page shows
// bricks, one that shows none lost them.
bool sectionListsBricks(std::string_view text);

}  // namespace pageeditor
