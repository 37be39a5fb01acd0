// Loading Qt's own translations.
#include "gui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace gui {

std::string translationLanguageFor(const std::string& localeName) {
  // Everything from the first dot on is dropped, so "de_DE.UTF-8" becomes "de_DE".
  const QLocale locale(QString::fromStdString(localeName.substr(0, localeName.find('.'))));
  // An empty name, or one QLocale reads as C, falls back to "zh_CN".
  if (localeName.empty() || locale.language() == QLocale::C) return "zh_CN";
  return locale.name().toStdString();
}

bool installQtTranslations() {
  return installQtTranslations(translationLanguageFor(QLocale::system().name().toStdString()));
}

bool installQtTranslations(const std::string& language) {
  QCoreApplication* application = QCoreApplication::instance();
  // Without an application object nothing is installed.
  if (application == nullptr) return false;
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  // "qt_<language>" gathers the module files (qtbase and the rest) the package holds.
  auto* translator = new QTranslator(application);
  if (!translator->load(QLocale(QString::fromStdString(language)), QStringLiteral("qt"),
                        QStringLiteral("_"), folder)) {
    // A translator that fails to load is freed. One that loads lives on as a child of the
    // application.
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  return true;
}

}  // namespace gui
