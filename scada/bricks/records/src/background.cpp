// Background records: reading, writing, the image, and painting fill, image and shadow.
#include "scada/bricks/records/background.h"

#include <strings.h>

#include <cstdlib>
#include <optional>

#include "downloaded_file.h"
#include "gui/image_dc.h"
#include "members.h"
#include "objmodel/paths.h"
#include "platform/ospath.h"
#include "program_icon.h"
#include "scada/bricks/records/border.h"
#include "scada/bricks/records/font.h"
#include "scada/bricks/records/ldl_lines.h"
#include "scada/bricks/records/tables.h"
#include "text_case.h"

using namespace scada_records;

scadaBgn::scadaBgn() = default;
// release() drops the image and the download record; the download's destructor removes its
// temporary file.
scadaBgn::~scadaBgn() { release(); }

// Copying never shares the loaded image: copyFrom loads it again from imageFile, which downloads a
// URL again into a new temporary file.
scadaBgn::scadaBgn(const scadaBgn& other) { copyFrom(other); }

scadaBgn& scadaBgn::operator=(const scadaBgn& other) {
  if (this != &other) copyFrom(other);
  return *this;
}

void scadaBgn::copyFrom(const scadaBgn& o) {
  // reset() first, so any image or download this object held is dropped before the fields are
  // overwritten.
  reset();
  type = o.type;
  color = o.color;
  color2 = o.color2;
  fillStyle = o.fillStyle;
  imageFile = o.imageFile;
  alt = o.alt;
  imageFillStyle = o.imageFillStyle;
  shadow = o.shadow;
  // An image is loaded only when the source had one loaded, so a record read with loadImages false
  // stays without an image when copied.
  if (o.image_ && !imageFile.empty()) loadImage();
}

std::string scadaBgn::downloadedTempFile() const {
  // Empty when the image was not downloaded.
  return download_ ? download_->osPath() : std::string();
}

// Only the image part is cleared; type, colours, fillStyle and shadow are left for reset() to
// clear.
void scadaBgn::release() {
  imageFile.clear();
  alt.clear();
  image_.reset();
  download_.reset();
  imageFillStyle = 0;
}

void scadaBgn::reset() {
  type = Common;
  color = scadaColor{};
  color2 = scadaColor{};
  fillStyle = 0;
  release();
  shadow = scadaShadow{};
}

namespace {

void readColour(YUB_IEntry* o, const char* key, const char* alphaKey, scadaColor& c) {
  YUB_X v;
  // scadaColorOf replaces the whole colour and resets it to its defaults, so the alpha must be
  // applied after it.
  if (member(o, key, v)) scadaColorOf(v, c);
  int32_t alpha = 0;
  // Only the low byte is kept: 300 gives alpha 44.
  if (memberInt(o, alphaKey, alpha)) c.alpha = uint8_t(alpha & 0xFF);
}

}  // namespace

// Fill members are read only when the type has a fill, and image members only when it has an image
// part, so members that do not match the type are ignored. The type must therefore be read first.
bool scadaBgn::read(const YUB_IX& value, bool loadImages) {
  reset();
  YUB_IEntry* o = objectOf(value);
  if (o == nullptr) return false;
  YUB_X v;
  if (member(o, "type", v)) type = scadaEnum::bgnTypeOf(v);
  if (hasFill()) {
    readColour(o, "color", "colorAlpha", color);
    readColour(o, "color2", "color2Alpha", color2);
    if (member(o, "fillStyle", v)) fillStyle = scadaEnum::fillStyleOf(v);
  }
  if (hasImagePart()) {
    std::string file;
    if (memberText(o, "imageFile", file) && !file.empty()) {
      imageFile = file;
      // With loadImages false only the name is kept; loadImage() can be called later.
      if (loadImages) loadImage();
    }
    memberText(o, "alt", alt);
    if (member(o, "imageFillStyle", v)) imageFillStyle = scadaEnum::imageFillStyleOf(v);
  }
  // The shadow is read for every type; a shadow that is not an object leaves the default,
  // invisible shadow.
  if (member(o, "shadow", v) && objectOf(v) != nullptr) scadaShadow::read(v, shadow);
  return true;
}

// Sets only the main colour, clearing it and returning false when the value is neither an int nor
// a text.
bool scadaBgn::readShortColor(const YUB_IX& value) { return scadaColorOf(value, color); }

