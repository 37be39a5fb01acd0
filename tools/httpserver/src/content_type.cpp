// The extensions the web root serves and their types.
#include "httpserver/content_type.h"

#include <algorithm>

namespace httpserver {
namespace {

// One extension, written with its dot and in lower case, and the type answered for it.
struct TypeRow {
  const char* extension;
  const char* type;
};

constexpr TypeRow kTypes[] = {
    {".html", "text/html"},       {".htm", "text/html"},
    {".css", "text/css"},         {".js", "text/javascript"},
    {".txt", "text/plain"},       {".xml", "text/xml"},
    {".json", "application/json"}, {".png", "image/png"},
    {".jpg", "image/jpeg"},       {".jpeg", "image/jpeg"},
    {".gif", "image/gif"},        {".bmp", "image/bmp"},
    {".ico", "image/x-icon"},     {".svg", "image/svg+xml"},
    {".wav", "audio/wav"},        {".mp3", "audio/mpeg"},
    {".mp4", "video/mp4"},        {".pdf", "application/pdf"},
    {".zip", "application/zip"},
};

// ASCII letters only, without regard to locale, so the bytes of a GBK name pass unchanged.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// The extension runs from the last dot, unless a "/" or "\" comes after it: "a.b/c" has none.
// "/x/Page.HTML" gives ".html", so "text/html"; "pack.tar.gz" gives ".gz", so the octet-stream
// default.
std::string contentTypeOf(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
    return "application/octet-stream";
  std::string extension(path.substr(dot));
  std::transform(extension.begin(), extension.end(), extension.begin(), lower);
  // The comparison is exact, so a name ending in "." matches no row.
  for (const TypeRow& row : kTypes)
    if (extension == row.extension) return row.type;
  return "application/octet-stream";
}

}  // namespace httpserver
