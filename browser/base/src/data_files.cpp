// The browser's whole-file reader and writer over the platform's.
#include "base/data_files.h"

#include "objmodel/paths.h"
#include "platform/whole_file.h"

namespace browser {
namespace {

std::string resolved(const std::string& path) {
  std::string full;
  objmodel::resolvePagePath(path.c_str(), full);
  return full;
}

}  // namespace

bool readFileToString(const std::string& path, std::string& text) {
  return platform::readFileToString(resolved(path), text);
}

bool writeStringToFile(const std::string& path, const std::string& text) {
  return platform::writeStringToFile(resolved(path), text);
}

}  // namespace browser
