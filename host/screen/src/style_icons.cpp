// The Fusion style's standard icons read as the PNG pictures they are (style_icons.h).
#include "host/screen/style_icons.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleOption>
#include <QWidget>
#include <initializer_list>

namespace hostgui {
namespace {

// A PNG read without guessing its format; null when it cannot be read (a picture that is
// not there is looked for no further: the reader would complain on standard error).
QImage readPng(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QImageReader reader(&file, "png");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

// The pictures the style makes an icon of, by size, as the toolkit holds them.
struct Pictures {
  QStyle::StandardPixmap which;
  const char* themeName;  // the icon theme's name, which the style asks first; null for none
  const char* folder;
  const char* file;       // "<file>-<size>.png"
  const char* rtlFile;    // the pictures for right-to-left layouts, when they differ
  std::initializer_list<int> sizes;
};

constexpr const char* kCommon = ":/qt-project.org/styles/commonstyle/images/";

const Pictures kPictures[] = {
    {QStyle::SP_FileIcon, "text-x-generic", kCommon, "file", nullptr, {16, 32, 128}},
    {QStyle::SP_DialogOpenButton, "document-open", kCommon, "standardbutton-open", nullptr,
     {16, 32, 128}},
    {QStyle::SP_DialogSaveButton, "document-save", kCommon, "standardbutton-save", nullptr,
     {16, 32, 128}},
    {QStyle::SP_BrowserReload, "view-refresh", kCommon, "refresh", nullptr, {24, 32}},
    {QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, kCommon, "toolbar-ext-h",
     "toolbar-ext-h-rtl", {8, 16, 32}},
    {QStyle::SP_TitleBarMaxButton, nullptr, kCommon, "titlebar-max", nullptr, {16, 32, 48}},
};

class PngIconStyle final : public QProxyStyle {
public:
  using QProxyStyle::QProxyStyle;

  QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                     const QWidget* widget) const override {
    // Made afresh each time, as the style does (a theme set later is asked first then too).
    const bool rtl = (option != nullptr ? option->direction : QGuiApplication::layoutDirection()) ==
                     Qt::RightToLeft;
    QIcon icon = fromPictures(which, rtl, option, widget);
    return icon.isNull() ? QProxyStyle::standardIcon(which, option, widget) : icon;
  }

private:
  // The icon from the style's pictures; null when the style would make it otherwise (another
  // icon, the theme's, or pictures this toolkit does not hold).
  QIcon fromPictures(StandardPixmap which, bool rtl, const QStyleOption* option,
                     const QWidget* widget) const {
    QIcon icon;
    if (which == SP_TitleBarMenuButton) {
      // The small drawn picture, then the toolkit's logo.
      const QPixmap small = baseStyle()->standardPixmap(which, option, widget);
      const QImage logo =
          readPng(QStringLiteral(":/qt-project.org/qmessagebox/images/qtlogo-64.png"));
      if (small.isNull() || logo.isNull()) return {};
      icon.addPixmap(small);
      icon.addPixmap(QPixmap::fromImage(logo));
      return icon;
    }
    for (const Pictures& pictures : kPictures) {
      if (pictures.which != which) continue;
      if (pictures.themeName != nullptr && QIcon::hasThemeIcon(QLatin1String(pictures.themeName)))
        return {};
      const char* file = rtl && pictures.rtlFile != nullptr ? pictures.rtlFile : pictures.file;
      for (int size : pictures.sizes) {
        const QImage image = readPng(QStringLiteral("%1%2-%3.png")
                                         .arg(QLatin1String(pictures.folder), QLatin1String(file))
                                         .arg(size));
        if (image.isNull()) return {};
        icon.addPixmap(QPixmap::fromImage(image));
      }
      return icon;
    }
    return {};
  }

};

}  // namespace

void readStyleIconsAsPng() {
  QStyle* style = QApplication::style();
  if (style == nullptr || style->name() != QLatin1String("fusion")) return;
  // The application takes the layer (and the Fusion style under it) as its own.
  QApplication::setStyle(new PngIconStyle(style->name()));
}

}  // namespace hostgui
