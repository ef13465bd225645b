#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QStringList>
#include <QTranslator>

Q_LOGGING_CATEGORY(lcTranslations, "vorta.ui.translations", QtWarningMsg)

namespace {

// Qt 6's catalogue of its base modules, then the older whole one that Debian still ships for
// the languages nobody has carried over (Portugal's among them).
const char *const Catalogues[] = {"qtbase", "qt"};

QStringList languagesFor(const QString &localeName)
{
    QStringList languages;
    if (QLocale(localeName).language() == QLocale::Portuguese)
        languages << localeName;
    for (const QString &fallback : {QStringLiteral("pt_PT"), QStringLiteral("pt")})
        if (!languages.contains(fallback))
            languages << fallback;
    return languages;
}

} // namespace

void InstallQtTranslations(const QString &localeName)
{
    static bool done = false;
    if (done || !qApp)
        return;
    done = true;
    QStringList installed;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    QList<QTranslator *> found;
    for (const QString &language : languagesFor(localeName)) {
        for (const char *catalogue : Catalogues) {
            auto *translator = new QTranslator(qApp);
            // A bare "pt" is whatever Portuguese Qt ships: QLocale takes it as Brazil's.
            if (translator->load(QLocale(language), QLatin1String(catalogue), QStringLiteral("_"), folder) &&
                !installed.contains(translator->filePath())) {
                installed << translator->filePath();
                found << translator;
                break;
            }
            delete translator;
        }
    }
    // The translator installed last is asked first: the fallbacks go in before the first
    // choice.
    for (auto it = found.crbegin(); it != found.crend(); ++it)
        QCoreApplication::installTranslator(*it);
    if (installed.isEmpty())
        qCWarning(lcTranslations).noquote()
            << "Qt's own Portuguese texts not found in" << folder
            << "(package qt6-translations-l10n): context menus and standard buttons stay in English";
}
