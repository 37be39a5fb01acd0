// Running a program as a child process and collecting what it wrote: the golden-script
// driver and the console host's tests start yubConsole this way.
#pragma once
#include <string>
#include <vector>

namespace golden {

struct ProcessResult {
  int status = -1;   // the exit status; 128 + the signal that ended it; -1 when it did not start
  std::string out;   // everything written to standard output
  std::string err;   // everything written to standard error
};

// Runs program with the arguments (argv[0] is the program path), standard input from
// /dev/null, in workFolder when one is given, and waits for it to end.
ProcessResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workFolder = {});

}  // namespace golden
