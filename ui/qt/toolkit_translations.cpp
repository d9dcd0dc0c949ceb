/*
 * Loads Qt's own message catalogue for a locale and registers it with the application object,
 * which must already exist.
 */
#include "ui/qt/toolkit_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace vor {

std::unique_ptr<QTranslator> InstallToolkitTranslations(const QLocale& locale) {
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator.get()))
    return nullptr;
  // The application holds only a pointer, and a destroyed translator removes itself, so the caller
  // must keep the result.
  return translator;
}

}  // namespace vor
