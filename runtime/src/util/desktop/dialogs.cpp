// The dialog services: message boxes, the colour dialog and the open-file dialog. The
// handlers read and check arguments; the dialogs themselves are the provider's.
#include <cstdint>
#include <string>

#include "util/desktop/dialog_provider.h"
#include "util/desktop/file_filter.h"
#include "util/family.h"
#include "util/files/path_args.h"
#include "util/handler.h"

namespace util {
namespace {

// One value shown as "Util::toString" gives it; no owner, an empty caption.
uint8_t alert(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  return guarded([&]() -> uint8_t {
    std::string text;
    if (!textOf(r->argv[0], text)) return 0;
    dialogProvider()->messageBox(0, text, "");
    return 1;
  });
}

// (owner, text[, caption]): the owner is a window handle when the first argument is an int.
uint8_t messageBox(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->argc != 2 && r->argc != 3) return 0;
  if (!objmodel::argsPresent(r)) return 0;
  return guarded([&]() -> uint8_t {
    int32_t owner = 0;
    if (!intArg(r->argv[0], owner)) owner = 0;
    std::string text, caption;
    if (!textOf(r->argv[1], text)) return 0;
    if (r->argc == 3 && !textOf(r->argv[2], caption)) return 0;
    dialogProvider()->messageBox(owner, text, caption);
    return 1;
  });
}

// ([initial colour]): the chosen colour, 0 when cancelled.
uint8_t selectColor(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->argc > 1 || !objmodel::argsPresent(r)) return 0;
  int32_t initial = 0;
  if (r->argc == 1 && !r->argv[0]->getInt(initial)) return 0;
  return guarded([&]() -> uint8_t {
    auto chosen = dialogProvider()->selectColor(static_cast<uint32_t>(initial));
    return answerInt(r, chosen ? static_cast<int32_t>(*chosen) : 0);
  });
}

// ([initial file[, filter]]): the chosen full path with "\" separators, "" when cancelled.
uint8_t selectFile(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->argc > 2 || !objmodel::argsPresent(r)) return 0;
  return guarded([&]() -> uint8_t {
    std::string initial, filter;
    if (r->argc >= 1 && !textArg(r->argv[0], initial)) return 0;
    if (r->argc == 2 && !textArg(r->argv[1], filter)) return 0;
    if (!initial.empty()) {
      initial = pageRulePath(initial);
      for (char& c : initial)
        if (c == '/') c = '\\';
    }
    auto chosen = dialogProvider()->selectFile(initial, toQtFileFilter(filter));
    return answerText(r, chosen.value_or(std::string()));
  });
}

constexpr Row kRows[] = {
    {"Util::messageBox", &messageBox},
    {"Util::alert", &alert},
    {"Util::selectFile", &selectFile},
    {"Util::selectColor", &selectColor},
};

}  // namespace

std::span<const Row> dialogRows() { return kRows; }

}  // namespace util
