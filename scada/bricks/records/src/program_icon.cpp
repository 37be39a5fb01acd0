// Program icons: a Windows program's own icon from its resources; on Linux the desktop
// entry's icon, else the icon of the file's type.
#include "program_icon.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractFileIconProvider>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <cstdint>
#include <memory>

#include "gui/qt_interop.h"
#include "pe_icons.h"

namespace scada_records {

namespace {

// The canonical path of the program a desktop entry's command names; empty when none. A bare
// name is looked up on PATH; a leading "env" and its VAR=value words are skipped.
QString programOfCommand(const QString& command) {
  QStringList words = command.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (!words.isEmpty() && words.front() == QLatin1String("env")) {
    words.pop_front();
    while (!words.isEmpty() && words.front().contains(QLatin1Char('='))) words.pop_front();
  }
  if (words.isEmpty()) return {};
  QString program = words.front();
  if (program.size() >= 2 && program.startsWith(QLatin1Char('"')) &&
      program.endsWith(QLatin1Char('"')))
    program = program.mid(1, program.size() - 2);
  if (!program.startsWith(QLatin1Char('/'))) program = QStandardPaths::findExecutable(program);
  return program.isEmpty() ? QString() : QFileInfo(program).canonicalFilePath();
}

// The Icon= of the first desktop entry that runs the program at canonical; empty when none.
QString desktopIconFor(const QString& canonical) {
  for (const QString& folder :
       QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
    QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      QFile file(it.next());
      if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
      QTextStream in(&file);
      bool inEntry = false, runsIt = false;
      QString icon;
      while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
          inEntry = line == QLatin1String("[Desktop Entry]");
          continue;
        }
        if (!inEntry) continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0) continue;
        const QString key = line.left(eq).trimmed(), value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("Icon"))
          icon = value;
        else if ((key == QLatin1String("Exec") || key == QLatin1String("TryExec")) &&
                 programOfCommand(value) == canonical)
          runsIt = true;
      }
      if (runsIt && !icon.isEmpty()) return icon;
    }
  }
  return {};
}

// Without a desktop session (no platform theme) Qt looks for icon themes only in its own
// resources and names no theme, or only hicolor, the theme every other one inherits and
// which holds few icons of its own. The themes are then looked for where the desktop keeps
// them (~/.icons, icons/ of the XDG data folders), and the theme is the one Debian's desktop
// uses when it is installed (it inherits hicolor), else hicolor.
void assureIconTheme() {
  QStringList paths = QIcon::themeSearchPaths();
  bool onDisk = false;
  for (const QString& folder : paths) onDisk = onDisk || !folder.startsWith(QLatin1Char(':'));
  if (!onDisk) {
    paths.prepend(QDir::homePath() + QStringLiteral("/.icons"));
    paths += QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                       QStringLiteral("icons"), QStandardPaths::LocateDirectory);
    QIcon::setThemeSearchPaths(paths);
  }
  const QString named = QIcon::themeName();
  if (!named.isEmpty() && named != QLatin1String("hicolor")) return;
  for (const QString& folder : paths)
    if (QFileInfo::exists(folder + QStringLiteral("/Adwaita/index.theme"))) {
      QIcon::setThemeName(QStringLiteral("Adwaita"));
      return;
    }
  if (named.isEmpty()) QIcon::setThemeName(QStringLiteral("hicolor"));
}

gui::Image toGuiImage(const QImage& image) {
  if (image.isNull()) return {};
  const QImage picture = image.convertToFormat(QImage::Format_ARGB32);
  std::vector<gui::Argb> pixels;
  pixels.reserve(size_t(picture.width()) * size_t(picture.height()));
  for (int y = 0; y < picture.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    pixels.insert(pixels.end(), row, row + picture.width());
  }
  return gui::Image::fromArgb(picture.width(), picture.height(), pixels);
}

}  // namespace

bool isProgramFile(const std::string& osPath) {
  struct stat st {};
  return ::stat(osPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         ::access(osPath.c_str(), X_OK) == 0;
}

gui::Image programIcon(const std::string& osPath, int index) {
  // A file with icons of its own (a Windows program) shows them, and only them.
  const pe::ProgramFileIcon own = pe::programFileIcon(osPath, index);
  if (own.outcome != pe::IconLookup::Outcome::NoIcons) return toGuiImage(own.image);
  if (index < 0) return {};
  // Icons become pixmaps, which only the GUI thread of a GUI application may make.
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (app == nullptr || QThread::currentThread() != app->thread()) return {};
  const QFileInfo info(QString::fromStdString(osPath));
  if (!info.isFile()) return {};
  assureIconTheme();
  QIcon icon;
  const QString named = desktopIconFor(info.canonicalFilePath());
  if (!named.isEmpty())
    icon = named.startsWith(QLatin1Char('/')) ? QIcon(named) : QIcon::fromTheme(named);
  if (icon.isNull()) icon = QAbstractFileIconProvider().icon(info);
  // The provider asks the theme only where the desktop prefers theme icons for files (GNOME,
  // KDE); elsewhere the same look-up: the type's icon, else its generic one.
  if (icon.isNull()) {
    // The type by name and content, the content read through one descriptor opened without
    // waiting: a name looked at again could name a FIFO by then.
    const std::unique_ptr<QFile> file = gui::openRegularQtFile(osPath);
    if (file == nullptr) return {};
    const QMimeType type = QMimeDatabase().mimeTypeForFileNameAndData(info.fileName(), file.get());
    icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
  }
  if (icon.isNull()) return {};
  QList<QSize> sizes = icon.availableSizes();
  std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) {
    return int64_t{a.width()} * a.height() > int64_t{b.width()} * b.height();
  });
  sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
  if (sizes.isEmpty()) sizes.push_back(QSize(32, 32));
  if (index >= sizes.size()) return {};
  return toGuiImage(icon.pixmap(sizes[index]).toImage());
}

}  // namespace scada_records
