// Reading the command line.
#include "httpserver/options.h"

#include <charconv>

#include "objmodel/paths.h"
#include "platform/ospath.h"

namespace httpserver {

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    if (name != "--port" && name != "--root") {
      error = "unknown argument " + name;
      return std::nullopt;
    }
    if (i + 1 == args.size()) {
      error = name + " needs a value";
      return std::nullopt;
    }
    const std::string& value = args[++i];
    if (name == "--root") {
      options.root = value;
      continue;
    }
    int port = -1;
    auto [end, failure] = std::from_chars(value.data(), value.data() + value.size(), port);
    if (failure != std::errc() || end != value.data() + value.size() || port < 0 ||
        port > 65535) {
      error = "bad port " + value;
      return std::nullopt;
    }
    options.port = port;
  }
  return options;
}

std::string defaultWebRoot() {
  std::string root;
  objmodel::resolvePagePath("/", root);  // "<parent of the program folder>/wwwroot/"
  return platform::toOsPath(root).value_or("");
}

}  // namespace httpserver
