// yubConsole: runs one console script or page template with the runtime and the modules
// found beside it, as the browser starts console scripts:
//
//   yubConsole SCRIPT
//
// Exit status 0 when the script compiled (and so ran), 1 on bad usage, a missing or
// unreadable script, a missing runtime or script engine, or a script that does not compile;
// each failure is one line on standard error.
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "host/runtime/gui_on_demand.h"
#include "host/scripts/host.h"
#include "host/scripts/script_path.h"
#include "platform/console_input.h"
#include "platform/ospath.h"

namespace {

int fail(const std::string& message) {
  std::fprintf(stderr, "yubConsole: %s\n", message.c_str());
  return 1;
}

std::string currentFolder() {
  std::string folder(platform::kMaxPath, '\0');
  if (::getcwd(folder.data(), folder.size()) == nullptr) return {};
  folder.resize(folder.find('\0'));
  return folder;
}

// Everything between loading the runtime and releasing it; the host's destructor
// unmounts and frees whatever this leaves, before the GUI application goes.
int runScript(const std::string& typed, const std::string& path) {
  // Page windows need a GUI application: with the SCADA module beside the host it is made
  // when a script first needs it. Without a display (and without a platform chosen by QT_QPA_PLATFORM) it runs offscreen, where
  // nobody answers dialogs: the runtime's message boxes and dialogs then keep their console
  // answers.
  hostkit::GuiOnDemand application(
      "yubConsole", hostscripts::isRegularFile(platform::programFolder() + "/yubSCADA.so"));
  std::string error;
  std::unique_ptr<hostscripts::RuntimeHost> host =
      hostscripts::RuntimeHost::open(platform::programFolder(), error);
  if (!host) return fail(error);

  for (const std::string& refused :
       host->mountPresent(hostscripts::kScriptModules, &hostkit::GuiOnDemand::make))
    std::fprintf(stderr, "yubConsole: warning: the runtime refused the module %s\n",
                 hostscripts::shownPath(refused).c_str());

  const char* compile =
      hostscripts::isPageTemplate(path) ? "SE::compileFileYubx" : "SE::compileFile";
  if (!host->answers(compile))
    return fail("no script engine (" +
                hostscripts::shownPath(platform::programFolder() + "/yubScriptEngine.so") + ")");

  YUB_X pathValue(path), result;
  uint8_t compiled = host->call(compile, &result, {&pathValue});
  result.clear();  // a returned object is let go while its library is still loaded
  if (compiled != 1) return fail(hostscripts::shownTyped(typed) + " did not compile");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: yubConsole SCRIPT\n");
    return 1;
  }
  // The script's console is this program's standard input.
  platform::claimConsoleInput();
  const std::string typed = argv[1];
  const std::string path = hostscripts::systemScriptPath(typed, currentFolder());
  // A file the engine cannot read would only be said not to compile.
  const std::string named = hostscripts::shownTyped(typed);
  int status = !hostscripts::isRegularFile(path)      ? fail("cannot open " + named)
               : !hostscripts::isReadableScript(path) ? fail("cannot read " + named)
                                                      : runScript(typed, path);
  if (std::fflush(stdout) != 0) return fail("cannot write standard output");
  return status;
}
