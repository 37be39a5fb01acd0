// A tiny module made by the export macro. Its constructor greets the runtime (which shows
// the runtime pointer is stored before the object is made); it answers "runtimeIs" (one
// data value: true when it is this library's runtime pointer).
#include <string_view>

#include "objmodel/module_export.h"

namespace {

class FixtureModule final : public YUB_IEntry {
public:
  FixtureModule() noexcept { objmodel::sendRuntime("Fixture::constructed", nullptr); }

  uint8_t entry(YUB_CallRecord* r) noexcept override {
    if (!objmodel::recordIsSound(r) || r->argc != 1 || r->argv[0] == nullptr) return 0;
    if (std::string_view(r->name) != "runtimeIs") return 0;
    if (r->result) r->result->setInt(r->argv[0]->getData() == objmodel::runtimeEntry() ? 1 : 0);
    return 1;
  }
};

}  // namespace

YUB_MODULE_EXPORTS(FixtureModule)
