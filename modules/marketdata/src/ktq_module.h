// The market-data module object (namespace "KTQ"): hands scripts frame data receivers and
// keeps the process-wide default receiver, configured and playing, until the module is freed.
#pragma once
#include <string>

#include "objmodel/abi.h"
#include "objmodel/value.h"

class YUB_Container;

class YUB_Module_KTQ final : public YUB_IEntry {
public:
  YUB_Module_KTQ() noexcept;
  ~YUB_Module_KTQ();  // lets the default receiver go
  YUB_Module_KTQ(const YUB_Module_KTQ&) = delete;
  YUB_Module_KTQ& operator=(const YUB_Module_KTQ&) = delete;

  uint8_t entry(YUB_CallRecord* record) noexcept override;

  const YUB_Container* table() const noexcept { return table_; }
  YUB_X& defaultReceiver() noexcept { return defaultReceiver_; }

  // The configuration the default receiver loads: the program folder followed by
  // "/DataRec_ThirdParty_Dll_Test.ini" (the folder is written with "/" separators, which
  // this platform keeps).
  static std::string defaultConfigPath();

private:
  YUB_Container* table_;  // owned; null when memory ran out at construction
  YUB_X defaultReceiver_;  // counts one reference to the default receiver once made
};
