// Window icons read from the data tree.
#include "hostgui/data_tree_icon.h"

#include <QPixmap>
#include <QString>
#include <optional>

#include "objmodel/paths.h"
#include "platform/ospath.h"

namespace hostgui {

QIcon iconOfDataTree(const std::string& programFolder, const char* file) {
  std::string parent;
  if (!objmodel::getParentFolder(parent, programFolder.c_str())) return QIcon();
  std::optional<std::string> os = platform::osPathFor(parent + "/icon/" + file);
  if (!os) return QIcon();
  QPixmap image(QString::fromUtf8(os->c_str()));
  return image.isNull() ? QIcon() : QIcon(image);
}

}  // namespace hostgui
