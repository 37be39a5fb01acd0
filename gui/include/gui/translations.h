// Qt's own translations (the texts of its standard dialogs: file dialogs, message boxes,
// buttons) for the user's language, so that those dialogs speak the language of the
// programs' own Chinese interface. Debian ships them in qt6-translations-l10n.
#pragma once
#include <string>

#include "gui/export.h"

namespace gui {

// The language whose Qt translations a program loads for a locale name ("zh_CN.UTF-8",
// "en_US", "C"): the locale's own, or Simplified Chinese (the programs' own texts) when the
// locale names no language ("C", "POSIX", empty).
GUI_API std::string translationLanguageFor(const std::string& localeName);

// Installs Qt's translations for `language` (a translationLanguageFor answer) into the
// running application; true when a translation file was found and installed. Needs the
// application object.
GUI_API bool installQtTranslations(const std::string& language);
// The same for the system locale's language, as every program does at start.
GUI_API bool installQtTranslations();

}  // namespace gui
