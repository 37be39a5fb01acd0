// The question about a script that holds the GUI thread (platform/script_watch.h), for the
// programs whose windows scripts drive: the browser, the page editor and the script tool.
#pragma once
#include <functional>
#include <string>

#include "gui/export.h"
#include "platform/script_watch.h"

namespace gui {

// Watches the calling thread, the GUI thread, from now on (after the QApplication exists;
// nothing on another thread or without one): a timer reports each pass of its event loops
// to the watch, and a script that holds the thread for the limit
// (platform::ScriptWatch::limitFromEnvironment) brings up the message box
// kSlowScriptTitle, which asks whether to stop it or wait, in the interface's language.
// kSlowScriptStop is the default button (Return takes it); kSlowScriptWait, Esc and closing
// the box let the script go on. With YUB_QUESTION_LOG naming a file, each question appends
// its title, text and buttons there (UTF-8, a line each), for the display tests.
GUI_API void watchSlowScripts();

// The box's texts (GBK).
// 脚本运行时间过长
inline constexpr char kSlowScriptTitle[] =
    "\xbd\xc5\xb1\xbe\xd4\xcb\xd0\xd0\xca\xb1\xbc\xe4\xb9\xfd\xb3\xa4";
// 停止脚本
inline constexpr char kSlowScriptStop[] = "\xcd\xa3\xd6\xb9\xbd\xc5\xb1\xbe";
// 等待
inline constexpr char kSlowScriptWait[] = "\xb5\xc8\xb4\xfd";
// 一个脚本使这个程序停止了响应：
inline constexpr char kSlowScriptAsk[] =
    "\xd2\xbb\xb8\xf6\xbd\xc5\xb1\xbe\xca\xb9\xd5\xe2\xb8\xf6\xb3\xcc\xd0\xf2\xcd\xa3"
    "\xd6\xb9\xc1\xcb\xcf\xec\xd3\xa6\xa3\xba";
// 停止这个脚本，还是等它运行完？
inline constexpr char kSlowScriptChoice[] =
    "\xcd\xa3\xd6\xb9\xd5\xe2\xb8\xf6\xbd\xc5\xb1\xbe\xa3\xac\xbb\xb9\xca\xc7\xb5\xc8"
    "\xcb\xfc\xd4\xcb\xd0\xd0\xcd\xea\xa3\xbf";

// Puts the question about the script `what` names (GBK) in its box and answers what the user
// chose; the question watchSlowScripts installs, for a program that installs its own in
// front of it (the page editor stops a runaway it already asked about without asking).
GUI_API platform::ScriptWatch::Answer askAboutSlowScript(const std::string& what);
// As above; `answered` is told the user's answer the moment it is given, while the box's own
// event loop may still be below a script that loop ran meanwhile (a copy of the same runaway
// that waits for this answer rather than asking again).
GUI_API platform::ScriptWatch::Answer askAboutSlowScript(
    const std::string& what, const std::function<void(platform::ScriptWatch::Answer)>& answered);

// The box's text for the script `what` names (GBK): kSlowScriptAsk, the script, and
// kSlowScriptChoice, with an empty line between them.
GUI_API std::string slowScriptQuestionText(const std::string& what);

}  // namespace gui
