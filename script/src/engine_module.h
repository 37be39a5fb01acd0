// The script-engine module object (namespace "SE"): compile-and-run of script texts, files
// and page templates, and new script runners, answering through one name table.
#pragma once
#include "objmodel/abi.h"

class YUB_Container;

class YUB_Module_ScriptEngine final : public YUB_IEntry {
public:
  YUB_Module_ScriptEngine() noexcept;
  ~YUB_Module_ScriptEngine();
  YUB_Module_ScriptEngine(const YUB_Module_ScriptEngine&) = delete;
  YUB_Module_ScriptEngine& operator=(const YUB_Module_ScriptEngine&) = delete;

  // The name table's handler for the name (exact, case-sensitive), called with this module;
  // 0 for a null name, more than ten arguments or a name not in the table, without a
  // message.
  uint8_t entry(YUB_CallRecord* record) noexcept override;

  const YUB_Container* table() const noexcept { return table_; }

private:
  YUB_Container* table_;  // owned; null when memory ran out at construction
};
