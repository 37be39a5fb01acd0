// The five-in-a-row module object (namespace "Five"): makes judges and computer players,
// converts places into columns and rows, tells stones and tests boards for the end of the
// game, through one call table shared by every caller.
#pragma once
#include "objmodel/abi.h"

class YUB_Container;

class YUB_Module_Five final : public YUB_IEntry {
public:
  YUB_Module_Five() noexcept = default;
  ~YUB_Module_Five() = default;
  YUB_Module_Five(const YUB_Module_Five&) = delete;
  YUB_Module_Five& operator=(const YUB_Module_Five&) = delete;

  // The call table's handler for the name, called with this module; 0 for a null name,
  // more than ten arguments or a name not in the table.
  uint8_t entry(YUB_CallRecord* record) noexcept override;

  // Built on first use (thread-safe) and kept while the library is loaded.
  static const YUB_Container& getCallTable() noexcept;
};
