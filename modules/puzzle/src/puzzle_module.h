// The sliding-block puzzle module object (namespace "HuaRongDao"): board conversions, block
// sizes and places, the goal test, the start positions and the move net, answering through
// one name table. It keeps no state between calls.
#pragma once
#include "objmodel/table_module.h"

class YUB_Module_HuaRongDao final : public objmodel::TableModule {
public:
  YUB_Module_HuaRongDao() noexcept;
};
