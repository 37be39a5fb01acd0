// Command lines of outside programs.
#include "program_lines.h"

#include "objmodel/named_call.h"
#include "objmodel/paths.h"
#include "objmodel/value.h"

namespace browser::programs {

std::string programFolder() {
  std::string folder;
  objmodel::getExeFolder(folder);
  return folder;
}

std::string resolvedWithBackslashes(const std::string& pagePath) {
  std::string resolved;
  objmodel::resolvePagePath(pagePath.c_str(), resolved);
  for (char& c : resolved)
    if (c == '/') c = '\\';  // never the second byte of a GBK character (those are >= 0x40)
  return resolved;
}

void winExec(const std::string& line) {
  YUB_X text(line.c_str());
  objmodel::sendRuntime("Util::winExec", nullptr, {&text});
}

}  // namespace browser::programs
