// gui::Dc: a device context with Windows GDI's state and geometry, plus the GDI+-like ARGB
// operations that share its painter. Bricks, page windows and graphics objects draw only
// through this interface; gui::ImageDc draws into an image, gui::RecordingDc logs the calls.
//
// State of a fresh DC: black solid 1-px pen, white solid brush, text black on white, OPAQUE
// background mode, current position and window origin (0, 0), no clip, defaultFont().
// Every select or set returns the previous value, so callers restore by selecting it again.
//
// Coordinates are logical: a point (x, y) lands on device pixel (x - org.x, y - org.y) where
// org is the window origin. Clip regions are in device pixels, as GDI's are (with the origin
// at (0, 0), as the bricks use it, the two are the same).
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gui/export.h"
#include "gui/font.h"
#include "gui/geometry.h"
#include "gui/image.h"
#include "gui/region.h"

namespace gui {

// Pen styles as Windows numbers them. 5 (null) draws nothing; numbers above 5 and below 0 draw
// solid. Styles 1 to 4 apply to pens of width 1 or less; wider pens are always solid, with
// round caps and joins.
enum PenStyle : int {
  PS_SOLID = 0,
  PS_DASH = 1,
  PS_DOT = 2,
  PS_DASHDOT = 3,
  PS_DASHDOTDOT = 4,
  PS_NULL = 5
};

struct Pen {
  int style = PS_SOLID;
  int width = 1;  // pixels; 0 and 1 are the cosmetic one-pixel pen
  ColorRef color = 0;
  friend bool operator==(const Pen&, const Pen&) = default;
};

struct Brush {
  bool hollow = false;  // the null (hollow) brush: shapes are outlined, not filled
  ColorRef color = 0xFFFFFF;
  static Brush solid(ColorRef c) { return {false, c}; }
  static Brush null() { return {true, 0}; }
  friend bool operator==(const Brush&, const Brush&) = default;
};

enum BkMode : int { TRANSPARENT = 1, OPAQUE = 2 };

// DrawText format bits (single-line drawing only; other bits are ignored).
enum DrawTextFormat : unsigned {
  DT_LEFT = 0x0,
  DT_CENTER = 0x1,
  DT_RIGHT = 0x2,
  DT_TOP = 0x0,
  DT_VCENTER = 0x4,
  DT_BOTTOM = 0x8,
  DT_SINGLELINE = 0x20,
  DT_NOCLIP = 0x100,
  DT_NOPREFIX = 0x800,
};

// DrawEdge edge bits and side flags, Windows values.
enum EdgeBits : unsigned {
  BDR_RAISEDOUTER = 0x1,
  BDR_SUNKENOUTER = 0x2,
  BDR_RAISEDINNER = 0x4,
  BDR_SUNKENINNER = 0x8,
  EDGE_RAISED = 0x5,
  EDGE_SUNKEN = 0xA,
  EDGE_ETCHED = 0x6,
  EDGE_BUMP = 0x9,
};
enum EdgeFlags : unsigned {
  BF_LEFT = 0x1,
  BF_TOP = 0x2,
  BF_RIGHT = 0x4,
  BF_BOTTOM = 0x8,
  BF_RECT = 0xF,
  BF_DIAGONAL = 0x10,
  BF_DIAGONAL_ENDTOPRIGHT = 0x16,
  BF_DIAGONAL_ENDTOPLEFT = 0x13,
  BF_DIAGONAL_ENDBOTTOMLEFT = 0x19,
  BF_DIAGONAL_ENDBOTTOMRIGHT = 0x1C,
  BF_MIDDLE = 0x800,
  BF_SOFT = 0x1000,
  BF_ADJUST = 0x2000,
  BF_FLAT = 0x4000,
  BF_MONO = 0x8000,
};

// DrawFrameControl types and states, Windows values. The low byte of a state picks the part
// (its meaning depends on the type); the high bits are the look.
enum FrameControlType : unsigned {
  DFC_CAPTION = 1,
  DFC_MENU = 2,
  DFC_SCROLL = 3,
  DFC_BUTTON = 4,
  DFC_POPUPMENU = 5,
};
enum FrameControlState : unsigned {
  DFCS_CAPTIONCLOSE = 0x0,
  DFCS_CAPTIONMIN = 0x1,
  DFCS_CAPTIONMAX = 0x2,
  DFCS_CAPTIONRESTORE = 0x3,
  DFCS_CAPTIONHELP = 0x4,
  DFCS_MENUARROW = 0x0,
  DFCS_MENUCHECK = 0x1,
  DFCS_MENUBULLET = 0x2,
  DFCS_MENUARROWRIGHT = 0x4,
  DFCS_SCROLLUP = 0x0,
  DFCS_SCROLLDOWN = 0x1,
  DFCS_SCROLLLEFT = 0x2,
  DFCS_SCROLLRIGHT = 0x3,
  DFCS_SCROLLCOMBOBOX = 0x5,
  DFCS_SCROLLSIZEGRIP = 0x8,
  DFCS_SCROLLSIZEGRIPRIGHT = 0x10,
  DFCS_BUTTONCHECK = 0x0,
  DFCS_BUTTONRADIOIMAGE = 0x1,
  DFCS_BUTTONRADIOMASK = 0x2,
  DFCS_BUTTONRADIO = 0x4,
  DFCS_BUTTON3STATE = 0x8,
  DFCS_BUTTONPUSH = 0x10,
  DFCS_INACTIVE = 0x100,
  DFCS_PUSHED = 0x200,
  DFCS_CHECKED = 0x400,
  DFCS_TRANSPARENT = 0x800,
  DFCS_HOT = 0x1000,
  DFCS_ADJUSTRECT = 0x2000,
  DFCS_FLAT = 0x4000,
  DFCS_MONO = 0x8000,
};

// The fixed 3-D palette DrawEdge uses (the Windows 7 defaults).
inline constexpr ColorRef kColor3dFace = 0xF0F0F0;
inline constexpr ColorRef kColor3dHighlight = 0xFFFFFF;
inline constexpr ColorRef kColor3dLight = 0xE3E3E3;
inline constexpr ColorRef kColor3dShadow = 0xA0A0A0;
inline constexpr ColorRef kColor3dDarkShadow = 0x696969;
inline constexpr ColorRef kColorWindow = 0xFFFFFF;
inline constexpr ColorRef kColorWindowFrame = 0x646464;

// Raster operations of patBlt.
enum class PatRop { PatCopy, PatInvert };

// How a texture repeats beyond the bitmap. Flipped tiles mirror every other copy, so the tile
// pattern of a 2 x 1 bitmap R B reads R B B R in x for TileFlipX.
enum class WrapMode { Tile, TileFlipX, TileFlipY, TileFlipXY, Clamp };

// A text with its mnemonic marks resolved: "&x" marks x (its byte offset in `text`; the last
// mark when there are several), "&&" gives "&"; a final lone "&" is dropped. GBK double-byte
// characters are kept whole: a trail byte "&" is not a mark.
struct MnemonicText {
  std::string text;
  int underline = -1;       // byte offset of the marked character, or -1
  int underlineLength = 0;  // 1 or 2 bytes
};
GUI_API MnemonicText parseMnemonic(std::string_view gbkText);

class GUI_API Dc {
public:
  // Every DC has 96 dots per inch in both directions (fonts that size themselves use it).
  static constexpr int kDpi = 96;

