// Until the background and border records are linked in, a brick makes none: every call
// below is the answer for "no record".
#include "decor_hooks.h"

namespace scada::decor {

scadaBgn* newBgn() { return nullptr; }
void readBgnShortColor(scadaBgn*, YUB_X&) {}
void readBgn(scadaBgn*, YUB_X&) {}
scadaBgn* copyBgn(const scadaBgn*) { return nullptr; }
void deleteBgn(scadaBgn*) {}

scadaBorder* newBorder() { return nullptr; }
void readBorder(scadaBorder*, YUB_X&) {}
scadaBorder* copyBorder(const scadaBorder*) { return nullptr; }
void deleteBorder(scadaBorder*) {}

int borderInset(const scadaBorder*) { return 0; }
bool borderClip(const scadaBorder*, const gui::Rect&, gui::Region&) { return false; }

void paintShadow(const scadaBgn*, const scadaBorder*, gui::Dc&, const gui::Rect&) {}
void paintBgn(scadaBgn*, gui::Dc&, const gui::Rect&) {}
void paintBorder(const scadaBorder*, gui::Dc&, const gui::Rect&) {}

void writeBorder(const scadaBorder*, std::string&) {}
void writeBgn(const scadaBgn*, std::string&) {}

}  // namespace scada::decor
