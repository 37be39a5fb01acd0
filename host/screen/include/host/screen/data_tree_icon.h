// The programs' window icons, kept in the data tree beside the program folder.
#pragma once
#include <QIcon>
#include <string>

namespace hostgui {

// A window icon of the data tree: "<parent of the program folder>/icon/<file>"; a null icon
// when it cannot be read. The browser carries "yubBrowser.png", the page editor
// "yubSCADA_Tool.png" and its documents "yubSCADA_Page.png".
QIcon iconOfDataTree(const std::string& programFolder, const char* file);

}  // namespace hostgui
