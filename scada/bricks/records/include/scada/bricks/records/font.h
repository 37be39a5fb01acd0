// The font of a brick: a kept logical font description (written back exactly as read, face
// bytes included), or, for a font read with a size of 0 or less, an auto-size record whose
// font is made when the brick paints and fits its text into its box.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "gui/font.h"

class YUB_IX;
namespace gui {
class Dc;
}

class scadaFont {
public:
  struct AutoSize {
    double autoSizeRate = 1.0;  // factor applied to the computed size
    int32_t size = 0;           // last computed height, 0 or less before the first
    int32_t weight = 400;
    int32_t italic = 0, underline = 0, strikeOut = 0;  // low byte used
    std::string name;                                  // face, GBK
    std::string cachedText;
    int32_t cachedWidth = 0, cachedHeight = 0;
    friend bool operator==(const AutoSize&, const AutoSize&) = default;
  };

  scadaFont() = default;
  scadaFont(const scadaFont& other) { copy(other); }
  scadaFont& operator=(const scadaFont& other) {
    if (this != &other) copy(other);
    return *this;
  }

  // The bricks' default font: height 18, weight 400, pitch and family 32, face 宋体.
  static gui::FontDesc defaultDesc();

  // Replaces the font from a "font" object: "name" (empty or absent: "sans-serif"), "size"
  // (absent 12; 1 to 7 become 8), "weight" (a name or a number, absent 400), "italic",
  // "underline", "strikeOut". A size above 0 makes the font at once; 0 or less makes an
  // auto-size record with "autoSizeRate" (absent 1.0) instead. False, with no font at all,
  // when the value is not an object.
  bool read(const YUB_IX& value);
  // The design lines: (font.name), (font.size) (0 with an auto-size record, then
  // (font.autoSizeRate) when the rate is not 1.0), (font.weight), and (font.italic),
  // (font.underline), (font.strikeOut) when not 0. A never-painted auto-size font is written
  // from its record. Empty when there is no font.
  std::string write() const;
  // Sizes an auto-size font for the text in a box of width x height pixels: the height from
  // the device's resolution d as truncate((d < 120 ? 0.7 : 0.6) * height * d / 72) times the
  // rate, made smaller when the text is wider than the box. Nothing without a record, an
  // empty text, an empty box, or when the text and box are those of the last computation.
  void autoSize(const gui::Dc& dc, std::string_view text, int32_t width, int32_t height);
  // The default font, no record.
  void setDefault();
  // No font at all.
  void reset();

  // The description to draw with; null when there is none yet.
  const gui::FontDesc* desc() const { return handle_ ? &*handle_ : nullptr; }
  const AutoSize* autoSizeRecord() const { return autoSize_.get(); }
  bool empty() const { return !handle_ && !autoSize_; }

  // Property texts of the editor; nullopt when there is no font. The size is 0 with a record.
  std::optional<std::string> faceName() const;
  std::optional<int32_t> size() const;
  std::optional<int32_t> weight() const;
  std::optional<int32_t> italic() const;
  std::optional<int32_t> underline() const;
  std::optional<int32_t> strikeOut() const;
  std::optional<double> autoSizeRate() const;

  // A weight value: a name ("bold", "BOLD" 700, ...; compared without regard to case), else
  // the int it reads as (a text through its digits, a text without digits 0), else 400.
  static int32_t weightOf(const YUB_IX& value);

private:
  void copy(const scadaFont& other);
  // The description of the record's font at a height.
  static gui::FontDesc descFor(const AutoSize& record, int32_t height);

  std::optional<gui::FontDesc> handle_;
  std::unique_ptr<AutoSize> autoSize_;
};
