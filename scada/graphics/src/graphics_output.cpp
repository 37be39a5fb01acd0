// Graphics methods for text, images, device-context drawing (frame controls and edges) and
// the copy into a pixel image.
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>
#include <optional>
#include <string>

#include "scada/graphics/args.h"
#include "scada/graphics/bitmap.h"
#include "scada/graphics/direct_img.h"
#include "scada/graphics/gdip_brush.h"
#include "scada/graphics/gdip_color.h"
#include "scada/graphics/gdip_font.h"
#include "scada/graphics/gdip_image.h"
#include "scada/graphics/gdip_point.h"
#include "scada/graphics/gdip_rect.h"
#include "graphics_handlers.h"
#include "text_pieces.h"
#include "gui/dc.h"
#include "gui/qt_interop.h"
#include "objmodel/proxies.h"
#include "objmodel/stubs.h"
#include "platform/long_work.h"
#include "platform/thread_stop.h"
#include "scada/bricks/records/tables.h"

namespace graphics::draw {

namespace {

// Text is laid out from its top-left corner, whole: not clipped, not wrapped.
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip;

// The Windows rectangle of a rectangle-like object: each edge rounded half up.
gui::Rect windowsRect(YUB_IEntry* object) noexcept {
  Wrapper_YUB_IRect source(object);
  const double x = source.getX(), y = source.getY(), w = source.getWidth(),
               h = source.getHeight();
  auto edge = [](double v) {
    const double e = std::floor(v + 0.5);
    return static_cast<int>(std::clamp(e, -1e9, 1e9));
  };
  return {edge(x), edge(y), edge(x + w), edge(y + h)};
}

QRect qrect(const gui::Rect& r) {
  const gui::Rect n = r.normalized();
  return QRect(QPoint(n.left, n.top), QPoint(n.right - 1, n.bottom - 1));
}

// The colour key of "drawImageTransparent": an int or a text through "Util::toRGB", or a
// colour object; as the opaque ARGB value the image's pixels must match exactly.
bool colourKey(const YUB_CallRecord* r, int index, uint32_t& key) noexcept {
  YUB_IX* held = r->argv[index]->deref();
  uint32_t colorRef = 0;
  if (held->isInt() || held->isString()) {
    objmodel::sendUtil_toRGB(r->argv[index], colorRef);
  } else if (GDIP_Color* colour = GDIP_Color::fromObject(objectArg(r, index))) {
    const uint32_t c = colour->argb;
    colorRef = (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF);
  } else {
    return false;
  }
  key = 0xFF000000u | (colorRef & 0xFF) << 16 | (colorRef & 0xFF00) | ((colorRef >> 16) & 0xFF);
  return true;
}

}  // namespace

// (text, font, x, y, brush): answers 1 once the arguments fit, also when nothing can draw;
// 0 when a stop ended the drawing of a long text (what was drawn before it stays).
uint8_t drawString(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  std::string text;
  float x = 0, y = 0;
  if (!argsAre(r, 5) || !textArg(r, 0, text)) return 0;
  GDIP_Font* font = GDIP_Font::fromObject(objectArg(r, 1));
  if (font == nullptr || !floatArg(r, 2, x) || !floatArg(r, 3, y)) return 0;
  GDIP_Brush* brush = GDIP_Brush::fromObject(objectArg(r, 4));
  if (brush == nullptr) return 0;
  if (!font->usable() || text.empty()) return 1;
  GDIP_Graphics& g = graphicsOf(self);
  if (text.size() <= text::kTextPieceBytes) {
    g.paint([&](QPainter& p) {
      p.setFont(font->qtFont());
      p.setPen(QPen(brush->qtBrush(p), 1));
      p.drawText(QRectF(x, y, 0, 0), kTextFlags, gui::qtText(text));
    });
    return 1;
  }
  // A long text piece by piece, each placed by the boxes of those before it. The script
  // lock stays held: the bitmap, the font and the brush belong to script objects that
  // another thread could change or delete between two pieces.
  try {
    text::TextPieces pieces(text);
    text::PieceLayout layout(QFontMetricsF(font->qtFont()).leading());
    text::Piece piece;
    platform::LongWork work(platform::LongWork::Lock::Keep);
    while (pieces.next(piece)) {
      if (work.step()) return 0;
      const QPointF at = layout.origin(piece);
      const QString part = gui::qtText(piece.bytes);
      QRectF box;
      const bool drawn = g.paint([&](QPainter& p) {
        p.setFont(font->qtFont());
        p.setPen(QPen(brush->qtBrush(p), 1));
        p.drawText(QRectF(x + at.x(), y + at.y(), 0, 0), kTextFlags, part, &box);
      });
      if (!drawn) break;  // the surface went: nothing more can draw
      layout.add(piece, box.size());
    }
  } catch (...) {
  }
  return 1;
}

namespace {

// The size of the text's box laid out with the font: whole when the text is one piece, else
// piece by piece as long work. That work reads only its own copies of the text and the font,
// so the script lock is let go meanwhile. Nothing once a stop ended it.
std::optional<QSizeF> textSize(const QFont& font, const std::string& text) {
  const QFontMetricsF metrics(font);
  auto boxOf = [&](std::string_view bytes) {
    return metrics.boundingRect(QRectF(0, 0, 0, 0), kTextFlags, gui::qtText(bytes)).size();
  };
  if (text.size() <= text::kTextPieceBytes) return boxOf(text);
  text::TextPieces pieces(text);
  text::PieceLayout layout(metrics.leading());
  const platform::WorkEnd end = platform::runChunked(platform::LongWork::Lock::LetGo, [&] {
    text::Piece piece;
    if (!pieces.next(piece)) return platform::ChunkStep::Done;
    layout.origin(piece);
    layout.add(piece, boxOf(piece.bytes));
    return platform::ChunkStep::More;
  });
  if (end != platform::WorkEnd::Done) return std::nullopt;
  return layout.size();
}

}  // namespace

// (text, font, object): the object (made one when the value held none) gets cx and cy, the
// size of the text's box; the result is 1 when measured, else 0 (also when a stop ended the
// measuring of a long text).
uint8_t measureString(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  // The font first: a text of up to 64 MiB is not copied for a call that is refused anyway.
  if (!argsAre(r, 3)) return 0;
  GDIP_Font* font = GDIP_Font::fromObject(objectArg(r, 1));
  std::string text;
  if (font == nullptr || !textArg(r, 0, text)) return 0;
  // The value the argument refers to becomes the object, so the caller's variable sees it.
  objmodel::sendUtil_assureObject(static_cast<YUB_X*>(r->argv[2]->deref()));
  YUB_IEntry* target = objectArg(r, 2);
  if (target == nullptr) return 0;
  YUB_X cxKey("cx"), cyKey("cy"), zero(0.0);
  {
    Wrapper_YUB_IContainer out(target);
    out.clear();
    out.set(&cxKey, &zero);
    out.set(&cyKey, &zero);
  }
  int32_t measured = 0;
  if (graphicsOf(self).hasGraphics() && font->usable()) {
    try {
      const std::optional<QSizeF> box = textSize(QFont(font->qtFont()), text);
      // A long measure let the script lock go: the argument is read again, as another
      // thread may have given its variable another value meanwhile.
      target = objectArg(r, 2);
      if (box && target != nullptr) {
        Wrapper_YUB_IContainer out(target);
        YUB_X cx(box->width()), cy(box->height());
        out.set(&cxKey, &cx);
        out.set(&cyKey, &cy);
        measured = 1;
      }
    } catch (...) {
    }
  }
  putInt(r, measured);
  return 1;
}

// (image, point or rect object) / (image, x, y) / (image, x, y, width, height): 1 when the
// drawing was issued.
uint8_t drawImage(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!argsWithin(r, 2, 5) || r->argc == 4) return 0;
  GDIP_Image* image = GDIP_Image::fromEntry(objectArg(r, 0));
  GDIP_Graphics& g = graphicsOf(self);
  if (image == nullptr || !g.hasGraphics()) return 0;
  QRectF target;
  bool stretched = false;
  if (r->argc == 2) {
    YUB_IEntry* where = objectArg(r, 1);
    if (where == nullptr) return 0;
    if (saysType(where, "point")) {
      GDIP_Point* point = GDIP_Point::fromEntry(where);
      if (point == nullptr) return 0;
      target.moveTopLeft(point->toPointF());
    } else if (saysType(where, "rect")) {
      GDIP_Rect* rect = GDIP_Rect::fromEntry(where);
      if (rect == nullptr) return 0;
      const GdipRectF f = rect->toRectF();
      target = QRectF(f.x, f.y, f.width, f.height);
      stretched = true;
    } else {
      return 0;
    }
  } else {
    float v[4] = {0, 0, 0, 0};
    for (int i = 1; i < r->argc; ++i)
      if (!floatArg(r, i, v[i - 1])) return 0;
    target = QRectF(v[0], v[1], v[2], v[3]);
    stretched = r->argc == 5;
  }
  const QImage& frame = image->frame();
  if (frame.isNull()) return 1;
  g.paint([&](QPainter& p) {
    if (stretched)
      p.drawImage(target, frame);
    else
      p.drawImage(target.topLeft(), frame);
  });
  return 1;
}

