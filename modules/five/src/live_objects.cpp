// The live set: object addresses with their kind.
#include "live_objects.h"

#include <map>
#include <mutex>

#include "board.h"
#include "judge.h"

namespace five::live {
namespace {

// Each address is stored with its kind, so a live board is never handed back as a judge or the
// other way round.
enum class Kind { Board, Judge };

std::mutex g_lock;

// A function-local static is built on its first call, so an object entered while statics are still
// being set up still finds a constructed map.
std::map<const YUB_IEntry*, Kind>& objects() {
  static std::map<const YUB_IEntry*, Kind> set;
  return set;
}

void add(const YUB_IEntry* object, Kind kind) noexcept {
  std::lock_guard<std::mutex> hold(g_lock);
  try {
    // operator[] overwrites the kind when an address is entered again, as when a new object takes
    // a freed one's address.
    objects()[object] = kind;
  } catch (...) {
    // Out of memory: the object is simply never recognised, which refuses its use.
  }
}

void remove(const YUB_IEntry* object) noexcept {
  std::lock_guard<std::mutex> hold(g_lock);
  objects().erase(object);
}

bool isLive(const YUB_IEntry* object, Kind kind) noexcept {
  // A null object is refused before the lock is taken.
  if (object == nullptr) return false;
  std::lock_guard<std::mutex> hold(g_lock);
  auto found = objects().find(object);
  return found != objects().end() && found->second == kind;
}

}  // namespace

void enter(const CBoard* board) noexcept { add(board, Kind::Board); }
void enter(const CJudge* judge) noexcept { add(judge, Kind::Judge); }
void leave(const CBoard* board) noexcept { remove(board); }
void leave(const CJudge* judge) noexcept { remove(judge); }

CBoard* board(YUB_IEntry* object) noexcept {
  // The static_cast happens only after the address was found with the matching kind.
  return isLive(object, Kind::Board) ? static_cast<CBoard*>(object) : nullptr;
}

CJudge* judge(YUB_IEntry* object) noexcept {
  return isLive(object, Kind::Judge) ? static_cast<CJudge*>(object) : nullptr;
}

}  // namespace five::live
