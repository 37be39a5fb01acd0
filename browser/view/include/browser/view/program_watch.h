// Outside programs the view starts and then watches: the page editor, Notepad++ (through its
// launcher, which hands the file to the desktop's opener and ends as the opener ends) and
// the other web browsers (or their stand-in, the desktop's opener). Such a program may start
// and still fail: a launcher whose opener finds no program for the file ends with a failure
// status. The view hears of it and says why in the status bar. GUI thread only, but for the
// watching itself.
#pragma once
#include <QObject>
#include <functional>
#include <string>
#include <vector>

namespace browser {

// How a watched program ended, when it failed: its exit code (-1 when a signal ended it) and
// the signal that ended it (0 when it exited).
struct ProgramFailure {
  int exitCode = -1;
  int signal = 0;
};

// 退出码 (exit code) and 被信号 N 结束 (ended by signal N).
inline constexpr char kExitCodeText[] = "\xcd\xcb\xb3\xf6\xc2\xeb ";
inline constexpr char kSignalText[] = "\xb1\xbb\xd0\xc5\xba\xc5 ";
inline constexpr char kSignalEndText[] = " \xbd\xe1\xca\xf8";
// 没有打开 <file>：, before why a launcher did not open the user's file.
inline constexpr char kNotOpenedText[] = "\xc3\xbb\xd3\xd0\xb4\xf2\xbf\xaa ";
// 页面编辑器出错结束：
inline constexpr char kEditorFailedText[] =
    "\xd2\xb3\xc3\xe6\xb1\xe0\xbc\xad\xc6\xf7\xb3\xf6\xb4\xed\xbd\xe1\xca\xf8\xa3\xba";
// 没有用 <program> 打开当前页面：
inline constexpr char kNotOpenedWithText[] = "\xc3\xbb\xd3\xd0\xd3\xc3 ";
inline constexpr char kNotOpenedWithEndText[] =
    " \xb4\xf2\xbf\xaa\xb5\xb1\xc7\xb0\xd2\xb3\xc3\xe6\xa3\xba";
// ： between a lead-in and the reason.
inline constexpr char kColon[] = "\xa3\xba";

// Why a program failed, in Chinese (GBK). An opener's exit codes are the desktop opener's
// (xdg-open): 1 a wrong command line, 2 a missing file, 3 a missing tool, 4 no program could
// open it; each is told, with the code in brackets. Any other program: its exit code, or the
// signal that ended it.
std::string programFailureText(const ProgramFailure& failure, bool opener);

// Starts the program (operating-system texts, the program a path) without waiting for it:
// in a session of its own, standard input from /dev/null, no other inherited descriptor,
// default signal handling. When it ends with a failure (a non-zero exit or a signal),
// `failed` runs on the GUI thread, queued to `receiver`, unless the receiver is gone by
// then. False when it could not be started.
bool startWatched(const std::vector<std::string>& argv, QObject* receiver,
                  std::function<void(const ProgramFailure&)> failed);

// The program file (a path of the system, GBK: "Z:/x/npp/notepad++.exe"; a missing ".exe"
// program is tried without the suffix, as "Util::winExec" does) started with its arguments
// (GBK) by startWatched. False when there is no such program or it could not be started.
bool startProgramWatched(const std::string& program, const std::vector<std::string>& arguments,
                         QObject* receiver, std::function<void(const ProgramFailure&)> failed);

// What "Util::shellExecute" does with a file and its parameters (GBK: a program started with
// them, or anything else handed to the desktop's opener), started by startWatched; `opener`
// tells whether the desktop's opener stands in (its exit codes then mean what
// programFailureText says). False when nothing could be started.
bool openWatched(const std::string& file, const std::string& parameters, QObject* receiver,
                 std::function<void(const ProgramFailure&, bool opener)> failed);

// Tests: while set, startProgramWatched hands the program's command line (the program and
// each argument quoted where they need it, as "Util::winExec" reads a line) to the recorder
// instead of starting it, and openWatched hands it "shell", the file and the parameters; each
// answers what the recorder answers (null: programs are started).
void recordProgramStarts(std::function<bool(const std::string& line)> recorder);

}  // namespace browser
