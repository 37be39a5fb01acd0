/*
 * Holds the tooltip's text and area, passing both to the owner only after one changes; hiding goes
 * straight to the owner.
 */
#include "scada/window/tips.h"

namespace scada {

bool TipsManager::update(const std::string& gbkText, const gui::WindowRect& area) {
  bool textChanged = gbkText != text_;
  bool areaChanged = area.x != area_.x || area.y != area_.y || area.width != area_.width ||
                     area.height != area_.height;
  // Same text and area: false, no count, no call.
  if (!textChanged && !areaChanged) return false;
  if (textChanged) text_ = gbkText;
  if (areaChanged) area_ = area;
  ++updates_;
  if (owner_ != nullptr) owner_->setToolTip(text_, area_);
  return true;
}

void TipsManager::hide() {
  if (owner_ != nullptr) owner_->hideToolTip();
}

}  // namespace scada
