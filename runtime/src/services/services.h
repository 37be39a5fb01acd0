// The runtime's services that need large libraries (Qt, the audio and speech stacks, curl,
// ICU, FreeXL, systemd, libsmbclient) live in a library of their own, yubRuntimeServices, loaded when a
// script first uses one of them: an empty script then starts without loading any of those
// libraries. The utility module reaches them only through this table.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sys/sessions.h"
#include "util/desktop/cursor_backend.h"
#include "util/desktop/dialog_provider.h"
#include "util/desktop/sound_player.h"
#include "util/desktop/speech_engine.h"
#include "util/network/download.h"
#include "util/network/neighbours.h"
#include "util/workbooks/workbook.h"

namespace runtime::services {

// Every entry is set. Both libraries are built together, so the layout is shared; `size`
// only guards against a stray library of another build.
struct Table {
  uint32_t size = sizeof(Table);
  std::shared_ptr<util::CursorBackend> (*makeCursorBackend)();
  std::shared_ptr<util::DialogProvider> (*makeDialogProvider)();
  std::shared_ptr<util::SoundPlayer> (*makeSoundPlayer)(util::AudioSettings settings);
  std::shared_ptr<util::SpeechEngine> (*makeSpeechEngine)();
  std::shared_ptr<sys::SessionBackend> (*systemSessions)();
  bool (*downloadToFile)(const std::string& url, const std::string& targetOsPath,
                         util::download::Mode mode) noexcept;
  std::u16string (*toTraditional)(std::u16string_view text);
  std::u16string (*toSimplified)(std::u16string_view text);
  std::optional<util::workbook::Workbook> (*readXlsx)(int fd);
  std::optional<util::workbook::Workbook> (*readXls)(int fd);
  void (*postWindowMessage)(int32_t window, uint32_t message, uint64_t wParam,
                            int64_t lParam) noexcept;
  std::vector<util::neighbours::Entry> (*browseNetwork)(std::chrono::milliseconds deadline) noexcept;
};

// The table, the library loaded on the first call (from the folder of the library this code
// is in, or linked into the program itself). Null when it cannot be loaded: one line goes to
// the debugger output, and each service then fails as it does without a device.
const Table* table() noexcept;

}  // namespace runtime::services

// The services library's one export.
extern "C" const runtime::services::Table* YUB_runtimeServices() noexcept;
