// gui::ImageDc: the device context that paints. One QPainter on an ARGB32 premultiplied image
// (raster engine, shapes without antialiasing, 96 dpi, device pixel ratio 1): a page's back
// buffer, or a bitmap drawn on by scripts.
#pragma once
#include <memory>

#include "gui/dc.h"

namespace gui {

class GUI_API ImageDc final : public Dc {
public:
  // A back buffer of its own, width x height, every pixel opaque black (as a fresh Windows
  // bitmap); sides below 1 count as 1.
  ImageDc(int width, int height);
  // Draws on the given bitmap, which must outlive the DC; a null image gets a 1 x 1 one.
  explicit ImageDc(Image& target);
  ~ImageDc() override;

  // The picture drawn so far (the target given at construction, or the own buffer).
  const Image& image() const;
  int width() const;
  int height() const;

  void rectangle(const Rect& r) override;
  void roundRect(const Rect& r, int cornerWidth, int cornerHeight) override;
  void ellipse(const Rect& r) override;
  void polygon(std::span<const Point> points) override;
  void arc(const Rect& box, Point radialStart, Point radialEnd) override;
  void polyBezier(std::span<const Point> points) override;
  void patBlt(const Rect& r, PatRop rop) override;
  void drawFocusRect(const Rect& r) override;
  bool drawEdge(const Rect& r, unsigned edge, unsigned flags) override;
  void textOut(Point p, std::string_view gbkText, const Rect* clipTo = nullptr) override;

  void fillArgb(const RectF& r, Argb color) override;
  void fillGradient(const RectF& r, PointF p1, Argb c1, PointF p2, Argb c2) override;
  void outlineArgb(const RectF& r, Argb color) override;
  void drawImage(const Image& image, const RectF& r) override;
  void drawImage(const Image& image, PointF p) override;
  void fillTexture(const RectF& r, const Image& image, WrapMode wrap) override;

  struct Impl;

protected:
  void line(Point from, Point to) override;
  void drawTextLine(Point p, const MnemonicText& text, const Rect* clipTo) override;
  void viewChanged() override;

private:
  // withQtPainter (qt_interop.h) reaches the painter through it.
  friend struct ImageDcPainter;
  std::unique_ptr<Impl> impl_;
};

}  // namespace gui
