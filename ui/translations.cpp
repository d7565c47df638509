#include "ui/translations.h"

#include "platform/path_text.h"
#include "platform/program_location.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <memory>

namespace {

// What the last call installed; the next call takes it away.
QPointer<QTranslator> programTranslator;
QPointer<QTranslator> qtTranslator;

void uninstall(QPointer<QTranslator>& translator)
{
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

// The folder of the program's .qm files; empty when the resources folder is missing.
QString translationsFolder()
{
    const std::filesystem::path resources = resourcesDirectory();
    return resources.empty() ? QString() : pathToText((resources / "translations").native());
}

// The source texts' own language: no translation is looked for past it.
bool writtenIn(const QLocale& language)
{
    return language.language() == QLocale::English || language.language() == QLocale::C;
}

} // namespace

bool installTranslations(const QLocale& locale)
{
    uninstall(programTranslator);
    uninstall(qtTranslator);
    const QString folder = translationsFolder();
    if (folder.isEmpty())
        return false;
    // The user's languages in order of preference: the first that is English or has a
    // translation decides. QTranslator::load(QLocale, ...) alone would pass over English,
    // which has no file, and pick the next language in the list.
    for (const QString& name : locale.uiLanguages()) {
        const QLocale language(name);
        if (writtenIn(language))
            return false;
        auto translator = std::make_unique<QTranslator>();
        // marrowind_de_CH.qm, then marrowind_de.qm, and so on down to the bare language.
        if (!translator->load(language, QStringLiteral("marrowind"), QStringLiteral("_"), folder) ||
            translator->isEmpty())
            continue;
        auto qt = std::make_unique<QTranslator>();
        // Without Qt's translation for the language its dialogs stay English; ours still apply.
        if (qt->load(QLocale(translator->language()), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            qtTranslator = qt.release();
            QCoreApplication::installTranslator(qtTranslator);
        }
        programTranslator = translator.release();
        QCoreApplication::installTranslator(programTranslator);
        return true;
    }
    return false;
}
