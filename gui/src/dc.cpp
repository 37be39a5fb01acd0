// The state every device context shares (objects, colours, positions, clip stack) and the
// calls built on the primitives (lineTo, drawText), so that every DC behaves alike.
#include "gui/dc.h"
#include "platform/gbk.h"

namespace gui {

Dc::Dc() : font_(defaultFont()) {}
Dc::~Dc() = default;

Pen Dc::selectPen(const Pen& pen) {
  Pen old = pen_;
  pen_ = pen;
  return old;
}

Brush Dc::selectBrush(const Brush& brush) {
  Brush old = brush_;
  brush_ = brush;
  return old;
}

FontDesc Dc::selectFont(const FontDesc& font) {
  FontDesc old = font_;
  font_ = font;
  return old;
}

ColorRef Dc::setTextColor(ColorRef c) {
  ColorRef old = textColor_;
  // Only the low 24 bits are kept. For example, 0x01FF8040 is stored as 0xFF8040.
  textColor_ = c & 0xFFFFFF;
  return old;
}

ColorRef Dc::setBkColor(ColorRef c) {
  ColorRef old = bkColor_;
  bkColor_ = c & 0xFFFFFF;
  return old;
}

BkMode Dc::setBkMode(BkMode mode) {
  BkMode old = bkMode_;
  // Any mode other than TRANSPARENT is stored as OPAQUE.
  bkMode_ = mode == TRANSPARENT ? TRANSPARENT : OPAQUE;
  return old;
}

Point Dc::moveTo(Point p) {
  Point old = position_;
  position_ = p;
  return old;
}

Point Dc::setWindowOrg(Point org) {
  Point old = origin_;
  origin_ = org;
  viewChanged();
  return old;
}

void Dc::selectClip(const Region* region) {
  if (region)
    clip_ = *region;
  else
    clip_.reset();
  viewChanged();
}

void Dc::pushClip(const Region& region) {
  clipStack_.push_back(clip_);
  // Each push intersects with the clip in force, so nested pushes can only narrow it. popClip
  // restores the saved clip exactly, including "no clip".
  clip_ = clip_ ? clip_->intersected(region) : region;
  viewChanged();
}

bool Dc::popClip() {
  // An unbalanced pop is refused and leaves the clip unchanged.
  if (clipStack_.empty()) return false;
  clip_ = std::move(clipStack_.back());
  clipStack_.pop_back();
  viewChanged();
  return true;
}

void Dc::lineTo(Point p) {
  line(position_, p);
  // The end point becomes the new position, so successive lineTo calls draw a connected polyline.
  position_ = p;
}

Size Dc::textExtent(std::string_view gbkText) const { return gui::textExtent(font_, gbkText); }

int Dc::drawText(std::string_view gbkText, const Rect& r, unsigned format) {
  MnemonicText text;
  if (format & DT_NOPREFIX)
    text.text = gbkText;
  else
    text = parseMnemonic(gbkText);
  // The text is measured after the mnemonic marks are stripped, so "&File" is aligned as "File".
  Size ext = textExtent(text.text);
  Point p{r.left, r.top};
  // As an example, with r.left 10, width 100 and a 40-pixel text, DT_CENTER puts x at 10 + (100 −
  // 40) / 2 = 40.
  if (format & DT_CENTER)
    p.x = r.left + (r.width() - ext.cx) / 2;
  else if (format & DT_RIGHT)
    p.x = r.right - ext.cx;
  if (format & DT_VCENTER)
    p.y = r.top + (r.height() - ext.cy) / 2;
  else if (format & DT_BOTTOM)
    p.y = r.bottom - ext.cy;
  drawTextLine(p, text, (format & DT_NOCLIP) ? nullptr : &r);
  return ext.cy;
}

MnemonicText parseMnemonic(std::string_view in) {
  MnemonicText out;
  auto isLead = [&](size_t i) {
    return platform::gbk::charLengthAt(in, i) == 2;
  };
  for (size_t i = 0; i < in.size();) {
    if (in[i] == '&') {
      // "&&" becomes one "&". "&x" marks x, for example "a&bc" gives "abc" with underline 1.
      if (i + 1 >= in.size()) break;  // a final lone "&" shows nothing
      if (in[i + 1] == '&') {
        out.text += '&';
        i += 2;
        continue;
      }
      ++i;
      // With several marks, as in Windows, the last one is underlined.
      out.underline = int(out.text.size());
      // When the marked character is a two-byte GBK character, the underline spans both bytes.
      out.underlineLength = isLead(i) ? 2 : 1;
      continue;
    }
    // Two-byte GBK characters are copied whole, so their second byte is never examined as a
    // separate character.
    size_t n = isLead(i) ? 2 : 1;
    out.text.append(in.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace gui