  Dc();
  virtual ~Dc();
  Dc(const Dc&) = delete;
  Dc& operator=(const Dc&) = delete;

  // ---- State ---------------------------------------------------------------------------
  Pen selectPen(const Pen& pen);
  Brush selectBrush(const Brush& brush);
  FontDesc selectFont(const FontDesc& font);
  ColorRef setTextColor(ColorRef c);
  ColorRef setBkColor(ColorRef c);
  // Any value but TRANSPARENT counts as OPAQUE.
  BkMode setBkMode(BkMode mode);
  // Sets the current position; returns the previous one.
  Point moveTo(Point p);
  Point setWindowOrg(Point org);

  const Pen& pen() const { return pen_; }
  const Brush& brush() const { return brush_; }
  const FontDesc& font() const { return font_; }
  ColorRef textColor() const { return textColor_; }
  ColorRef bkColor() const { return bkColor_; }
  BkMode bkMode() const { return bkMode_; }
  Point currentPosition() const { return position_; }
  Point windowOrg() const { return origin_; }

  // ---- Clip (device pixels) --------------------------------------------------------------
  // Replaces the clip with a copy of the region (GDI SelectClipRgn); null removes it.
  void selectClip(const Region* region);
  void removeClip() { selectClip(nullptr); }
  // Intersects the clip with the region and remembers the clip before, for popClip; nested
  // pushes intersect further. Without a clip, push is the same as select.
  void pushClip(const Region& region);
  // Restores the clip of the matching pushClip; false (nothing changes) when none is open.
  bool popClip();
  // The current clip; none means drawing reaches the whole device.
  const std::optional<Region>& clip() const { return clip_; }

