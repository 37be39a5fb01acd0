// Command lines of outside programs.
#include "program_lines.h"

#include "objmodel/named_call.h"
#include "objmodel/value.h"
#include "platform/command_line.h"
#include "browser/view/address_decision.h"

namespace browser::programs {

// Each call asks a fresh HostFacts.
std::string programFolder() { return HostFacts().programFolder(); }

std::string resolvedWithBackslashes(const std::string& pagePath) {
  HostFacts facts;
  return AddressDecider(facts).resolvedWithBackslashes(pagePath);
}

std::string consoleLine(const std::string& programFolder, const std::string& script) {
  return sys::quoteCommandProgram(programFolder + "/yubConsole.exe") + " " +
         sys::quoteCommandArgument(script, true);
}

bool winExec(const std::string& line) {
  YUB_X text(line.c_str()), started;
  int32_t answer = 0;
  // True only when the runtime call answers 1 and the result is a nonzero integer; a missing
  // runtime or a non-integer result gives false.
  return objmodel::sendRuntime("Util::winExec", &started, {&text}) == 1 &&
         started.getInt(answer) && answer != 0;
}

}  // namespace browser::programs
