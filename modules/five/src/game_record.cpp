// The game record's script methods and operations.
#include "game_record.h"

#include <algorithm>
#include <cstring>

#include "script_calls.h"

namespace five {
namespace {

// Script calls on a game record are routed by name to handlers that set one of the two player
// names or refuse deletion, and the file also holds the record's native operations. setPlayerName
// is built once per header field through a pointer-to-member template argument, so both name
// methods share one body; a missing argument, a failed string conversion or any exception gives 0.
// The method table is built on the first entry call and reused after that. The judge calls
// appendMove for each accepted stone and clearForNewGame when a new game starts.
CQiPu& self(YUB_IEntry* entry) { return *static_cast<CQiPu*>(entry); }

// (name): one string argument.
template <char (CQiPu::Header::*field)[kNameField]>
uint8_t setPlayerName(YUB_IEntry* entry, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  try {
    std::string name;
    // A non-string argument is refused here, so the header is not touched.
    if (r->argv[0]->getString(name) != 1) return 0;
    copyPlayerName(self(entry).header().*field, name);
    return 1;
  } catch (...) {
    return 0;
  }
}

// The record dies with its judge.
uint8_t refuseDelete(YUB_IEntry*, YUB_CallRecord*) noexcept { return 0; }

constexpr objmodel::NamedHandler kMethods[] = {
    {"delete", &refuseDelete},
    {"setBlackPlayerName", &setPlayerName<&CQiPu::Header::blackPlayerName>},
    {"setWhitePlayerName", &setPlayerName<&CQiPu::Header::whitePlayerName>},
};

const YUB_Container& methodTable() {
  static const objmodel::NameTable table(kMethods);
  return *table.get();
}

}  // namespace

void copyPlayerName(char (&field)[kNameField], const std::string& name) noexcept {
  // Zeroing first leaves the last byte and the whole tail zero, which keeps the field terminated
  // after a shorter copy.
  std::memset(field, 0, kNameField);
  std::memcpy(field, name.data(), std::min(name.size(), kNameField - 1));
}

// The record's board has no owner, unlike the judge's board, which names its judge.
CQiPu::CQiPu() : board_(kBoardSide, kBoardSide, nullptr, true) {}

void CQiPu::appendMove(uint8_t player, int32_t place, const QiPuNote& note) {
  QiPuNode node;
  node.player = player;
  node.place = place;
  node.note = note;
  moves_.push_back(std::move(node));
}

void CQiPu::clearForNewGame() noexcept {
  // Header holds only char arrays, so zeroing it with memset is well defined.
  std::memset(&header_, 0, sizeof header_);
  moves_.clear();
  board_.empty();
}

uint8_t CQiPu::entry(YUB_CallRecord* record) noexcept {
  return objmodel::dispatchByName(this, &methodTable(), record);
}

}  // namespace five