  // ---- GDI primitives (logical coordinates, current pen, brush, colours) ------------------
  // Draws from the current position to p, leaving p's own pixel undrawn (one-pixel pens trace
  // Bresenham's line), and makes p the current position.
  void lineTo(Point p);
  // Outline with the pen and inside with the brush; right and bottom excluded: a 1-px pen
  // draws the last column at right - 1. With the null pen the fill stops one pixel earlier, as
  // in GDI. The rectangle is normalised first.
  virtual void rectangle(const Rect& r) = 0;
  // As rectangle, with corners rounded by ellipses cornerWidth x cornerHeight.
  virtual void roundRect(const Rect& r, int cornerWidth, int cornerHeight) = 0;
  // The ellipse inscribed in r, right and bottom excluded.
  virtual void ellipse(const Rect& r) = 0;
  // Closed polygon, filled by the alternate rule; the outline covers every vertex. Fewer than
  // two points draw nothing.
  virtual void polygon(std::span<const Point> points) = 0;
  // The arc of the ellipse in box, counter-clockwise from the ray through radialStart to the
  // ray through radialEnd (rays from the box centre); equal rays draw the whole ellipse.
  virtual void arc(const Rect& box, Point radialStart, Point radialEnd) = 0;
  // Cubic Bezier curves: a start point and three points per curve; extra points are ignored.
  virtual void polyBezier(std::span<const Point> points) = 0;
  // PatCopy fills r with the brush; PatInvert XORs the brush colour into the pixels of r
  // (colour channels only; twice restores the picture). The null brush does nothing.
  virtual void patBlt(const Rect& r, PatRop rop) = 0;
  // XORs every other pixel of r's outline with white: drawing it twice restores the picture.
  virtual void drawFocusRect(const Rect& r) = 0;
  // A 3-D edge in r from the fixed palette: outer bits on the outermost ring, inner bits on the
  // ring inside it; BF_ side flags choose the sides, BF_MIDDLE fills the rest with the face
  // colour. BF_FLAT draws the outer ring in the shadow and the inner in the face colour,
  // BF_MONO the outer in the window frame and the inner in the window colour. With
  // BF_DIAGONAL the edge is one line across r from corner to corner, ending at the corner the
  // side flags name (a lone TOP ends top right, BOTTOM bottom left, LEFT top left, RIGHT
  // bottom right, none bottom left); an end on the top takes the top-left colours, an end
  // on the bottom the bottom-right ones; the inner line lies one pixel towards the triangle the edge
  // faces, which BF_MIDDLE fills. BF_SOFT and BF_ADJUST are not supported. False when r is
  // empty.
  virtual bool drawEdge(const Rect& r, unsigned edge, unsigned flags) = 0;
  // A classic Windows control part in r, built on drawEdge and the shape primitives with the
  // DrawEdge palette: push buttons, check boxes and radio buttons (DFC_BUTTON), caption
  // buttons (close, minimise, maximise, restore, help), scroll arrows and the size grip,
  // menu glyphs (arrow, check, bullet; glyph only, no background). DFCS_PUSHED or
  // DFCS_CHECKED sink push buttons, DFCS_CHECKED marks boxes, DFCS_INACTIVE greys glyphs,
  // DFCS_FLAT and DFCS_MONO flatten edges. The pen, brush and current position are kept.
  // False (nothing drawn) when r is empty or the type unknown.
  bool drawFrameControl(const Rect& r, unsigned type, unsigned state);
  // Text on one line with its cell's top-left at p, in the text colour and current font;
  // OPAQUE mode first fills the cell with the background colour. Drawing is limited to *clipTo
  // when given (logical coordinates). Text needs a GUI application (offscreen is enough);
  // without one nothing is drawn.
  virtual void textOut(Point p, std::string_view gbkText, const Rect* clipTo = nullptr) = 0;
  // One line of text aligned in r by the DT_ bits; unless DT_NOPREFIX, "&x" draws x
  // underlined and "&&" draws "&" (parseMnemonic). Clipped to r unless DT_NOCLIP. Returns the
  // text height.
  int drawText(std::string_view gbkText, const Rect& r, unsigned format);
  // Width and cell height of the text in the current font (mnemonic marks count as text).
  Size textExtent(std::string_view gbkText) const;

