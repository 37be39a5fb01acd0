// The five-in-a-row module object (namespace "Five"): makes judges and computer players,
// converts places into columns and rows, tells stones and tests boards for the end of the
// game, through one call table shared by every caller.
#pragma once
#include "objmodel/table_module.h"

class YUB_Module_Five final : public objmodel::TableModule {
public:
  YUB_Module_Five() noexcept;
};
