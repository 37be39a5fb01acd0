// The user's site lists: which files of a user folder hold the sites `$$cmds` gains
// (FrameModel::loadWebSiteLists). Names are GBK, as the system holds them.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace browser {

// True for a file name of the form "webSites*.lst", in any ASCII letter case.
bool isWebSiteList(std::string_view name);

// The names of the entries of folder (a system path, listed by its path) that are not
// folders and are site lists, sorted byte-wise; empty when there is none or the folder cannot
// be listed.
std::vector<std::string> webSiteListsIn(const std::string& folder);

}  // namespace browser
