// CJudge: the referee of one game. It owns a 15 x 15 board, the game record and the
// history of positions, and answers "getCurPlayerType", "isForbidPoint", "input",
// "getBoard", "newGame", "getQiPu" and "delete". It enforces no turns, no stone values and
// no end of game: scripts ask "Five::isGameOver" and "getCurPlayerType" for that.
#pragma once
#include <cstdint>
#include <vector>

#include "board.h"
#include "game_record.h"
#include "objmodel/abi.h"
#include "objmodel/script_object.h"

namespace five {

class CJudge final : public objmodel::ScriptObject {
public:
  // Empty board, player 1 to move, no last move, empty history, moveCount -1. "input" is
  // accepted at once.
  CJudge();
  ~CJudge();
  CJudge(const CJudge&) = delete;
  CJudge& operator=(const CJudge&) = delete;

  uint8_t entry(YUB_CallRecord* record) noexcept override;

  // "input": a pass (place -1) or a stone. False, with the debugger text
  // "CJudge::input, m_board.input() error. ", for an occupied or outside place.
  bool placeStone(int32_t player, int32_t place);
  // "newGame": record, history and board cleared, then the empty position's snapshot.
  void newGame();
  // 1 for a place off the board or occupied (there are no other forbidden points).
  bool isForbidden(int32_t place) const noexcept;

  PositionSnapshot takeSnapshot() const;

  // A script was given the board or the record: the values holding a part do not count the
  // judge, so from now on the judge is kept, ended, until the library unloads rather than
  // freed under them (see destroy).
  void notePartHandedOut() noexcept { partsHandedOut_ = true; }

  CBoard& board() noexcept { return board_; }
  const CBoard& board() const noexcept { return board_; }
  CQiPu& record() noexcept { return record_; }
  const CQiPu& record() const noexcept { return record_; }
  const std::vector<PositionSnapshot>& history() const noexcept { return history_; }
  int32_t playerToMove() const noexcept { return playerToMove_; }
  int32_t lastMove() const noexcept { return lastMove_; }
  int32_t moveCount() const noexcept { return moveCount_; }

private:
  // An ended judge is no longer live (a computer player finds no judge in it) and drops its
  // history; board and record stay as parts handed out may still be read.
  void endContent() noexcept override;
  void destroy() noexcept override;
  void appendSnapshot();

  CQiPu record_;
  int32_t playerToMove_ = 1;
  CBoard board_;
  int32_t lastMove_ = -1;
  QiPuNote note_;
  std::vector<PositionSnapshot> history_;
  int32_t moveCount_ = -1;
  bool partsHandedOut_ = false;
};

}  // namespace five
