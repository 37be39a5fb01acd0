// The tool's own texts in the interface's language (GBK): its questions and messages, and the
// menu it adds. The texts the dialog has always had ("Test YUB Script", "File", "Debug", ...)
// stay as they are.
#pragma once

namespace scripttool::texts {

// The question before typed text is dropped: this, a line end, what drops it, then kSaveItFirst.
// 编辑器里的脚本是在这里输入的，没有保存在任何文件里。
inline constexpr char kTypedScriptKeptNowhere[] =
    "\xb1\xe0\xbc\xad\xc6\xf7\xc0\xef\xb5\xc4\xbd\xc5\xb1\xbe\xca\xc7\xd4\xda"
    "\xd5\xe2\xc0\xef\xca\xe4\xc8\xeb\xb5\xc4\xa3\xac\xc3\xbb\xd3\xd0\xb1\xa3"
    "\xb4\xe6\xd4\xda\xc8\xce\xba\xce\xce\xc4\xbc\xfe\xc0\xef\xa1\xa3";
// 之前，先把它保存到文件吗？
inline constexpr char kSaveItFirst[] =
    "\xd6\xae\xc7\xb0\xa3\xac\xcf\xc8\xb0\xd1\xcb\xfc\xb1\xa3\xb4\xe6\xb5\xbd"
    "\xce\xc4\xbc\xfe\xc2\xf0\xa3\xbf";
// What drops typed text: another API's script,
// 用另一个脚本替换它
inline constexpr char kAnotherScriptReplacesIt[] =
    "\xd3\xc3\xc1\xed\xd2\xbb\xb8\xf6\xbd\xc5\xb1\xbe\xcc\xe6\xbb\xbb\xcb\xfc";
// the tool's end,
// 关闭工具
inline constexpr char kToolCloses[] = "\xb9\xd8\xb1\xd5\xb9\xa4\xbe\xdf";
// a file loaded.
// 用载入的文件替换它
inline constexpr char kLoadedFileReplacesIt[] =
    "\xd3\xc3\xd4\xd8\xc8\xeb\xb5\xc4\xce\xc4\xbc\xfe\xcc\xe6\xbb\xbb\xcb\xfc";
// A save that failed: this, the file's path, then kSentenceEnd.
// 无法把脚本写入 
inline constexpr char kNotWritten[] = "\xce\xde\xb7\xa8\xb0\xd1\xbd\xc5\xb1\xbe\xd0\xb4\xc8\xeb ";
// 。
inline constexpr char kSentenceEnd[] = "\xa1\xa3";
// The menu holding the About item.
// 帮助
inline constexpr char kHelpMenu[] = "\xb0\xef\xd6\xfa";

}  // namespace scripttool::texts
