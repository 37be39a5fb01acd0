// Writing and reading board keys.
#include "board_key.h"

namespace five {
namespace {

// A three-character field read as the C library's atoi reads it: blanks, a sign, digits.
int32_t fieldNumber(std::string_view field) {
  std::size_t i = 0;
  while (i < field.size() && (field[i] == ' ' || (field[i] >= '\t' && field[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  int32_t number = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) number = number * 10 + (field[i] - '0');
  return negative ? -number : number;
}

void putThreeDigits(std::string& key, int32_t number) {
  key += static_cast<char>('0' + number / 100);
  key += static_cast<char>('0' + number / 10 % 10);
  key += static_cast<char>('0' + number % 10);
}

}  // namespace

bool boardToKey(const Grid& grid, int32_t side, std::string& key) {
  if (!grid.usable() || grid.size() > kMaxKeyCells || grid.width > 999 || grid.height > 999)
    return false;
  key.clear();
  key.reserve(kKeyHead + grid.cells.size());
  key += sideLetter(side);
  putThreeDigits(key, grid.width);
  putThreeDigits(key, grid.height);
  for (uint8_t cell : grid.cells) key += cellLetter(cell);
  return true;
}

bool keyToBoard(std::string_view key, Grid& grid, int32_t& side) {
  if (key.size() <= 6) return false;
  const int32_t width = fieldNumber(key.substr(1, 3));
  const int32_t height = fieldNumber(key.substr(4, 3));
  // A side below 1 describes no board: reading it would size a grid from garbage.
  if (width < 1 || height < 1 || width * height > kMaxKeyCells) return false;
  const std::size_t cells = static_cast<std::size_t>(width * height);
  if (key.size() < cells + kKeyHead) return false;
  grid.width = width;
  grid.height = height;
  grid.cells.resize(cells);
  for (std::size_t i = 0; i < cells; ++i) {
    const char letter = key[kKeyHead + i];
    grid.cells[i] = letter == '.' ? 0 : letter == 'O' ? 1 : 2;
  }
  side = key[0] == 'O' ? 1 : 2;
  return true;
}

}  // namespace five
