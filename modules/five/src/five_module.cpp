// The "Five::" handlers and the module's call table.
#include "five_module.h"

#include "computer_player.h"
#include "geometry.h"
#include "judge.h"
#include "live_objects.h"
#include "objmodel/proxies.h"
#include "objmodel/stubs.h"
#include "script_calls.h"

namespace {

using namespace five;

// No argument; a new object, registered in the life-cycle list. Without a result value
// nothing is made.
template <class Made>
uint8_t makeObject(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!objmodel::argcIs(r, 0)) return 0;
  if (r->result == nullptr) return 1;
  try {
    handOut(new Made(), *r->result);
    return 1;
  } catch (...) {
    return 0;
  }
}

// (place, width, out x, out y): truncating % and /; a width below 1 gives result 0 and
// leaves x and y as they were.
uint8_t getXY(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  int32_t place = 0, width = 0;
  if (!argsAre(r, 4) || !intArg(r, 0, place) || !intArg(r, 1, width)) return 0;
  if (width <= 0) {
    putInt(r, 0);
    return 1;
  }
  if (r->argv[2]->deref()->setInt(place % width) != 1) return 0;
  if (r->argv[3]->deref()->setInt(place / width) != 1) return 0;
  putInt(r, 1);
  return 1;
}

uint8_t isStone(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  int32_t value = 0;
  if (!argsAre(r, 1) || !intArg(r, 0, value)) return 0;
  putInt(r, value == 1 || value == 2 ? 1 : 0);
  return 1;
}

// (board, out container): result 1 and "winnerType" and "places" when the game is over,
// else result 0 and "winnerType" 0 alone. Anything but a live board of this library is
// refused before it is read.
uint8_t isGameOver(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  if (r->result == nullptr) return 1;
  const CBoard* board = live::board(objectArg(r, 0));
  if (board == nullptr) return 0;
  const FiveResult end = findFive(board->grid());

  YUB_X* out = static_cast<YUB_X*>(r->argv[1]->deref());
  objmodel::sendUtil_assureObject(out);
  Wrapper_YUB_IContainer report(*out);
  report.clear();
  YUB_X winnerKey("winnerType"), winner(end.over ? end.winner : 0);
  report.set(&winnerKey, &winner);
  if (end.over) {
    YUB_X places;
    objmodel::sendUtil_assureObject(&places);
    Wrapper_YUB_IContainer list(places);
    for (int32_t place : end.places) {
      YUB_X item(place);
      list.add(&item);
    }
    YUB_X placesKey("places");
    report.set(&placesKey, &places);
  }
  r->result->setInt(end.over ? 1 : 0);
  return 1;
}

constexpr objmodel::NamedHandler kCalls[] = {
    {"Five::newJudge", &makeObject<CJudge>},
    {"Five::newComputerPlayer", &makeObject<CComputerPlayer>},
    {"Five::getXY", &getXY},
    {"Five::isStone", &isStone},
    {"Five::isGameOver", &isGameOver},
};

}  // namespace

YUB_Module_Five::YUB_Module_Five() noexcept : TableModule("Five", kCalls) {}
