// gui::RecordingDc: a device context that draws nothing and logs every drawing call with the
// state it would use, so that brick tests can check what a paint asks for. The state (selects,
// clip stack, window origin) behaves exactly as on gui::ImageDc.
#pragma once
#include <string>
#include <vector>

#include "gui/dc.h"

namespace gui {

class GUI_API RecordingDc final : public Dc {
public:
  // One logged call: the primitive's name and arguments, then the state it drew with, e.g.
  //   "rectangle 10,10,50,40 pen=0/1/0x000000 brush=0xFFFFFF"
  //   "textOut 5,5 \"abc\" text=0x000000 bk=opaque/0xFFFFFF font=16/400/\xCB\xCE\xCC\xE5"
  // Lines carry only what the primitive uses: pen for outlines, brush for fills, colours and
  // font for text; " clip=" and the clip's rectangles ("l,t,r,b;...") follow whenever a clip
  // is set, " org=x,y" whenever the window origin is not (0, 0).
  const std::vector<std::string>& calls() const { return calls_; }
  void clear() { calls_.clear(); }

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

protected:
  void line(Point from, Point to) override;
  void drawTextLine(Point p, const MnemonicText& text, const Rect* clipTo) override;

private:
  enum Uses : unsigned { UsesPen = 1, UsesBrush = 2, UsesText = 4 };
  void log(std::string call, unsigned uses);
  std::vector<std::string> calls_;
};

}  // namespace gui
