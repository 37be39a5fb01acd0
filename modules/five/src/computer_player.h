// CComputerPlayer: the five-in-a-row opponent made by "Five::newComputerPlayer". It holds
// no game: on "queryGo" it asks its master ("getJudge") for the judge and the judge for the
// board, then wins at once, blocks a five, makes an open four, blocks an open four, else
// searches one level over the best three candidates, and last picks a random empty place.
// Methods: "delete", "newGame", "notifyInput", "queryGo", "setMaster".
#pragma once
#include <cstdint>

#include "objmodel/abi.h"
#include "objmodel/script_object.h"
#include "objmodel/value.h"

namespace five {

class CJudge;

class CComputerPlayer final : public objmodel::ScriptObject {
public:
  CComputerPlayer() = default;
  ~CComputerPlayer() = default;
  CComputerPlayer(const CComputerPlayer&) = delete;
  CComputerPlayer& operator=(const CComputerPlayer&) = delete;

  uint8_t entry(YUB_CallRecord* record) noexcept override;

  // Writes "CComputerPlayer::newGame()" to the debugger output, then takes the type and
  // a copy of the master.
  void newGame(int32_t type, const YUB_IX& master);
  void setMaster(const YUB_IX& master) { master_.assign(&master); }
  // The chosen place, or -1: no usable board (with the debugger text
  // "Error: CComputerPlayer::queryGo(), error board"), or no empty place.
  int32_t queryGo();

  int32_t playerType() const noexcept { return playerType_; }
  const YUB_X& master() const noexcept { return master_; }

private:
  // An ended player lets its master go.
  void endContent() noexcept override {
    master_.clear();
    treeCache_.clear();
  }
  void destroy() noexcept override { delete this; }
  // The live judge of this library the master names through "getJudge"; null otherwise.
  CJudge* askJudge();
  int32_t searchPlace(const CJudge& judge);
  int32_t randomPlace();

  YUB_X master_;
  int32_t playerType_ = 0;
  YUB_X treeCache_;  // an earlier search tree; nothing stores one, so it stays empty
};

}  // namespace five
