// The API documentation beside the program: a folder of script files and one LIST file per
// subset, whose rows name an API (element 0) and its script file in the folder (element 1).
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "objmodel/value.h"

namespace scripttool {

struct ApiSubset {
  const char* text;      // the combo text, as the tool has always shown it
  const char* listFile;  // the list file inside the folder; null for the folder listing
};

// The fourteen subsets in combo order; entry 0 lists the folder's "*.yub" files.
inline constexpr std::array<ApiSubset, 14> kApiSubsets = {{
    {"All Apis", nullptr},
    {"Math Apis", "/math.lst"},
    {"String Apis", "/string.lst"},
    {"System Apis", "/system.lst"},
    {"Console Apis", "/console.lst"},
    {"File Apis", "/file.lst"},
    {"Network Apis", "/network.lst"},
    {"Color  Apis", "/color.lst"},  // two spaces, as the tool always showed it
    {"Db Apis", "/db.lst"},
    {"Container Apis", "/container.lst"},
    {"ODBC Apis", "/odbc.lst"},
    {"INI Apis", "/INI.lst"},
    {"SQLite3 Apis", "/SQLite3.lst"},
    {"StdDA3 Apis", "/StdDA3.lst"},
}};

// "<parent of the program folder>/doc/yubScript/APIs" ("C:/app/bin" gives
// "C:/app/doc/yubScript/APIs").
std::string apiDocFolder(const std::string& programFolder);

// The names of the folder's ordinary files whose extension is ".yub" (any case), in the
// order of their names without regard to ASCII case; empty for a missing folder.
std::vector<std::string> listApiScripts(const std::string& folder);

class ApiCatalog {
public:
  explicit ApiCatalog(std::string folder) : folder_(std::move(folder)) {}

  const std::string& folder() const { return folder_; }

  // The list box entries for a combo entry: the folder listing for entry 0 or no selection,
  // element 0 of each row of the subset's list file (read with "Util::loadLISTFile", kept as
  // the API list) for entries 1 to 13, and the same reading of an empty path for any other.
  // Rows that are not objects or whose element 0 is not a string are skipped.
  std::vector<std::string> fill(int subset);

  // The current API file: none without a list selection (row < 0); for combo entry < 1 the
  // folder + "/" + the selected list text; otherwise element 1 of row `row` of the API list
  // when it is a string, placed in the folder.
  std::optional<std::string> currentFile(int subset, int row, const std::string& rowText) const;

  // Creates the empty file "<folder>/<name>.yub" when no file of that path exists; true when
  // it made one (the list is then filled again). An empty name, or a file that cannot be
  // made, gives false.
  bool addApi(const std::string& name) const;

  // Lets the API list go (while the runtime is still there).
  void release() { apiList_.clear(); }

private:
  std::string folder_;
  YUB_X apiList_;
};

}  // namespace scripttool
