// The site lists of a user folder. Names are GBK, as the system holds them; making and
// listing folders is the platform's (platform/folders.h).
#pragma once
#include <string>
#include <vector>

namespace objmodel {

// Empties list and fills it with the names of the entries of folder that are not folders
// and match "webSites*.lst" without regard to ASCII case, sorted byte-wise. False when
// there is none or the folder cannot be listed.
bool listWebSiteLists(const std::string& folder, std::vector<std::string>& list) noexcept;

}  // namespace objmodel