  // ---- ARGB operations (GDI+-like; they see the clip and the window origin) ---------------
  // Fills exactly the pixels of the rectangle (w x h for whole numbers), blending SourceOver.
  virtual void fillArgb(const RectF& r, Argb color) = 0;
  // Fills r with a linear gradient from c1 at p1 to c2 at p2, repeating (tile) beyond them.
  // Equal points make no gradient: nothing is drawn.
  virtual void fillGradient(const RectF& r, PointF p1, Argb c1, PointF p2, Argb c2) = 0;
  // One-pixel outline of the rectangle: it covers w + 1 by h + 1 pixels, as GDI+ draws.
  virtual void outlineArgb(const RectF& r, Argb color) = 0;
  // The image stretched into r with bilinear filtering.
  virtual void drawImage(const Image& image, const RectF& r) = 0;
  // The image at its own pixel size with its top-left at p (images count as 96 dpi, so this
  // is both GDI+'s natural-size and unscaled drawing).
  virtual void drawImage(const Image& image, PointF p) = 0;
  // Fills r with the image as a texture whose origin is the device's (0, 0). Clamp draws the
  // one copy at the origin and leaves the rest of r as it was.
  virtual void fillTexture(const RectF& r, const Image& image, WrapMode wrap) = 0;

protected:
  // Draws the segment for lineTo (end pixel excluded).
  virtual void line(Point from, Point to) = 0;
  // Draws the parsed text of drawText with its mnemonic underlined, its cell's top-left at p;
  // OPAQUE and clip as textOut.
  virtual void drawTextLine(Point p, const MnemonicText& text, const Rect* clipTo) = 0;
  // Called after the window origin or the clip changed, for implementations that mirror
  // them (pens, brushes, fonts and colours are read by each primitive).
  virtual void viewChanged() {}

private:
  Pen pen_;
  Brush brush_;
  FontDesc font_;
  ColorRef textColor_ = 0x000000;
  ColorRef bkColor_ = 0xFFFFFF;
  BkMode bkMode_ = OPAQUE;
  Point position_;
  Point origin_;
  std::optional<Region> clip_;
  std::vector<std::optional<Region>> clipStack_;
};

}  // namespace gui
