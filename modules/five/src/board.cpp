// The board's script methods.
#include "board.h"

#include <algorithm>
#include <string>

#include "board_key.h"
#include "live_objects.h"
#include "script_calls.h"

namespace five {
namespace {

CBoard& self(YUB_IEntry* entry) { return *static_cast<CBoard*>(entry); }

// (x, y): the place, or -1 off the board.
uint8_t getPlace(YUB_IEntry* entry, YUB_CallRecord* r) noexcept {
  int32_t x = 0, y = 0;
  if (!argsAre(r, 2) || !intArg(r, 0, x) || !intArg(r, 1, y)) return 0;
  const CBoard& board = self(entry);
  const bool inside = x >= 0 && x < board.width() && y >= 0 && y < board.height();
  putInt(r, inside ? x + y * board.width() : -1);
  return 1;
}

// (place): the cell's value, or -1 off the board.
uint8_t getPlaceState(YUB_IEntry* entry, YUB_CallRecord* r) noexcept {
  int32_t place = 0;
  if (!argsAre(r, 1) || !intArg(r, 0, place)) return 0;
  const Grid& grid = self(entry).grid();
  putInt(r, grid.holds(place) ? grid.cells[static_cast<std::size_t>(place)] : -1);
  return 1;
}

uint8_t getSize(YUB_IEntry* entry, YUB_CallRecord* r) noexcept {
  if (!objmodel::argcIs(r, 0)) return 0;
  putInt(r, self(entry).width() * self(entry).height());
  return 1;
}

// The board key with side letter 'O'.
uint8_t toString(YUB_IEntry* entry, YUB_CallRecord* r) noexcept {
  if (!objmodel::argcIs(r, 0)) return 0;
  if (r->result == nullptr) return 1;
  try {
    std::string key;
    if (!boardToKey(self(entry).grid(), 1, key)) return 0;
    return r->result->setString(key);
  } catch (...) {
    return 0;
  }
}

// A board that is part of a judge or record is freed with it, never on its own.
uint8_t deleteBoard(YUB_IEntry* entry, YUB_CallRecord* r) noexcept {
  if (!objmodel::argcIs(r, 0) || self(entry).isPart()) return 0;
  delete &self(entry);
  return 1;
}

constexpr objmodel::NamedHandler kMethods[] = {
    {"delete", &deleteBoard},   {"getPlace", &getPlace}, {"getPlaceState", &getPlaceState},
    {"getSize", &getSize},      {"toString", &toString},
};

const YUB_Container& methodTable() {
  static const objmodel::NameTable table(kMethods);
  return *table.get();
}

}  // namespace

CBoard::CBoard(int32_t width, int32_t height, CJudge* owner, bool part)
    : grid_(Grid::blank(width, height)), owner_(owner), part_(part) {
  live::enter(this);
}

CBoard::~CBoard() { live::leave(this); }

void CBoard::empty() noexcept { std::fill(grid_.cells.begin(), grid_.cells.end(), kEmpty); }

uint8_t CBoard::entry(YUB_CallRecord* record) noexcept {
  return objmodel::dispatchByName(this, &methodTable(), record);
}

}  // namespace five
