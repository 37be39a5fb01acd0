// The computer player's move choice and script methods.
#include "computer_player.h"

#include <string>

#include "board_key.h"
#include "geometry.h"
#include "judge.h"
#include "live_objects.h"
#include "platform/crtrand.h"
#include "platform/debug.h"
#include "script_calls.h"
#include "search_tree.h"
#include "threats.h"

namespace five {
namespace {

CComputerPlayer& self(YUB_IEntry* entry) { return *static_cast<CComputerPlayer*>(entry); }

// (player type, master object).
uint8_t newGame(YUB_IEntry* entry, YUB_CallRecord* r) noexcept {
  int32_t type = 0;
  if (!argsAre(r, 2) || !intArg(r, 0, type) || objectArg(r, 1) == nullptr) return 0;
  try {
    self(entry).newGame(type, *r->argv[1]->deref());
    return 1;
  } catch (...) {
    return 0;
  }
}

// (x, y): checked, nothing else.
uint8_t notifyInput(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  int32_t x = 0, y = 0;
  return argsAre(r, 2) && intArg(r, 0, x) && intArg(r, 1, y) ? 1 : 0;
}

uint8_t queryGo(YUB_IEntry* entry, YUB_CallRecord* r) noexcept {
  if (!objmodel::argcIs(r, 0)) return 0;
  if (r->result == nullptr) return 1;
  try {
    r->result->setInt(self(entry).queryGo());
    return 1;
  } catch (...) {
    return 0;
  }
}

// (any value): a reference is followed, so the master never points into a script frame.
uint8_t setMaster(YUB_IEntry* entry, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  self(entry).setMaster(*r->argv[0]->deref());
  return 1;
}

constexpr objmodel::NamedHandler kMethods[] = {
    {"delete", &deleteScriptObject<CComputerPlayer>},
    {"newGame", &newGame},
    {"notifyInput", &notifyInput},
    {"queryGo", &queryGo},
    {"setMaster", &setMaster},
};

const YUB_Container& methodTable() {
  static const objmodel::NameTable table(kMethods);
  return *table.get();
}

}  // namespace

void CComputerPlayer::newGame(int32_t type, const YUB_IX& master) {
  platform::debugOutput("CComputerPlayer::newGame()");
  playerType_ = type;
  master_.assign(&master);
}

CJudge* CComputerPlayer::askJudge() {
  YUB_IX* master = master_.deref();
  if (!master->isObject()) return nullptr;
  YUB_X answer;
  if (objmodel::sendCall(master->getObject(), "getJudge", &answer) != 1) return nullptr;
  return live::judge(answer.deref()->getObject());
}

int32_t CComputerPlayer::queryGo() {
  CJudge* judge = askJudge();
  const CBoard* board = nullptr;
  YUB_X boardValue;
  if (judge != nullptr && objmodel::sendCall(judge, "getBoard", &boardValue) == 1)
    board = live::board(boardValue.deref()->getObject());
  if (board == nullptr) {
    platform::debugOutput("Error: CComputerPlayer::queryGo(), error board");
    return -1;
  }
  const Grid& grid = board->grid();
  const int32_t own = playerType_;
  const int32_t other = own == 1 ? 2 : 1;
  for (const Places& threats : {findFivePlaces(grid, own), findFivePlaces(grid, other),
                                findOpenFourPlaces(grid, own), findOpenFourPlaces(grid, other)})
    if (!threats.empty()) return threats.front();

  const int32_t place = searchPlace(*judge);
  return place >= 0 ? place : randomPlace();
}

// One level of search below the board's key; -1 when it finds no move.
int32_t CComputerPlayer::searchPlace(const CJudge& judge) {
  std::string root;
  if (!boardToKey(judge.board().grid(), playerType_, root)) return -1;
  YUB_X tree;
  expandTree(treeCache_, root, 1, tree);
  backUpScores(tree);
  const Wrapper_YUB_ISGT nodes(tree);
  Keys nexts;
  int32_t place = -1;
  nodes.getNexts(root, nexts);
  for (const std::string& child : nexts) {
    if (nodes.getScore(child) < 0) continue;
    place = placeOfMove(root, child);
    break;
  }
  tree.clear();  // the tree's containers go back to the runtime before the answer
  return place;
}

// An empty place of the judge's own board chosen by the C runtime's generator; -1 when
// there is none or the master names no live judge.
int32_t CComputerPlayer::randomPlace() {
  const CJudge* judge = askJudge();
  if (judge == nullptr) return -1;
  const Places empty = listEmptyPlaces(judge->board().grid());
  if (empty.empty()) return -1;
  return empty[static_cast<std::size_t>(platform::crtRand()) % empty.size()];
}

uint8_t CComputerPlayer::entry(YUB_CallRecord* record) noexcept {
  if (ended()) return answerEnded(record);
  return objmodel::dispatchByName(this, &methodTable(), record);
}

}  // namespace five
