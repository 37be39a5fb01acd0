// The Content-Type a served file is sent with, chosen by its extension.
#pragma once
#include <string>
#include <string_view>

namespace httpserver {

// The type of a file by its extension, without regard to case; "application/octet-stream"
// for any other. Page templates answer with their output, whose type is kPageOutputType.
std::string contentTypeOf(std::string_view path);

// What a page template prints is the system's text.
inline constexpr const char* kPageOutputType = "text/html; charset=GBK";

}  // namespace httpserver
