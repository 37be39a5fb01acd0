// The market-data module object (namespace "KTQ"): hands scripts frame data receivers and
// keeps the process-wide default receiver, configured and playing, until the module is freed.
#pragma once
#include <string>

#include "objmodel/table_module.h"
#include "objmodel/value.h"

class YUB_Module_KTQ final : public objmodel::TableModule {
public:
  YUB_Module_KTQ() noexcept;
  ~YUB_Module_KTQ();  // lets the default receiver go (before the table goes)

  YUB_X& defaultReceiver() noexcept { return defaultReceiver_; }

  // The configuration the default receiver loads: the program folder followed by
  // "/DataRec_ThirdParty_Dll_Test.ini" (the folder is written with "/" separators, which
  // this platform keeps).
  static std::string defaultConfigPath();

private:
  YUB_X defaultReceiver_;  // counts one reference to the default receiver once made
};
