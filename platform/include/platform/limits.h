// The budgets that keep one page, file or server from taking the whole machine and that
// several parts of the system must agree on: the longest text (which the text services, the
// file readers and the compiler all take), what a reader turning text into objects may make,
// a download, a picture's pixels (decoded by the drawing layer, held by the page's image
// objects). Each is far above what the system's own pages and data need, and a request
// past it fails as the same request fails when memory runs out: the call answers its failure
// and leaves its result as it was.
//
// A bound that belongs to one part alone lives beside the code it bounds, with its reason:
// a container's elements and deep copies (objmodel/container.h), a workbook's cells and rows
// (the workbook readers), nesting and include depths (the script compiler and runner), a
// formatted field. The pace of long work (how much between two stop
// checks) is no budget; it lives in long_work.h.
#pragma once
#include <cstdint>

namespace platform::limits {

// The longest text a value holds: 64 MiB. A text that would grow past it (a join, a repeat,
// a padded or read text) is refused. A text joined to itself stops here long before its
// length could overflow a 32-bit size, and a script cannot take gigabytes one text at a time.
inline constexpr int64_t kTextBytes = int64_t{64} << 20;

// What a reader turning a text or file into objects (LDL, LIST, LISTEXT, ini) takes: its
// input is at most one text long, and the objects it would make are estimated before any is
// made and may not pass kReaderMemory. Objects cost far more than their text (a LIST field
// of a few bytes becomes a unit, a value and a name in a container), so the estimate, not the
// input size, is what bounds a table of many small fields.
inline constexpr int64_t kReaderBytes = kTextBytes;
inline constexpr int64_t kReaderMemory = int64_t{1} << 30;

// A download ("Util::downloadFile", "Util::downloadURL") stops and fails past kDownloadBytes,
// or when no byte has come for kDownloadStallSeconds (a server that accepts and says
// nothing), or when it cannot connect within kDownloadConnectSeconds.
inline constexpr int64_t kDownloadBytes = int64_t{1} << 30;
inline constexpr long kDownloadStallSeconds = 30;
inline constexpr long kDownloadConnectSeconds = 30;

// The pixels of one picture, four bytes each: 256 MiB, an 8192 x 8192 ARGB picture, far
// above any page's needs. A decoded image file past it is refused (a crafted file cannot
// exhaust memory), and so is an image object of more pixels, so that every picture the
// drawing layer decodes fits an image object.
inline constexpr int64_t kImageBytes = int64_t{256} << 20;

// The longest text a control takes (a window's text, a list, combo, tab or tree item):
// 1 MiB of GBK, far more than a box can show. The controls lay their text out whole on the
// GUI thread, where nothing can stop the work (a megabyte takes a fraction of a second, ten
// take seconds); a longer text is refused before it is converted, and the control keeps what
// it had.
inline constexpr int64_t kControlTextBytes = int64_t{1} << 20;
// The most tabs a tab bar takes: a tab bar lays every tab out again for each tab added, so
// its filling grows with the square of its tabs (a thousand take a fraction of a second, ten
// thousand a minute). A tab past it is refused.
inline constexpr int kTabBarTabs = 1024;

}  // namespace platform::limits
