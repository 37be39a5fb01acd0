// Window icons read from the data tree.
#include "host/screen/data_tree_icon.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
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
  // Read as the PNG it is, without guessing: guessing loads every image-format plug-in of the
  // toolkit (and libtiff, libwebp, libmng and lcms2 with them) before the first window shows.
  // A file that is not there is no icon (the reader would complain on standard error).
  QFile picture(QString::fromUtf8(os->c_str()));
  if (!picture.open(QIODevice::ReadOnly)) return QIcon();
  QImageReader reader(&picture, "png");
  reader.setAutoDetectImageFormat(false);
  const QImage image = reader.read();
  return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

}  // namespace hostgui
