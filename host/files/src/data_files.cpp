// The hosts' whole-file reader and writer over the platform's, on page paths.
#include "host/files/data_files.h"

#include "objmodel/paths.h"
#include "platform/whole_file.h"

namespace hostfiles {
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

}  // namespace hostfiles
