// The judge's moves, new games, snapshots and script methods.
#include "judge.h"

#include <mutex>
#include <vector>

#include "geometry.h"
#include "live_objects.h"
#include "platform/debug.h"
#include "script_calls.h"

namespace five {
namespace {

CJudge& self(YUB_IEntry* entry) { return *static_cast<CJudge*>(entry); }

int32_t opponentOf(int32_t player) noexcept { return player == 1 ? 2 : 1; }

uint8_t getCurPlayerType(YUB_IEntry* entry, YUB_CallRecord* r) noexcept {
  if (!objmodel::argcIs(r, 0)) return 0;
  putInt(r, self(entry).playerToMove());
  return 1;
}

// (player, place): the player must convert but is not used.
uint8_t isForbidPoint(YUB_IEntry* entry, YUB_CallRecord* r) noexcept {
  int32_t player = 0, place = 0;
  if (!argsAre(r, 2) || !intArg(r, 0, player) || !intArg(r, 1, place)) return 0;
  putInt(r, self(entry).isForbidden(place) ? 1 : 0);
  return 1;
}

// (player, place): result 1 when accepted, 0 for a bad place.
uint8_t input(YUB_IEntry* entry, YUB_CallRecord* r) noexcept {
  int32_t player = 0, place = 0;
  if (!argsAre(r, 2) || !intArg(r, 0, player) || !intArg(r, 1, place)) return 0;
  try {
    putInt(r, self(entry).placeStone(player, place) ? 1 : 0);
    return 1;
  } catch (...) {
    return 0;
  }
}

// The judge's own board or record: parts that live as long as the judge.
template <class Part, Part& (CJudge::*part)()>
uint8_t handOutPart(YUB_IEntry* entry, YUB_CallRecord* r) noexcept {
  if (!objmodel::argcIs(r, 0)) return 0;
  if (r->result == nullptr) return 1;
  self(entry).notePartHandedOut();
  r->result->setObject(&(self(entry).*part)());
  return 1;
}

uint8_t newGame(YUB_IEntry* entry, YUB_CallRecord* r) noexcept {
  if (!objmodel::argcIs(r, 0)) return 0;
  try {
    self(entry).newGame();
    return 1;
  } catch (...) {
    return 0;
  }
}

constexpr objmodel::NamedHandler kMethods[] = {
    {"delete", &deleteScriptObject<CJudge>},
    {"getCurPlayerType", &getCurPlayerType},
    {"isForbidPoint", &isForbidPoint},
    {"input", &input},
    {"getBoard", &handOutPart<CBoard, &CJudge::board>},
    {"newGame", &newGame},
    {"getQiPu", &handOutPart<CQiPu, &CJudge::record>},
};

const YUB_Container& methodTable() {
  static const objmodel::NameTable table(kMethods);
  return *table.get();
}

}  // namespace

CJudge::CJudge() : board_(kBoardSide, kBoardSide, this, true) { live::enter(this); }

CJudge::~CJudge() { live::leave(this); }

namespace {

// The judges kept for the parts scripts were given, freed when the library unloads.
struct KeptJudges {
  std::mutex lock;
  std::vector<CJudge*> judges;

  ~KeptJudges() {
    for (CJudge* judge : judges) delete judge;
  }
  static KeptJudges& instance() {
    static KeptJudges kept;
    return kept;
  }
};

}  // namespace

// A judge whose board or record was never handed out is freed. One whose parts a script got
// is kept: the values holding them hold no count of the judge, and may outlive it. It is no
// longer live, so nothing finds it as a judge again.
void CJudge::destroy() noexcept {
  if (!partsHandedOut_) {
    delete this;
    return;
  }
  live::leave(this);
  history_ = {};
  KeptJudges& kept = KeptJudges::instance();
  std::lock_guard<std::mutex> hold(kept.lock);
  try {
    kept.judges.push_back(this);
  } catch (...) {
    // No room to remember it: it stays allocated for good rather than freed under its parts.
  }
}

bool CJudge::isForbidden(int32_t place) const noexcept {
  const Grid& grid = board_.grid();
  return !grid.usable() || !grid.holds(place) || grid.cells[static_cast<std::size_t>(place)] != kEmpty;
}

bool CJudge::placeStone(int32_t player, int32_t place) {
  note_.empty();
  if (place == -1) {
    playerToMove_ = opponentOf(player);
    appendSnapshot();
    return true;
  }
  if (isForbidden(place)) {
    platform::debugOutput("CJudge::input, m_board.input() error. ");
    return false;
  }
  board_.grid().cells[static_cast<std::size_t>(place)] = static_cast<uint8_t>(player);
  lastMove_ = place;
  record_.appendMove(static_cast<uint8_t>(player), place, note_);
  playerToMove_ = opponentOf(player);
  appendSnapshot();
  return true;
}

void CJudge::newGame() {
  record_.clearForNewGame();
  history_.clear();
  moveCount_ = -1;
  board_.empty();
  lastMove_ = -1;
  playerToMove_ = 1;
  note_.empty();
  appendSnapshot();
}

void CJudge::appendSnapshot() {
  history_.push_back(takeSnapshot());
  ++moveCount_;
}

PositionSnapshot CJudge::takeSnapshot() const {
  PositionSnapshot snapshot;
  const Grid& grid = board_.grid();
  snapshot.width = grid.width;
  snapshot.height = grid.height;
  snapshot.places = listPlacesOf(grid, 1);
  snapshot.stones1 = static_cast<int32_t>(snapshot.places.size());
  const Places twos = listPlacesOf(grid, 2);
  snapshot.stones2 = static_cast<int32_t>(twos.size());
  snapshot.places.insert(snapshot.places.end(), twos.begin(), twos.end());
  snapshot.owner = board_.owner();
  snapshot.lastMove = lastMove_;
  snapshot.playerToMove = playerToMove_;
  snapshot.note = note_;
  return snapshot;
}

void CJudge::endContent() noexcept {
  live::leave(this);
  history_ = {};
}

uint8_t CJudge::entry(YUB_CallRecord* record) noexcept {
  if (ended()) return answerEnded(record);
  return objmodel::dispatchByName(this, &methodTable(), record);
}

}  // namespace five
