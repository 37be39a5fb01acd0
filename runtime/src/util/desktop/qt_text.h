// The system's GBK texts as Qt strings and back (Qt works in UTF-16): the GUI layer's one
// conversion, under the names the runtime's dialogs use.
#pragma once
#include <QString>
#include <string>
#include <string_view>

#include "gui/qt_interop.h"

namespace util::gui {

inline QString fromGbk(std::string_view gbk) { return ::gui::qtText(gbk); }

// A character GBK lacks becomes "?".
inline std::string toGbk(const QString& text) { return ::gui::gbkText(text); }

}  // namespace util::gui
