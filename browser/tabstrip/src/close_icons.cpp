// Loading the shared close icons.
#include "browser/tabstrip/close_icons.h"

#include <string>

#include "objmodel/paths.h"

namespace tabstrip {

namespace {

gui::Image loadWebRootImage(const char* path) {
  std::string full;
  objmodel::resolvePagePath(path, full);
  return gui::loadImage(full);
}

}  // namespace

CloseIcons loadCloseIcons() {
  return {loadWebRootImage("/icon/closeGrey.png"), loadWebRootImage("/icon/close.gif")};
}

const CloseIcons& sharedCloseIcons() {
  // Never freed: images hold no window-system resources, so they may outlive the application.
  static const CloseIcons* icons = new CloseIcons(loadCloseIcons());
  return *icons;
}

}  // namespace tabstrip
