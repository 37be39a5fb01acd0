// The form of a text file as the text page reads and writes it, decided once from the file's
// bytes: its encoding (UTF-8, with or without the byte-order mark, or GBK, the system's own)
// and its line ends (each line's own: LF, CR LF or a lone CR). A file is written back in
// the one encoding it was read in and with each line's own end: both halves of a line split
// by Enter end as it did, a line added after the last line end takes the file's most common
// end. Plain logic, no Qt: the page keeps each line's end beside the line in its window.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace browser {

enum class LineEnd : uint8_t { None, Lf, CrLf, Cr };

// The bytes of a line end ("" for None).
std::string_view lineEndBytes(LineEnd end);

// The line end that starts at bytes[at] and its length in *length (0 for None): CR LF, LF or
// a lone CR.
LineEnd lineEndAt(std::string_view bytes, std::size_t at, std::size_t* length);

struct TextForm {
  bool utf8 = false;           // UTF-8 text; otherwise GBK
  bool byteOrderMark = false;  // a UTF-8 file that starts with the byte-order mark
  // Read as GBK although the bytes are also valid UTF-8 beyond ASCII: a save that would make
  // them invalid UTF-8 asks first (the file may be UTF-8 text that looks like Chinese).
  bool alsoUtf8 = false;
  // No byte beyond ASCII (the empty file too): the same text in GBK and in UTF-8.
  bool ascii = true;
  // The most common line end (the first one seen among equals); CR LF for a file without
  // any: what a line added after the last line end ends with.
  LineEnd lineEnd = LineEnd::CrLf;
  bool mixedLineEnds = false;  // lines end in more than one way
  std::size_t lines = 1;       // lines (line ends + 1)
};

// The form of a file's whole content (see fileIsUtf8 for the encoding).
TextForm textFormOf(std::string_view bytes);

// True when a text page reads these bytes as UTF-8: they start with the byte-order mark; or
// they are valid UTF-8 holding a character beyond ASCII, unless their GBK reading is Chinese
// text (every byte beyond ASCII in a pair of GB2312's hanzi or CJK punctuation rows: lead
// A1-A3 or B0-F7, trail A1-FE) and their UTF-8 reading is not text in an alphabet. Such
// bytes read as UTF-8 give only characters below U+0800, whose two-byte forms look like
// common GBK pairs; they are UTF-8 text when every word (a run of letters) is in one
// alphabet (Latin, Greek, Cyrillic, Armenian, Hebrew, Arabic; no marks or signs beyond
// the Latin-1 ones) and either some word is in an alphabet other than Latin (да где вода,
// αβγ) or the ASCII letters outnumber the Latin ones beyond ASCII (French, Spanish,
// German ...). Chinese GBK text decodes to such words only by chance.
bool fileIsUtf8(std::string_view bytes);

// True when the bytes are valid UTF-8 (the empty text and ASCII too).
bool validUtf8(std::string_view bytes);

// True when the bytes hold one beyond ASCII.
bool beyondAscii(std::string_view bytes);

}  // namespace browser
