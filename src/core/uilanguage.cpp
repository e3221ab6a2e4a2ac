/*
 * Switches the interface language in three places: the text table's language, Qt's default locale,
 * and Qt's own Spanish translation. That translation lives in one global translator, installed at
 * most once and removed when English is chosen.
 */
#include "core/uilanguage.h"

#include "core/debuglog.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <utility>

QLocale SpanishLocale()
{
    const QLocale system = QLocale::system();
    return system.language() == QLocale::Spanish ? system : QLocale(QLocale::Spanish, QLocale::Spain);
}

namespace {
QTranslator *g_qtTexts = nullptr;
}

void UseSpanishLanguage()
{
    const QLocale spanish = SpanishLocale();
    QLocale::setDefault(spanish);
    // The locale is already set at this point. The translator step is skipped when one is
    // installed or no application object exists yet.
    if (g_qtTexts || !QCoreApplication::instance())
        return;
    auto *translator = new QTranslator(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Loads the "qtbase" file for the Spanish locale from Qt's translation folder, with "_"
    // between the name and the locale part.
    if (translator->load(spanish, QStringLiteral("qtbase"), QStringLiteral("_"), folder)
        && QCoreApplication::installTranslator(translator)) {
        g_qtTexts = translator;
        return;
    }
    // On failure g_qtTexts stays null, so a later call tries again.
    WriteLog(QStringLiteral("!!! UseSpanishLanguage: qtbase_es.qm in ") + folder + QStringLiteral(" failed - Err = 0"));
    delete translator;
}

void UseEnglishLanguage()
{
    const QLocale system = QLocale::system();
    QLocale::setDefault(system.language() == QLocale::English ? system
                                                              : QLocale(QLocale::English, QLocale::UnitedStates));
    if (g_qtTexts) {
        QCoreApplication::removeTranslator(g_qtTexts);
        // The pointer is nulled as it is deleted, so a later switch back to Spanish installs a
        // fresh translator.
        delete std::exchange(g_qtTexts, nullptr);
    }
}

void UseLanguage(TextLanguage language)
{
    SetTextLanguage(language);
    if (language == TextLanguage::English)
        UseEnglishLanguage();
    else
        UseSpanishLanguage();
}
