// The texts of the server's error answers, in the interface's language (GBK bytes, sent as
// text/plain; charset=GBK after the status number and a blank): what the browser shows when a
// file, a page or a place for the connection cannot be had. The status lines keep HTTP's own
// reason phrases.
#pragma once
#include <string>

namespace httpserver::texts {

// 400: a request that cannot be read:
// 请求的格式不正确
inline constexpr char kBadRequest[] =
    "\xc7\xeb\xc7\xf3\xb5\xc4\xb8\xf1\xca\xbd\xb2\xbb\xd5\xfd\xc8\xb7";
// 404: no such file in the web root:
// 找不到这个文件
inline constexpr char kNotFound[] = "\xd5\xd2\xb2\xbb\xb5\xbd\xd5\xe2\xb8\xf6\xce\xc4\xbc\xfe";
// 405, a method other than GET, HEAD and POST:
// 这里只回答 GET、HEAD 和 POST 请求
inline constexpr char kMethodNotAllowed[] =
    "\xd5\xe2\xc0\xef\xd6\xbb\xbb\xd8\xb4\xf0 GET\xa1\xa2HEAD \xba\xcd POST "
    "\xc7\xeb\xc7\xf3";
// 408: a connection whose request did not come, or not whole, in time:
// 等待请求的时间已到，连接已关闭
inline constexpr char kRequestTimeout[] =
    "\xb5\xc8\xb4\xfd\xc7\xeb\xc7\xf3\xb5\xc4\xca\xb1\xbc\xe4\xd2\xd1\xb5\xbd"
    "\xa3\xac\xc1\xac\xbd\xd3\xd2\xd1\xb9\xd8\xb1\xd5";
// 411: a body sent without a length:
// 上传的内容必须注明长度
inline constexpr char kLengthRequired[] =
    "\xc9\xcf\xb4\xab\xb5\xc4\xc4\xda\xc8\xdd\xb1\xd8\xd0\xeb\xd7\xa2\xc3\xf7"
    "\xb3\xa4\xb6\xc8";
// 413: a body past the limit:
// 请求的内容太大
inline constexpr char kTooLarge[] = "\xc7\xeb\xc7\xf3\xb5\xc4\xc4\xda\xc8\xdd\xcc\xab\xb4\xf3";
// 421: a Host that is not this machine's loopback address:
// 这个服务器只回答发给本机回环地址的请求
inline constexpr char kMisdirected[] =
    "\xd5\xe2\xb8\xf6\xb7\xfe\xce\xf1\xc6\xf7\xd6\xbb\xbb\xd8\xb4\xf0\xb7\xa2"
    "\xb8\xf8\xb1\xbe\xbb\xfa\xbb\xd8\xbb\xb7\xb5\xd8\xd6\xb7\xb5\xc4\xc7\xeb"
    "\xc7\xf3";
// 431: a head past the limits:
// 请求头太大
inline constexpr char kHeadTooLarge[] = "\xc7\xeb\xc7\xf3\xcd\xb7\xcc\xab\xb4\xf3";
// 503: no place for a new connection:
// 服务器正忙：所有连接都在应答中，请稍后再试
inline constexpr char kBusy[] =
    "\xb7\xfe\xce\xf1\xc6\xf7\xd5\xfd\xc3\xa6\xa3\xba\xcb\xf9\xd3\xd0\xc1\xac"
    "\xbd\xd3\xb6\xbc\xd4\xda\xd3\xa6\xb4\xf0\xd6\xd0\xa3\xac\xc7\xeb\xc9\xd4"
    "\xba\xf3\xd4\xd9\xca\xd4";
// 503: a connection closed to make room for a new one:
// 服务器为新的连接让出了这个连接的位置，请重新发送请求
inline constexpr char kMadeRoom[] =
    "\xb7\xfe\xce\xf1\xc6\xf7\xce\xaa\xd0\xc2\xb5\xc4\xc1\xac\xbd\xd3\xc8\xc3"
    "\xb3\xf6\xc1\xcb\xd5\xe2\xb8\xf6\xc1\xac\xbd\xd3\xb5\xc4\xce\xbb\xd6\xc3"
    "\xa3\xac\xc7\xeb\xd6\xd8\xd0\xc2\xb7\xa2\xcb\xcd\xc7\xeb\xc7\xf3";
// 500: a page template that cannot be read or does not compile (the page's path follows):
// 无法运行这个页面：
inline constexpr char kPageFailed[] =
    "\xce\xde\xb7\xa8\xd4\xcb\xd0\xd0\xd5\xe2\xb8\xf6\xd2\xb3\xc3\xe6\xa3\xba";
// 503: a page stopped at its time limit (the page's path follows):
// 页面运行超过了时间限制，已被停止：
inline constexpr char kPageStopped[] =
    "\xd2\xb3\xc3\xe6\xd4\xcb\xd0\xd0\xb3\xac\xb9\xfd\xc1\xcb\xca\xb1\xbc\xe4"
    "\xcf\xde\xd6\xc6\xa3\xac\xd2\xd1\xb1\xbb\xcd\xa3\xd6\xb9\xa3\xba";
// 500: a page that printed past the limit (the page's path follows):
// 页面输出的内容超过了上限，已被停止：
inline constexpr char kPageTooLarge[] =
    "\xd2\xb3\xc3\xe6\xca\xe4\xb3\xf6\xb5\xc4\xc4\xda\xc8\xdd\xb3\xac\xb9\xfd"
    "\xc1\xcb\xc9\xcf\xcf\xde\xa3\xac\xd2\xd1\xb1\xbb\xcd\xa3\xd6\xb9\xa3\xba";
// 503: every page thread busy for as long as a page may run:
// 别的页面占用着所有页面线程，请稍后再试
inline constexpr char kPagesBusy[] =
    "\xb1\xf0\xb5\xc4\xd2\xb3\xc3\xe6\xd5\xbc\xd3\xc3\xd7\xc5\xcb\xf9\xd3\xd0"
    "\xd2\xb3\xc3\xe6\xcf\xdf\xb3\xcc\xa3\xac\xc7\xeb\xc9\xd4\xba\xf3\xd4\xd9"
    "\xca\xd4";

// The text of an error answer: the status number, a blank and the status's text above
// (HTTP's reason phrase for a status without one).
std::string errorText(int status);

}  // namespace httpserver::texts
