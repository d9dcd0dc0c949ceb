#pragma once
// The toolkit's own texts (the file dialog, the buttons of message boxes, the edits' context
// menus) in the operator's language, so that a Japanese window shows no English of the toolkit.
// The program's own texts are written in Japanese and are never translated.
#include <memory>

#include <QLocale>
#include <QTranslator>

namespace vor {

// Installs the toolkit's translations for `locale` in the application; null when the system has
// none for it. They stay in use as long as the translator lives.
std::unique_ptr<QTranslator> InstallToolkitTranslations(const QLocale& locale);

}  // namespace vor
