// The server's command line: yubHttpServer [--port N] [--root DIR] [--parent PID].
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace httpserver {

struct Options {
  int port = 90;     // the browser's addresses name port 90
  std::string root;  // operating-system path; "" means the web root beside the program folder
  // The process that started the server and that it ends with (the browser: however the
  // browser ends, its server does not stay behind holding the port); 0: none.
  int parent = 0;
};

// The options of the arguments (without the program name); nullopt with the reason in error
// for an unknown argument, a missing value, a port outside 0..65535 (0: any free port) or a
// parent that is no process id.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

// The default web root: the "wwwroot" folder of the program folder's parent, where the
// browser's "/" page paths lead, as an operating-system path.
std::string defaultWebRoot();

}  // namespace httpserver
