// Reading the command line.
#include "httpserver/options.h"

#include <charconv>

#include "objmodel/paths.h"
#include "platform/ospath.h"

namespace httpserver {

// Each name takes the argument after it as its value, and a name given twice keeps its last value.
// An unknown name, a missing value or a bad number ends the reading with error set and no options
// returned.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    if (name != "--port" && name != "--root" && name != "--parent") {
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
    int number = -1;
    auto [end, failure] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The value counts only when every character is a digit of the number: "90x" and "" are
    // refused. "-5" is read but then fails the range checks below, and a number too big for int
    // fails with result_out_of_range.
    const bool whole = failure == std::errc() && end == value.data() + value.size();
    if (name == "--parent") {
      if (!whole || number <= 0) {
        error = "bad process id " + value;
        return std::nullopt;
      }
      options.parent = number;
      continue;
    }
    // Port 0 is accepted; it asks the system for a free port.
    if (!whole || number < 0 || number > 65535) {
      error = "bad port " + value;
      return std::nullopt;
    }
    options.port = number;
  }
  return options;
}

std::string defaultWebRoot() {
  std::string root;
  objmodel::resolvePagePath("/", root);  // "<parent of the program folder>/wwwroot/"
  // The result is an empty string when the path cannot be turned into a system path.
  return platform::toOsPath(root).value_or("");
}

}  // namespace httpserver
