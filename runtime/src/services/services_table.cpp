// The services library's table: each entry the implementation that needs a large library.
#include "services/services.h"

#include "util/desktop/gui_bridge.h"
#include "util/text/chinese_forms.h"

namespace util {
std::shared_ptr<CursorBackend> makeSystemCursors();
std::shared_ptr<DialogProvider> makeSystemDialogs();
std::shared_ptr<SpeechEngine> makeSpeechdEngine();
}  // namespace util
namespace sys {
std::shared_ptr<SessionBackend> systemSessions();
}  // namespace sys

// Default visibility keeps the symbol findable by dlsym even where the library hides its other
// symbols.
extern "C" __attribute__((visibility("default"))) const runtime::services::Table*
YUB_runtimeServices() noexcept {
  // A function-local static is built once, with thread-safe initialisation, and lives until exit,
  // so the loader may keep this pointer for the whole process.
  static const runtime::services::Table table = [] {
    // `size` keeps its default of sizeof(Table), the value the loader compares before it accepts
    // the table.
    runtime::services::Table t;
    t.makeCursorBackend = &util::makeSystemCursors;
    t.makeDialogProvider = &util::makeSystemDialogs;
    t.makeSoundPlayer = &util::makeFluidSynthPlayer;
    t.makeSpeechEngine = &util::makeSpeechdEngine;
    t.systemSessions = &sys::systemSessions;
    t.downloadToFile = &util::download::toFile;
    t.toTraditional = &util::chinese::toTraditional;
    t.toSimplified = &util::chinese::toSimplified;
    t.readXlsx = &util::workbook::readXlsx;
    t.readXls = &util::workbook::readXls;
    t.postWindowMessage = &util::guibridge::postWindowMessage;
    t.browseNetwork = &util::neighbours::browseNetwork;
    return t;
  }();
  return &table;
}
