// One page open in the editor: its path (empty for an untitled document, which shows the
// shared default page; its first save asks for a name, and no save writes that page) and its
// title. Every view of the page shares it.
#pragma once
#include <string>

namespace pageeditor {

// The page an untitled document stands for.
inline constexpr char kDefaultPage[] = "/system/scadaLib/default.SCA";

struct PageDocument {
  std::string path;   // system text: drive form, or a "\" page path
  std::string title;  // the file name, or the untitled name

  // The file the views load and save (an untitled page's views only load it).
  std::string pagePath() const { return path.empty() ? std::string(kDefaultPage) : path; }
};

// The title of a page path: its file name (after the last "/" or "\").
std::string titleOfPath(const std::string& path);

}  // namespace pageeditor