// (image, x, y, colour): the image unscaled at the rounded position, its pixels exactly
// equal to the opaque colour left out.
uint8_t drawImageTransparent(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  GDIP_Graphics& g = graphicsOf(self);
  if (!argsAre(r, 4) || !g.hasGraphics() || objectArg(r, 0) == nullptr) return 0;
  GDIP_Image* image = GDIP_Image::fromEntry(objectArg(r, 0));
  uint32_t key = 0;
  float x = 0, y = 0;
  if (image == nullptr || !colourKey(r, 3, key) || !floatArg(r, 1, x) || !floatArg(r, 2, y))
    return 0;
  if (image->frame().isNull()) return 1;
  try {
    QImage keyed = image->frame().convertToFormat(QImage::Format_ARGB32);
    for (int row = 0; row < keyed.height(); ++row) {
      auto* line = reinterpret_cast<uint32_t*>(keyed.scanLine(row));
      for (int col = 0; col < keyed.width(); ++col)
        if (line[col] == key) line[col] = 0;
    }
    const QPoint at(static_cast<int>(std::trunc(x + 0.5)), static_cast<int>(std::trunc(y + 0.5)));
    g.paint([&](QPainter& p) { p.drawImage(at, keyed); });
  } catch (...) {
  }
  return 1;
}

