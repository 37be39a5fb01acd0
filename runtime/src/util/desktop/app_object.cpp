// The application-object slot: a host registers its application object ("Util::setApp",
// the browser its frame) and scripts reach it with "Util::getApp".
#include "util/family.h"
#include "util/handler.h"

namespace util {
namespace {

// Keeps a counted reference in the module; a value that is not an object stores nothing
// and is refused with the result 0.
uint8_t setApp(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (!r->argv[0]->isObject()) {
    answerInt(r, 0);
    return 0;
  }
  if (moduleOf(self).app.assign(r->argv[0]) != 1) return answerInt(r, 0);
  return answerInt(r, 1);
}

// The stored object, or an object value holding nothing when none was stored.
uint8_t getApp(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (r->argc != 0) return 0;
  if (noResultWanted(r)) return 1;
  const YUB_X& app = moduleOf(self).app;
  if (app.isObject()) return r->result->assign(&app);
  return r->result->setObject(nullptr);
}

constexpr Row kRows[] = {
    {"Util::setApp", &setApp},
    {"Util::getApp", &getApp},
};

}  // namespace

std::span<const Row> appObjectRows() { return kRows; }

}  // namespace util