// The type is always written by name, and the fill style always when the type has a fill; an unset
// colour and an alpha of 255 are left out, so they read back as defaults.
std::string scadaBgn::write() const {
  std::string text = scadaLDL::textLine("bgn.type", scadaEnum::bgnTypes().nameOf(type));
  if (hasFill()) {
    if (color.isSet()) text += scadaLDL::textLine("bgn.color", scadaLDL::colorText(color.color));
    if (color.alpha != 255) text += scadaLDL::intLine("bgn.colorAlpha", color.alpha);
    if (color2.isSet())
      text += scadaLDL::textLine("bgn.color2", scadaLDL::colorText(color2.color));
    if (color2.alpha != 255) text += scadaLDL::intLine("bgn.color2Alpha", color2.alpha);
    text += scadaLDL::textLine("bgn.fillStyle", scadaEnum::fillStyles().nameOf(fillStyle));
  }
  if (hasImagePart()) {
    if (!imageFile.empty()) text += scadaLDL::textLine("bgn.imageFile", imageFile);
    if (!alt.empty()) text += scadaLDL::textLine("bgn.alt", alt);
    if (imageFillStyle != 0)
      text += scadaLDL::textLine("bgn.imageFillStyle",
                                 scadaEnum::imageFillStyles().nameOf(imageFillStyle));
  }
  text += scadaShadow::write(shadow, "bgn.shadow");
  return text;
}

// Returns false only when a download fails; a local file that cannot be loaded still returns true
// with no image, and paint() then shows the alt text.
bool scadaBgn::loadImage() {
  image_.reset();
  download_.reset();
  if (imageFile.empty()) return true;
  std::string path;
  if (startsWithNoCase(imageFile, "http:") || startsWithNoCase(imageFile, "https:")) {
    download_ = DownloadedFile::fetch(imageFile);
    if (!download_) return false;
    path = download_->systemPath();
  } else {
    objmodel::resolvePagePath(imageFile.c_str(), path);
  }
  // "file::n" names the n-th icon of a program file (0 without a number).
  int iconIndex = 0;
  std::string::size_type icon = path.find("::");
  if (icon != std::string::npos) {
    // "app.exe::2" gives path "app.exe" and icon 2; a suffix that is not a number gives 0.
    iconIndex = std::atoi(path.c_str() + icon + 2);
    path.resize(icon);
  }
  // A ".exe" is always a program; any other file is an image, or a program when it is not an
  // image but may be run.
  gui::Image loaded;
  // The suffix is compared without case; a path shorter than four characters is never a program.
  const bool exe = path.size() >= 4 && strcasecmp(path.c_str() + path.size() - 4, ".exe") == 0;
  if (!exe) loaded = gui::loadImage(path);
  const std::optional<std::string> osPath = platform::osPathFor(path);
  // The program icon is tried only when the image failed and the path has an OS path.
  if (loaded.isNull() && osPath && (exe || isProgramFile(*osPath)))
    loaded = programIcon(*osPath, iconIndex);
  if (!loaded.isNull()) image_ = std::make_unique<gui::Image>(std::move(loaded));
  return true;
}

