// The cursor services: system and file cursors by handle, the current cursor, the wait
// cursor, showing and hiding, and the mouse position. Without a GUI they do nothing and
// report failure (handles 0, position not read).
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/ospath.h"
#include "util/desktop/cursor_backend.h"
#include "util/family.h"
#include "util/files/file_entries.h"
#include "util/files/path_args.h"
#include "util/handler.h"
#include "util/text/gbk_text.h"

namespace util {
namespace {

// The system cursor names scripts use, matched without regard to case.
struct SystemCursorName {
  std::string_view name;
  CursorShape shape;
};
constexpr SystemCursorName kSystemCursors[] = {
    {"AppStarting", CursorShape::AppStarting}, {"Arrow", CursorShape::Arrow},
    {"Crosshair", CursorShape::Crosshair},     {"Hand", CursorShape::Hand},
    {"Help", CursorShape::Help},               {"IBeam", CursorShape::IBeam},
    {"Icon", CursorShape::Icon},               {"No", CursorShape::No},
    {"Size", CursorShape::Size},               {"SizeAll", CursorShape::SizeAll},
    {"SizeNESW", CursorShape::SizeNESW},       {"SizeNS", CursorShape::SizeNS},
    {"SizeNWSE", CursorShape::SizeNWSE},       {"SizeWE", CursorShape::SizeWE},
    {"UpArrow", CursorShape::UpArrow},         {"Wait", CursorShape::Wait},
};

std::optional<CursorShape> systemCursorNamed(std::string_view name) {
  for (const SystemCursorName& entry : kSystemCursors)
    if (text::equalNoCase(entry.name, name)) return entry.shape;
  return std::nullopt;
}

// The wait-cursor marker and the display counter live as long as the library. The
// counter follows the Windows rule: the cursor shows while it is 0 or more.
std::mutex gStateLock;
bool gWaitMarker = false;
int32_t gDisplayCount = 0;

// The state is decided under the lock and the backend called after it: the backend waits
// for the GUI thread, which may itself be waiting for this lock.
uint8_t beginWaitCursor(YUB_IEntry*, YUB_CallRecord*) noexcept {
  return guarded([]() -> uint8_t {
    auto backend = cursorBackend();
    if (!backend->available()) return 1;
    {
      std::lock_guard<std::mutex> hold(gStateLock);
      if (gWaitMarker) return 1;
      gWaitMarker = true;
    }
    backend->showWait(true);
    return 1;
  });
}

uint8_t endWaitCursor(YUB_IEntry*, YUB_CallRecord*) noexcept {
  return guarded([]() -> uint8_t {
    auto backend = cursorBackend();
    {
      std::lock_guard<std::mutex> hold(gStateLock);
      if (!gWaitMarker) return 1;
      gWaitMarker = false;
    }
    if (backend->available()) backend->showWait(false);
    return 1;
  });
}

// (name): the shared handle of a system cursor; 0 for a name not in the table.
uint8_t loadSystemCursor(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  std::string name;
  if (!textArg(r->argv[0], name)) return 0;
  return guarded([&]() -> uint8_t {
    std::optional<CursorShape> shape = systemCursorNamed(name);
    auto backend = cursorBackend();
    if (!shape || !backend->available()) return answerInt(r, 0);
    return answerInt(r, backend->loadSystem(*shape));
  });
}

// (path under the path rule): the handle of a .cur or .ani cursor; 0 on failure.
uint8_t loadCursorFromFile(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  std::string path;
  if (!textArg(r->argv[0], path)) return 0;
  return guarded([&]() -> uint8_t {
    auto backend = cursorBackend();
    std::optional<std::string> os = entries::osPath(pageRulePath(path));
    if (!os || !backend->available()) return answerInt(r, 0);
    return answerInt(r, backend->loadFile(*os));
  });
}

uint8_t getCursor(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->argc != 0) return 0;
  if (noResultWanted(r)) return 1;
  return guarded([&]() -> uint8_t {
    auto backend = cursorBackend();
    return answerInt(r, backend->available() ? backend->current() : 0);
  });
}

// (handle): makes it current; the previous handle (0 without a GUI or for a dead handle).
uint8_t setCursor(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  int32_t handle = 0;
  if (!intArg(r->argv[0], handle)) return 0;
  return guarded([&]() -> uint8_t {
    auto backend = cursorBackend();
    return answerInt(r, backend->available() ? backend->set(handle) : 0);
  });
}

// Moves the display counter by step and shows or hides the cursor when it crosses 0.
uint8_t moveDisplayCount(int32_t step) noexcept {
  return guarded([&]() -> uint8_t {
    auto backend = cursorBackend();
    if (!backend->available()) return 1;
    bool wasShown, shown;
    {
      std::lock_guard<std::mutex> hold(gStateLock);
      wasShown = gDisplayCount >= 0;
      gDisplayCount += step;
      shown = gDisplayCount >= 0;
    }
    if (shown != wasShown) backend->showCursor(shown);
    return 1;
  });
}

uint8_t showCursor(YUB_IEntry*, YUB_CallRecord*) noexcept { return moveDisplayCount(1); }
uint8_t hideCursor(YUB_IEntry*, YUB_CallRecord*) noexcept { return moveDisplayCount(-1); }

// (handle): 0 is ignored; system cursors are shared and stay.
uint8_t destroyCursor(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  int32_t handle = 0;
  if (!intArg(r->argv[0], handle)) return 0;
  return guarded([&]() -> uint8_t {
    auto backend = cursorBackend();
    if (handle != 0 && backend->available()) backend->destroy(handle);
    return 1;
  });
}

// (out x, out y): the position in screen coordinates as reals; result 0 and the outs
// untouched when it cannot be read.
uint8_t getCursorPos(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  return guarded([&]() -> uint8_t {
    auto backend = cursorBackend();
    double x = 0, y = 0;
    if (!backend->available() || !backend->position(x, y)) return answerInt(r, 0);
    r->argv[0]->deref()->setReal(x);
    r->argv[1]->deref()->setReal(y);
    return answerInt(r, 1);
  });
}

constexpr Row kRows[] = {
    {"Util::beginWaitCursor", &beginWaitCursor},
    {"Util::endWaitCursor", &endWaitCursor},
    {"Util::loadSystemCursor", &loadSystemCursor},
    {"Util::loadCursorFromFile", &loadCursorFromFile},
    {"Util::getCursor", &getCursor},
    {"Util::setCursor", &setCursor},
    {"Util::showCursor", &showCursor},
    {"Util::hideCursor", &hideCursor},
    {"Util::destroyCursor", &destroyCursor},
    {"Util::getCursorPos", &getCursorPos},
};

}  // namespace

std::span<const Row> cursorRows() { return kRows; }

}  // namespace util
