// The computer's login sessions: listing them and logging one off.
#include <memory>

#include "sys/sessions.h"
#include "util/family.h"
#include "util/handler.h"
#include "util/result_list.h"
#include "util/text/os_text.h"

namespace util {
namespace {

void describeSession(ObjectBuilder& record, const sys::SessionInfo& session) {
  record.setInt("sessionID", session.id);
  record.setText("userName", ostext::fromOs(session.userName));
}

uint8_t enumLocalSessions(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->argc != 0) return 0;
  if (noResultWanted(r)) return 1;
  return guarded([&]() -> uint8_t {
    return answerRecords(r, sys::sessionBackend()->list(), describeSession);
  });
}

// Asks for the session to end, without waiting for it; 1 when the request was taken.
uint8_t logoffLocalSession(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  int32_t id = 0;
  if (!argsAre(r, 1) || !intArg(r->argv[0], id)) return 0;
  return guarded([&]() -> uint8_t { return answerBool(r, sys::sessionBackend()->logoff(id)); });
}

constexpr Row kRows[] = {
    {"Util::enumLocalSessions", &enumLocalSessions},
    {"Util::logoffLocalSession", &logoffLocalSession},
};

}  // namespace

std::span<const Row> sessionRows() { return kRows; }

}  // namespace util
