// The media module object (namespace "Media"): file metadata and media players. Its call
// table is a member, filled in the constructor and destroyed with the object.
#pragma once
#include "objmodel/abi.h"

class YUB_Container;

class YUB_Module_Media final : public YUB_IEntry {
public:
  YUB_Module_Media() noexcept;
  ~YUB_Module_Media();
  YUB_Module_Media(const YUB_Module_Media&) = delete;
  YUB_Module_Media& operator=(const YUB_Module_Media&) = delete;

  // The call table's handler for the name, called with this module; 0 for an unsound record
  // or a name the table lacks.
  uint8_t entry(YUB_CallRecord* record) noexcept override;

  const YUB_Container* table() const noexcept { return table_; }

private:
  void buildCallTable() noexcept;

  YUB_Container* table_ = nullptr;  // owned; null when memory ran out at construction
};
