// The game record of a judge (CQiPu: player names and the moves with their notes) and the
// position snapshots of its history. Scripts reach the record through the judge's
// "getQiPu" to set the player names; moves, notes and history are kept for the game's life
// and read back only by native code.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board.h"
#include "objmodel/abi.h"

namespace five {

class CJudge;

// One annotation entry: a name, a value and optionally further values.
struct QiPuNoteItem {
  std::string name;
  std::string value;
  std::optional<std::vector<std::string>> values;
};

// An annotation: entries and nested annotations, copied deeply.
struct QiPuNote {
  std::vector<QiPuNoteItem> items;
  std::vector<QiPuNote> notes;

  void empty() noexcept {
    items.clear();
    notes.clear();
  }
  bool isEmpty() const noexcept { return items.empty() && notes.empty(); }
};

// One recorded move. kind 1 is the only kind written; the two lists stay empty.
struct QiPuNode {
  int32_t kind = 1;
  std::vector<int32_t> listA;
  std::vector<int32_t> listB;
  uint8_t player = 0;
  int32_t place = -1;
  QiPuNote note;
};

// The judge's position after an accepted "input" (and at the start of a game).
struct PositionSnapshot {
  int32_t width = 0;
  int32_t height = 0;
  int32_t stones1 = 0;
  int32_t stones2 = 0;
  std::vector<int32_t> places;  // stones 1 ascending, then stones 2 ascending
  const CJudge* owner = nullptr;
  int32_t lastMove = -1;
  int32_t playerToMove = 1;
  QiPuNote note;
};

// Longest player name field, terminating zero included.
inline constexpr std::size_t kNameField = 50;

// Copies name into the field: a name of kNameField bytes or more keeps its first 49 bytes
// (a double-byte character across the cut is cut in half), a shorter one is copied whole.
void copyPlayerName(char (&field)[kNameField], const std::string& name) noexcept;

// Script methods "setBlackPlayerName", "setWhitePlayerName" and "delete" (refused: the
// record is a part of its judge).
class CQiPu final : public YUB_IEntry {
public:
  // The block "newGame" zeroes as a whole.
  struct Header {
    char blackPlayerName[kNameField];
    char whitePlayerName[kNameField];
  };

  CQiPu();
  CQiPu(const CQiPu&) = delete;
  CQiPu& operator=(const CQiPu&) = delete;

  uint8_t entry(YUB_CallRecord* record) noexcept override;

  void appendMove(uint8_t player, int32_t place, const QiPuNote& note);
  // Header zeroed (names included), moves freed, the record's board emptied.
  void clearForNewGame() noexcept;

  Header& header() noexcept { return header_; }
  const Header& header() const noexcept { return header_; }
  const std::vector<QiPuNode>& moves() const noexcept { return moves_; }
  const CBoard& board() const noexcept { return board_; }

private:
  Header header_{};
  std::vector<QiPuNode> moves_;
  CBoard board_;
};

}  // namespace five
