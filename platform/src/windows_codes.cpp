// Private-use mappings of Windows code pages 936 and 950 that glibc lacks, as blocks of codes.
#include "windows_codes.h"

#include <span>

namespace platform::detail {
namespace {

// Leads leadFirst..leadLast, each with the trail bytes trailFirst..trailLast (valid trails
// only), numbered in code order from `first`.
struct Block {
  unsigned char leadFirst, leadLast, trailFirst, trailLast;
  char32_t first;
};

// Windows 936: the three user-defined areas (AAA1-AFFE, F8A1-FEFE, A140-A7A0 to U+E000-U+E765)
// and the codes GBK leaves unassigned (to U+E766-U+E864, in code order).
constexpr Block kCp936[] = {
    {0xA1, 0xA2, 0x40, 0xA0, 0xE4C6}, {0xA2, 0xA2, 0xAB, 0xB0, 0xE766},
    {0xA2, 0xA2, 0xE3, 0xE4, 0xE76C}, {0xA2, 0xA2, 0xEF, 0xF0, 0xE76E},
    {0xA2, 0xA2, 0xFD, 0xFE, 0xE770}, {0xA3, 0xA4, 0x40, 0xA0, 0xE586},
    {0xA4, 0xA4, 0xF4, 0xFE, 0xE772}, {0xA5, 0xA5, 0x40, 0xA0, 0xE646},
    {0xA5, 0xA5, 0xF7, 0xFE, 0xE77D}, {0xA6, 0xA6, 0x40, 0xA0, 0xE6A6},
    {0xA6, 0xA6, 0xB9, 0xC0, 0xE785}, {0xA6, 0xA6, 0xD9, 0xDF, 0xE78D},
    {0xA6, 0xA6, 0xEC, 0xED, 0xE794}, {0xA6, 0xA6, 0xF3, 0xF3, 0xE796},
    {0xA6, 0xA6, 0xF6, 0xFE, 0xE797}, {0xA7, 0xA7, 0x40, 0xA0, 0xE706},
    {0xA7, 0xA7, 0xC2, 0xD0, 0xE7A0}, {0xA7, 0xA7, 0xF2, 0xFE, 0xE7AF},
    {0xA8, 0xA8, 0x96, 0xA0, 0xE7BC}, {0xA8, 0xA8, 0xBC, 0xBC, 0xE7C7},
    {0xA8, 0xA8, 0xBF, 0xBF, 0xE7C8}, {0xA8, 0xA8, 0xC1, 0xC4, 0xE7C9},
    {0xA8, 0xA8, 0xEA, 0xFE, 0xE7CD}, {0xA9, 0xA9, 0x58, 0x58, 0xE7E2},
    {0xA9, 0xA9, 0x5B, 0x5B, 0xE7E3}, {0xA9, 0xA9, 0x5D, 0x5F, 0xE7E4},
    {0xA9, 0xA9, 0x89, 0x95, 0xE7E7}, {0xA9, 0xA9, 0x97, 0xA3, 0xE7F4},
    {0xA9, 0xA9, 0xF0, 0xFE, 0xE801}, {0xAA, 0xAF, 0xA1, 0xFE, 0xE000},
    {0xD7, 0xD7, 0xFA, 0xFE, 0xE810}, {0xF8, 0xFD, 0xA1, 0xFE, 0xE234},
    {0xFE, 0xFE, 0x50, 0xA0, 0xE815}, {0xFE, 0xFE, 0xA1, 0xFE, 0xE468},
};

// Windows 950: the user-defined areas FA40-FEFE, 8E40-A0FE and 8140-8DFE (glibc already maps
// the fourth one, C6A1-C8FE).
constexpr Block kCp950[] = {
    {0x81, 0x8D, 0x40, 0xFE, 0xEEB8},
    {0x8E, 0xA0, 0x40, 0xFE, 0xE311},
    {0xFA, 0xFE, 0x40, 0xFE, 0xE000},
};

// Position of a trail byte among the valid trails of the code page, or -1.
// 936 trails are 40-7E and 80-FE; 950 trails are 40-7E and A1-FE.
int trailIndex(int codePage, unsigned char t) {
  if (t >= 0x40 && t <= 0x7E) return t - 0x40;
  if (codePage == 936 && t >= 0x80 && t <= 0xFE) return t - 0x41;
  if (codePage == 950 && t >= 0xA1 && t <= 0xFE) return t - 0x62;
  return -1;
}

// The trail byte at a position (the inverse of trailIndex).
int trailAt(int codePage, int index) {
  if (index < 0x3F) return 0x40 + index;
  return index + (codePage == 936 ? 0x41 : 0x62);
}

std::span<const Block> blocksOf(int codePage) {
  if (codePage == 936) return kCp936;
  if (codePage == 950) return kCp950;
  return {};
}

int rowWidth(int codePage, const Block& b) {
  return trailIndex(codePage, b.trailLast) - trailIndex(codePage, b.trailFirst) + 1;
}

}  // namespace

char32_t windowsExtraDecode(int codePage, unsigned char lead, unsigned char trail) {
  int t = trailIndex(codePage, trail);
  if (t < 0) return 0;
  for (const Block& b : blocksOf(codePage)) {
    if (lead < b.leadFirst || lead > b.leadLast || trail < b.trailFirst || trail > b.trailLast)
      continue;
    int offset =
        (lead - b.leadFirst) * rowWidth(codePage, b) + t - trailIndex(codePage, b.trailFirst);
    return b.first + static_cast<char32_t>(offset);
  }
  return 0;
}

uint16_t windowsExtraEncode(int codePage, char32_t c) {
  for (const Block& b : blocksOf(codePage)) {
    const int width = rowWidth(codePage, b);
    const char32_t count = static_cast<char32_t>(width * (b.leadLast - b.leadFirst + 1));
    if (c < b.first || c >= b.first + count) continue;
    const int offset = static_cast<int>(c - b.first);
    const int lead = b.leadFirst + offset / width;
    const int trail = trailAt(codePage, trailIndex(codePage, b.trailFirst) + offset % width);
    return static_cast<uint16_t>(lead << 8 | trail);
  }
  return 0;
}

}  // namespace platform::detail
