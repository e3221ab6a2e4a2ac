#include "core/spanishlanguage.h"

#include "core/debuglog.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QLocale SpanishLocale()
{
    const QLocale system = QLocale::system();
    return system.language() == QLocale::Spanish ? system : QLocale(QLocale::Spanish, QLocale::Spain);
}

void UseSpanishLanguage()
{
    const QLocale spanish = SpanishLocale();
    QLocale::setDefault(spanish);
    static QTranslator *qtTexts = nullptr;
    if (qtTexts || !QCoreApplication::instance())
        return;
    auto *translator = new QTranslator(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (translator->load(spanish, QStringLiteral("qtbase"), QStringLiteral("_"), folder)
        && QCoreApplication::installTranslator(translator)) {
        qtTexts = translator;
        return;
    }
    WriteLog(QStringLiteral("!!! UseSpanishLanguage: qtbase_es.qm in ") + folder + QStringLiteral(" failed - Err = 0"));
    delete translator;
}
