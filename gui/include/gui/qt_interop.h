// Qt views of the drawing layer's values, for the parts of the system that use Qt directly
// (page windows, graphics objects). Everything else includes the Qt-free headers only.
#pragma once
#include <QFont>
#include <QImage>
#include <QRegion>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "gui/export.h"
#include "gui/font.h"
#include "gui/image.h"
#include "gui/region.h"

class QFile;
class QPainter;

namespace gui {

class Dc;

// The image's pixels (ARGB32 premultiplied). Writing through the non-const form changes the
// image. Keep no shallow QImage copy of an image an ImageDc draws on: the painter writes into
// the shared pixels, and a copy that later detaches leaves the painter behind.
GUI_API QImage& qtImage(Image& image);
GUI_API const QImage& qtImage(const Image& image);

GUI_API const QRegion& qtRegion(const Region& region);
GUI_API Region regionFromQt(const QRegion& region);

// The real font of a description (pixel size from the cell height, face substituted).
GUI_API QFont qtFont(const FontDesc& font);

// Runs `draw` on the Qt painter behind a DC that paints (an ImageDc), for the parts that
// draw beyond the DC's calls: the painter comes with the DC's window origin as its transform
// and the DC's clip, and goes back to the DC's own state however `draw` ends. False, nothing
// drawn, for a DC that does not paint (a recording one).
GUI_API bool withQtPainter(Dc& dc, const std::function<void(QPainter&)>& draw);

// GBK bytes as a Qt string: the one place system text becomes UTF-16.
GUI_API QString qtText(std::string_view gbk);
// A Qt string as GBK bytes: a character GBK lacks becomes "?".
GUI_API std::string gbkText(const QString& text);

// The regular file at an operating-system path, open for reading as a Qt device, for the
// readers that take a device (images, GIF frame delays): the open never waits and only a
// regular file is taken (platform::openRegularFile), so a FIFO without a writer never holds
// the caller and a device or folder is never read. Null when it cannot be opened or is no
// regular file. A reader given the device decides the format from the content, or from
// formatOfName's answer for the path.
GUI_API std::unique_ptr<QFile> openRegularQtFile(const std::string& osPath);
// The lower-case extension of a path (without the dot), as a reader's format hint.
GUI_API QByteArray formatOfName(const std::string& osPath);

}  // namespace gui
