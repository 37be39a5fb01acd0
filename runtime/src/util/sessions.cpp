// The computer's login sessions: listing them and logging one off.
#include <memory>

#include "sys/sessions.h"
#include "util/family.h"
#include "util/handler.h"
#include "util/os_text.h"
#include "util/result_list.h"

namespace util {
namespace {

uint8_t enumLocalSessions(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->argc != 0) return 0;
  if (noResultWanted(r)) return 1;
  try {
    ObjectBuilder list;
    for (const sys::SessionInfo& session : sys::sessionBackend()->list()) {
      ObjectBuilder record;
      record.setInt("sessionID", session.id);
      record.setText("userName", ostext::fromOs(session.userName));
      list.add(record);
    }
    return list.answer(r);
  } catch (...) {
    return 0;
  }
}

// Asks for the session to end, without waiting for it; 1 when the request was taken.
uint8_t logoffLocalSession(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1) || !r->argv[0]->isInt()) return 0;
  int32_t id = 0;
  if (!r->argv[0]->getInt(id)) return 0;
  try {
    return answerBool(r, sys::sessionBackend()->logoff(id));
  } catch (...) {
    return 0;
  }
}

constexpr Row kRows[] = {
    {"Util::enumLocalSessions", &enumLocalSessions},
    {"Util::logoffLocalSession", &logoffLocalSession},
};

}  // namespace

std::span<const Row> sessionRows() { return kRows; }

}  // namespace util
