// The brick base's calls into its background and border records.
#include "decor_hooks.h"

#include "objmodel/value.h"
#include "scada/records/background.h"
#include "scada/records/border.h"

namespace scada::decor {

// Each record made here belongs to the caller and goes back through the matching delete function;
// the read functions do nothing on a null record.
scadaBgn* newBgn() { return new scadaBgn; }
void readBgnShortColor(scadaBgn* bgn, YUB_X& value) {
  if (bgn != nullptr) bgn->readShortColor(value);
}
void readBgn(scadaBgn* bgn, YUB_X& value) {
  if (bgn != nullptr) bgn->read(value);
}
// A null source copies to null, so a brick without a background stays without one.
scadaBgn* copyBgn(const scadaBgn* source) { return source ? new scadaBgn(*source) : nullptr; }
void deleteBgn(scadaBgn* bgn) { delete bgn; }

scadaBorder* newBorder() { return new scadaBorder; }
void readBorder(scadaBorder* border, YUB_X& value) {
  if (border != nullptr) scadaBorder::read(value, *border);
}
scadaBorder* copyBorder(const scadaBorder* source) {
  return source ? new scadaBorder(*source) : nullptr;
}
void deleteBorder(scadaBorder* border) { delete border; }

// No border insets the content by nothing.
int borderInset(const scadaBorder* border) { return border ? border->width() : 0; }

// Without a border, or when the border gives no clip region, false is answered and out is left
// untouched; only a found region is moved into out.
bool borderClip(const scadaBorder* border, const gui::Rect& margin, gui::Region& out) {
  if (border == nullptr) return false;
  std::optional<gui::Region> region = scadaBorder::clipRegion(*border, margin);
  if (!region) return false;
  out = std::move(*region);
  return true;
}

// Only the background decides whether a shadow is painted; the border is passed on as it is, null
// included.
void paintShadow(const scadaBgn* bgn, const scadaBorder* border, gui::Dc& dc,
                 const gui::Rect& borderInner) {
  if (bgn != nullptr) scadaBgn::paintShadow(border, *bgn, dc, borderInner);
}
void paintBgn(scadaBgn* bgn, gui::Dc& dc, const gui::Rect& margin) {
  if (bgn != nullptr) scadaBgn::paint(dc, *bgn, margin);
}
void paintBorder(const scadaBorder* border, gui::Dc& dc, const gui::Rect& margin) {
  if (border != nullptr) scadaBorder::paint(dc, margin, *border);
}

void writeBorder(const scadaBorder* border, std::string& out) {
  if (border != nullptr) out += scadaBorder::write(*border);
}
void writeBgn(const scadaBgn* bgn, std::string& out) {
  if (bgn != nullptr) out += bgn->write();
}

}  // namespace scada::decor
