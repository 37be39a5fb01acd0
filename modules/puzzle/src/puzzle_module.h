// The sliding-block puzzle module object (namespace "HuaRongDao"): board conversions, block
// sizes and places, the goal test, the start positions and the move net, answering through
// one name table. It keeps no state between calls.
#pragma once
#include "objmodel/abi.h"

class YUB_Container;

class YUB_Module_HuaRongDao final : public YUB_IEntry {
public:
  YUB_Module_HuaRongDao() noexcept;
  ~YUB_Module_HuaRongDao();
  YUB_Module_HuaRongDao(const YUB_Module_HuaRongDao&) = delete;
  YUB_Module_HuaRongDao& operator=(const YUB_Module_HuaRongDao&) = delete;

  // The name table's handler for the name, called with this module; 0 for a null name,
  // more than ten arguments or an unknown name.
  uint8_t entry(YUB_CallRecord* record) noexcept override;

  const YUB_Container* table() const noexcept { return table_; }

private:
  YUB_Container* table_;  // owned; null when memory ran out at construction
};