namespace {

void paintFill(gui::Dc& dc, const scadaBgn& bgn, const gui::Rect& r) {
  const int L = r.left, T = r.top, R = r.right, B = r.bottom;
  // Integer halving: L 0 and R 9 give Mx 4.
  const double Mx = L + (R - L) / 2, My = T + (B - T) / 2;
  const gui::Argb c1 = bgn.color.argb(), c2 = bgn.color2.argb();
  const gui::RectF all{double(L), double(T), double(R - L), double(B - T)};
  // A style outside 1 to 6, or no second colour, gives a flat fill in the first colour.
  if (bgn.fillStyle < 1 || bgn.fillStyle > 6 || !bgn.color2.isSet()) {
    dc.fillArgb(all, c1);
    return;
  }
  // The gradient points lie one pixel outside the rectangle, so both edge pixels get colours
  // close to the ends rather than the exact end colours.
  switch (bgn.fillStyle) {
    // Styles 1 and 2 run left to right, from c1 to c2 or back; styles 3 and 4 run top to bottom
    // the same way.
    case 1: dc.fillGradient(all, {L - 1.0, My}, c1, {R + 1.0, My}, c2); break;
    case 2: dc.fillGradient(all, {L - 1.0, My}, c2, {R + 1.0, My}, c1); break;
    case 3: dc.fillGradient(all, {double(L), T - 1.0}, c1, {double(L), B + 1.0}, c2); break;
    case 4: dc.fillGradient(all, {double(L), T - 1.0}, c2, {double(L), B + 1.0}, c1); break;
    case 5: {
      // Two halves, each from c1 at the middle to c2 at its outer edge. With L 0 and R 10 the left
      // half spans 0 to 5, with c1 at x 6 and c2 at x -1; the right half spans 5 to 10, with c1 at
      // x 4 and c2 at x 11.
      const int half = (R - L) / 2;
      dc.fillGradient({double(L), double(T), double(half), double(B - T)}, {Mx + 1, My}, c1,
                      {L - 1.0, My}, c2);
      dc.fillGradient({double(L + half), double(T), double(R - L - half), double(B - T)},
                      {Mx - 1, My}, c1, {R + 1.0, My}, c2);
      break;
    }
    case 6: {
      // The same split as style 5, on the vertical axis.
      const int half = (B - T) / 2;
      dc.fillGradient({double(L), double(T), double(R - L), double(half)}, {double(L), My + 1},
                      c1, {double(L), T - 1.0}, c2);
      dc.fillGradient({double(L), double(T + half), double(R - L), double(B - T - half)},
                      {double(L), My - 1}, c1, {double(L), B + 1.0}, c2);
      break;
    }
  }
}

// The image drawn into a bitmap of r's size by its fill style, the bitmap then drawn
// unscaled at r's top-left.
void paintImage(gui::Dc& dc, const gui::Image& image, int32_t style, const gui::Rect& r) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  // An empty rectangle, or a bitmap that could not be made, draws nothing.
  if (w <= 0 || h <= 0) return;
  gui::Image bitmap(w, h);
  if (bitmap.isNull()) return;
  {
    gui::ImageDc canvas(bitmap);
    const gui::RectF all{0, 0, double(w), double(h)};
    switch (style) {
      case 1: canvas.fillTexture(all, image, gui::WrapMode::Tile); break;
      case 2: canvas.fillTexture(all, image, gui::WrapMode::TileFlipX); break;
      case 3: canvas.fillTexture(all, image, gui::WrapMode::TileFlipY); break;
      case 4: canvas.fillTexture(all, image, gui::WrapMode::TileFlipXY); break;
      case 5: canvas.fillTexture(all, image, gui::WrapMode::Clamp); break;
      case 6:
        // Drawn at its own size and centred: w 100 and an image 40 wide give x 30. A larger image
        // gets a negative offset and is cropped by the bitmap.
        canvas.drawImage(image, gui::PointF{double((w - image.width()) / 2),
                                            double((h - image.height()) / 2)});
        break;
      // Style 0 and any other style stretch the image over the whole rectangle.
      default: canvas.drawImage(image, all); break;
    }
  }
  dc.drawImage(bitmap, gui::PointF{double(r.left), double(r.top)});
}

// The alt text: black, the default font, one line centred in r; the background mode is the
// device context's own.
void paintAlt(gui::Dc& dc, const std::string& alt, const gui::Rect& r) {
  gui::FontDesc oldFont = dc.selectFont(scadaFont::defaultDesc());
  gui::ColorRef oldColour = dc.setTextColor(0);
  dc.drawText(alt, r, gui::DT_CENTER | gui::DT_VCENTER | gui::DT_SINGLELINE | gui::DT_NOPREFIX);
  dc.setTextColor(oldColour);
  dc.selectFont(oldFont);
}

}  // namespace

// The image is painted over the fill; the alt text is shown only when the image part has no loaded
// image.
void scadaBgn::paint(gui::Dc& dc, const scadaBgn& bgn, const gui::Rect& r) {
  if (bgn.hasFill() && bgn.color.isSet()) paintFill(dc, bgn, r);
  if (!bgn.hasImagePart()) return;
  if (const gui::Image* image = bgn.image()) paintImage(dc, *image, bgn.imageFillStyle, r);
  else if (!bgn.alt.empty()) paintAlt(dc, bgn.alt, r);
}

// The shadow is r moved by (x, y). With a border, only the part of the moved shape outside the
// unmoved one, the crescent, is painted.
void scadaBgn::paintShadow(const scadaBorder* border, const scadaBgn& bgn, gui::Dc& dc,
                           const gui::Rect& r) {
  const scadaShadow& s = bgn.shadow;
  if (!s.isVisible()) return;
  const gui::Rect moved{r.left + s.x, r.top + s.y, r.right + s.x, r.bottom + s.y};
  const gui::RectF fill{double(moved.left), double(moved.top), double(moved.width()),
                        double(moved.height())};
  if (border == nullptr) {
    dc.fillArgb(fill, s.color.argb());
    return;
  }
  // A border type without a clip shape gives nullopt, and the crescent then falls back to the two
  // rectangles.
  std::optional<gui::Region> outer = scadaBorder::clipRegion(*border, moved);
  std::optional<gui::Region> inner = scadaBorder::clipRegion(*border, r);
  gui::Region crescent = outer && inner ? outer->subtracted(*inner)
                                        : gui::Region::rect(moved).subtracted(gui::Region::rect(r));
  // Regions are logical here; clips are in device pixels.
  const gui::Point org = dc.windowOrg();
  // The clip is pushed and popped around the single fill, so the caller's clip is left as it was.
  dc.pushClip(crescent.translated(-org.x, -org.y));
  dc.fillArgb(fill, s.color.argb());
  dc.popClip();
}
