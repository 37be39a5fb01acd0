// The SCADA module object (namespaces "SCADA" and "GDI"): page windows, dialogs, bare
// bricks, the design tool and the graphics factories, through one name table of 24 names
// in their fixed order, built once.
#pragma once
#include <memory>

#include "objmodel/abi.h"

class YUB_Container;

class YUB_Module_SCADA final : public YUB_IEntry {
public:
  // Installs the QtWebEngine web view for the HTML bricks (unless a host installed one), and
  // has the program's end cancel every page worker thread still running (before its windows
  // close, so none waits for a worker's call).
  YUB_Module_SCADA() noexcept;
  // Stops and waits for every page worker thread still running: the runtime frees what
  // they use after the module's end.
  ~YUB_Module_SCADA();
  YUB_Module_SCADA(const YUB_Module_SCADA&) = delete;
  YUB_Module_SCADA& operator=(const YUB_Module_SCADA&) = delete;

  // The table's handler for the record's name, called with this module; 0 for an unsound
  // record or a name not in the table.
  uint8_t entry(YUB_CallRecord* record) noexcept override;

  static const YUB_Container& getCallTable() noexcept;

private:
  std::shared_ptr<void> programEnd_;
};
