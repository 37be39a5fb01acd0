// The icon the desktop gives a program file, as a bitmap.
#pragma once
#include <string>

#include "gui/image.h"

namespace scada_records {

// Whether the file at osPath is a program: a regular file the user may run.
bool isProgramFile(const std::string& osPath);

// The icon of the program at osPath (an operating-system path). A Windows program file with
// icon groups among its resources shows the one of that index as Windows counts them (the
// largest image of the group; none for an index past them, pe_icons.h). Any other program:
// the Icon= of a desktop entry
// (a .desktop file in the applications folders of the XDG data folders) whose Exec= or
// TryExec= runs that program, looked up in the icon theme (or read from the file it names);
// else the theme's icon for the file's type, through Qt's file icon provider. index picks
// among the sizes the icon has, the largest first (a scalable icon has one, 32 x 32). The null
// image when there is no such file or icon, for an index past the sizes, and off the GUI
// thread or without a GUI application.
gui::Image programIcon(const std::string& osPath, int index);

}  // namespace scada_records
