// ScadaBrick_Text: the labels, titles and menu entries of pages. A text on one line or on
// several (split at line feeds), coloured or only shadowed, in a font that may size itself
// to the box, aligned in the content rectangle; in menu-text mode "&x" underlines x.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "scada/bricks/brick.h"
#include "scada/bricks/records/font.h"
#include "scada/bricks/records/shadow.h"

class ScadaBrick_Text final : public ScadaBrick {
public:
  enum AlignX : int32_t { kCenterX = 0, kLeft = 1, kRight = 2 };
  enum AlignY : int32_t { kCenterY = 0, kTop = 1, kBottom = 2 };

  uint8_t entry(YUB_CallRecord* record) noexcept override;
  // The font goes, the base's copy; from another text brick also the text, flags, colours,
  // shadow, a copy of its font and the alignments. 0 when the source is no text brick.
  bool copyFrom(scada::PageWindow* page, ScadaBrick* source) override;
  bool writeOwnDesignCode(std::string& out) override;
  bool getPropText(const char* propName, std::string& out) override;
  bool initFromObject(scada::PageWindow* page, const YUB_X& object) override;
  int32_t getType() override { return kBrickText; }
  // One line measured and placed by the alignments; several through drawLines.
  void drawContent(gui::Dc& dc) override;

  // Lines split at line feeds (empty ones dropped), stacked by alignY.
  virtual void drawLines(gui::Dc& dc);
  // The colour again from the object's "color"; without one the text loses its colour.
  virtual bool updateColor(YUB_CallRecord* record);
  // The object's "text" unchanged (a backslash and n stay as they are); empty without one.
  virtual bool updateText(YUB_CallRecord* record);
  // One argument: its text becomes the text and the object's "text".
  virtual bool setText(YUB_CallRecord* record);
  // The bricks' default font (height 18, weight 400, face 宋体), replacing any font.
  void setDefaultFont();

  std::string text;  // line feeds separate lines
  uint8_t menuText = 0;
  uint8_t noColor = 0;
  uint32_t color = 0;  // black
  scadaShadow shadow;
  std::unique_ptr<scadaFont> font;
  int32_t alignX = kCenterX;
  int32_t alignY = kCenterY;

private:
  // Reads "color" into color / noColor; false when the value is no text and no integer.
  void readColor(const YUB_X& value);
  // Draws one line placed at (px, py) or, in menu-text mode, into `box` with the format:
  // the shadow first, then the text unless it has no colour.
  void drawOne(gui::Dc& dc, std::string_view line, gui::Point p, const gui::Rect& box,
               unsigned format);
};