namespace {

// Frame controls and edges: in device terms (no world transform) on the graphics' DC.
template <int32_t (*first)(const YUB_IX&), int32_t (*second)(const YUB_IX&),
          bool (gui::Dc::*op)(const gui::Rect&, unsigned, unsigned)>
uint8_t drawOnDc(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 3)) return 0;
  YUB_IEntry* object = objectArg(r, 0);
  if (object == nullptr) return 0;
  const unsigned a = static_cast<unsigned>(first(*r->argv[1]->deref()));
  const unsigned b = static_cast<unsigned>(second(*r->argv[2]->deref()));
  GDIP_Graphics& g = graphicsOf(self);
  if (!g.hasGraphics()) return 1;
  const gui::Rect rect = windowsRect(object);
  g.withDc(qrect(rect), [&](gui::Dc& dc) { (dc.*op)(rect, a, b); });
  return 1;
}

}  // namespace

uint8_t drawFrameControl(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  return drawOnDc<scadaEnum::dfcTypeOf, scadaEnum::dfcStateOf, &gui::Dc::drawFrameControl>(self,
                                                                                         r);
}

uint8_t drawEdge(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  return drawOnDc<scadaEnum::edgeTypeOf, scadaEnum::edgeFlagsOf, &gui::Dc::drawEdge>(self, r);
}

// A new pixel image holding the own bitmap's pixels; a graphics on a DC answers 0.
uint8_t toDirectImage(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 0)) return 0;
  GDIP_Graphics& g = graphicsOf(self);
  if (!g.ownsBitmap()) return 0;
  if (r->result == nullptr) return 1;
  YUB_X made;
  obtainNew("GDI::newDirectImage", made);
  OQ_DirectImg* image = OQ_DirectImg::fromEntry(made.getObject());
  if (image == nullptr) {
    made.clear();
    return 0;
  }
  fromBitmap(g.bitmap(), *image);
  giveResult(r, made);
  return 1;
}

}  // namespace graphics::draw
