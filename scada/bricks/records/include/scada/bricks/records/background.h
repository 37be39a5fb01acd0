// A brick's background: a fill of one colour or a two-colour gradient, an image (a page
// file, or downloaded from a web address into a temporary file of its own), a text shown in
// place of a missing image, and a drop shadow.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "gui/dc.h"
#include "gui/image.h"
#include "scada/bricks/records/color.h"
#include "scada/bricks/records/shadow.h"

class YUB_IX;
struct scadaBorder;

namespace scada_records {
class DownloadedFile;
}

class scadaBgn {
public:
  enum Type : int32_t { None = 0, Common = 1, Image = 2, CommonAndImage = 3 };

  int32_t type = Common;
  scadaColor color, color2;  // the fill, and the gradient's second colour
  int32_t fillStyle = 0;     // 0 solid, 1 to 6 gradients (scadaEnum::fillStyles)
  std::string imageFile;     // the image reference as the page wrote it
  std::string alt;           // drawn when no image could be loaded
  int32_t imageFillStyle = 0;  // scadaEnum::imageFillStyles
  scadaShadow shadow;

  scadaBgn();
  ~scadaBgn();
  // Copies every field but the image; a source with a loaded image makes the copy load its
  // own (a web image is downloaded again into a new temporary file).
  scadaBgn(const scadaBgn& other);
  scadaBgn& operator=(const scadaBgn& other);

  bool hasFill() const { return type == Common || type == CommonAndImage; }
  bool hasImagePart() const { return type == Image || type == CommonAndImage; }
  // The loaded image; null when none could be loaded.
  const gui::Image* image() const { return image_ ? &*image_ : nullptr; }
  // The operating-system path of a downloaded image's temporary file; empty when none.
  std::string downloadedTempFile() const;

  // Resets the record (type common, no colours, no image, no shadow), then reads a "bgn"
  // object: "type", and by type the fill keys (color, colorAlpha, color2, color2Alpha,
  // fillStyle) and the image keys (imageFile, loaded at once; alt; imageFillStyle), then
  // "shadow". False, with the reset record, when the value is not an object.
  // With loadImages false the image reference is kept but no image is loaded (nor
  // downloaded): a record to compare with, never painted.
  bool read(const YUB_IX& value, bool loadImages = true);
  // The short form "bgnColor": only the first colour, set and opaque; the type stays.
  bool readShortColor(const YUB_IX& value);
  // The design lines of the record (a record read from "bgnColor" writes type common).
  std::string write() const;

  // Loads the image of imageFile: "http:" and "https:" references are downloaded through
  // the runtime ("Util::downloadFile") into a new temporary file; anything else is a page
  // path, optionally followed by "::" and an icon index. A program file (".exe", or a file
  // that may be run and is no image) gives its icon (programIcon) with that index.
  // False only when a download fails; a missing file is no failure (alt is drawn instead).
  bool loadImage();
  // Forgets the image, deletes a downloaded image's temporary file, and empties imageFile,
  // alt and imageFillStyle.
  void release();

  // The fill and then the image (or alt text) on the brick's margin rectangle r; the caller
  // clips to the border's shape.
  static void paint(gui::Dc& dc, const scadaBgn& bgn, const gui::Rect& r);
  // The shadow: r moved by the offset, minus the border shape on r (or minus r itself when
  // the shape has no region), so only the part sticking out is filled. Without a border
  // record the whole moved rectangle is filled. Paint it before the background and border.
  static void paintShadow(const scadaBorder* border, const scadaBgn& bgn, gui::Dc& dc,
                          const gui::Rect& r);

private:
  void reset();
  void copyFrom(const scadaBgn& other);

  std::unique_ptr<gui::Image> image_;
  std::unique_ptr<scada_records::DownloadedFile> download_;
};
