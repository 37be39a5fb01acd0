// The browser's own texts in GBK, as its windows, folders and pages hold them. One place, so
// that every part of the host writes the same bytes.
#pragma once

namespace browser::texts {

// 岚歌(Vantorel)浏览器( --基于佐夫文(YUB)构造-- ): the application title.
inline constexpr char kAppTitle[] =
    "\xe1\xb0\xb8\xe8(Vantorel)\xe4\xaf\xc0\xc0\xc6\xf7( --\xbb\xf9\xd3\xda\xd7\xf4\xb7\xf2"
    "\xce\xc4(YUB)\xb9\xb9\xd4\xec-- )";
// 关于 岚歌(Vantorel)浏览器( --基于佐夫文(YUB)构造-- ): the about box's caption.
inline constexpr char kAboutCaption[] =
    "\xb9\xd8\xd3\xda \xe1\xb0\xb8\xe8(Vantorel)\xe4\xaf\xc0\xc0\xc6\xf7( --\xbb\xf9\xd3\xda"
    "\xd7\xf4\xb7\xf2\xce\xc4(YUB)\xb9\xb9\xd4\xec-- )";
// 岚歌(Vantorel)浏览器 1.0 版: the about box's first line.
inline constexpr char kAboutFirstLine[] =
    "\xe1\xb0\xb8\xe8(Vantorel)\xe4\xaf\xc0\xc0\xc6\xf7 1.0 \xb0\xe6";
// 岚歌(Vantorel)浏览器 -- 当前用户: the frame's caption before the user's name.
inline constexpr char kUserTitlePrefix[] =
    "\xe1\xb0\xb8\xe8(Vantorel)\xe4\xaf\xc0\xc0\xc6\xf7 -- \xb5\xb1\xc7\xb0\xd3\xc3\xbb\xa7: ";
// "默认 " (with its blank): the title of the desktop a user starts with.
inline constexpr char kDefaultDesktopTitle[] = "\xc4\xac\xc8\xcf ";
// 不能启动程序：: the status text before the path or name of an outside program that could
// not be started.
inline constexpr char kProgramNotStartedText[] = "\xb2\xbb\xc4\xdc\xc6\xf4\xb6\xaf\xb3\xcc\xd0\xf2\xa3\xba";
// 错误: 文件的路径里有 GBK 字符集里没有的字, 未打开页面!: a file named on the command line
// whose path the system's GBK text cannot hold.
inline constexpr char kPathNotGbk[] =
    "\xb4\xed\xce\xf3: \xce\xc4\xbc\xfe\xb5\xc4\xc2\xb7\xbe\xb6\xc0\xef\xd3\xd0 GBK "
    "\xd7\xd6\xb7\xfb\xbc\xaf\xc0\xef\xc3\xbb\xd3\xd0\xb5\xc4\xd7\xd6, \xce\xb4\xb4\xf2"
    "\xbf\xaa\xd2\xb3\xc3\xe6!";
// The key of that desktop.
inline constexpr char kDefaultDesktopKey[] = "default";
// The page a fresh desktop opens.
inline constexpr char kHomePage[] = "/index.sca";
// The user a browser starts as.
inline constexpr char kFirstUser[] = "oruv";

}  // namespace browser::texts
