// The Fusion style's standard icons read as the PNG pictures they are.
#pragma once

namespace hostgui {

// Puts a thin layer over the application's style when it is Fusion (the style here without a
// desktop's own), so that the standard icons it builds from its PNG pictures (the tool bar's
// file, open, save and reload icons, the menu and tool bars' extension arrows, the document
// windows' maximize and menu icons) are read as PNGs. Fusion adds them with QIcon::addFile,
// which guesses each file's format and so loads every image-format plug-in (with libtiff,
// libwebp, libmng and lcms2) while the first window is built; the pictures and sizes are the
// same. An icon the desktop's icon theme offers, any other icon and any other style stay as
// the style makes them. Call once, after the application is made.
void readStyleIconsAsPng();

}  // namespace hostgui
