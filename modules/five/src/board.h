// CBoard: the script face of a board of places ("getPlace", "getPlaceState", "getSize",
// "toString", "delete"). Every board the module makes is a part of a judge or of a game
// record and lives exactly as long as it; a part refuses "delete".
#pragma once
#include <cstdint>

#include "grid.h"
#include "objmodel/abi.h"

namespace five {

class CJudge;

class CBoard final : public YUB_IEntry {
public:
  // A zeroed width x height board. owner: the judge that embeds it, or null. part: the
  // board belongs to another object, which frees it.
  CBoard(int32_t width, int32_t height, CJudge* owner, bool part);
  ~CBoard();
  CBoard(const CBoard&) = delete;
  CBoard& operator=(const CBoard&) = delete;

  uint8_t entry(YUB_CallRecord* record) noexcept override;

  const Grid& grid() const noexcept { return grid_; }
  Grid& grid() noexcept { return grid_; }
  int32_t width() const noexcept { return grid_.width; }
  int32_t height() const noexcept { return grid_.height; }
  CJudge* owner() const noexcept { return owner_; }
  bool isPart() const noexcept { return part_; }

  // Every cell back to empty.
  void empty() noexcept;

private:
  Grid grid_;
  CJudge* owner_;
  bool part_;
};

}  // namespace five
