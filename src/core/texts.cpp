/*
 * Looks up numbered interface texts in tab-separated resource tables, one per language, each
 * loaded on first use. LoadText uses the English table only when English is chosen and the number
 * is not a stored text. It then falls back to the Spanish table and finally to a "MISSING" marker.
 * The chosen language is a file-level global. The other functions work out a language from a
 * locale code, the environment or a command line's "lang" switch.
 */
#include "core/texts.h"

#include "core/stringtokenizer.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace {

using Table = QHash<qint16, QString>;

void readTable(const QString &resource, Table &table)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // A resource that cannot be opened leaves the table as it was.
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const qsizetype tab = line.indexOf('\t');
        // A return of -1 (no tab) and of 0 (nothing before the tab) both skip the line.
        if (tab <= 0)
            continue;
        // QHash::insert replaces an existing entry, so a number repeated later wins. That includes
        // a number in the added file, which is read second.
        table.insert(qint16(line.left(tab).toInt()), QString::fromUtf8(line.mid(tab + 1)));
    }
}

// Each language's original table, then the texts added since (numbers 8000
// and up), kept in a file of their own so the original stays as it was listed.
Table loadTable(const QString &suffix)
{
    Table table;
    readTable(QStringLiteral(":/resources/texts%1.tsv").arg(suffix), table);
    readTable(QStringLiteral(":/resources/texts-added%1.tsv").arg(suffix), table);
    return table;
}

const Table &spanishTable()
{
    // Function-local static: the table is read once, on the first lookup.
    static const Table table = loadTable(QString());
    return table;
}

const Table &englishTable()
{
    static const Table table = loadTable(QStringLiteral("-en"));
    return table;
}

// The category names a new library is filled with and the current CD's name.
bool isStoredText(qint16 number)
{
    // The range 2001 to 2026 inclusive covers 26 numbers.
    return number >= 2001 && number <= 2026;
}

TextLanguage g_language = TextLanguage::Spanish;

} // namespace

QString LoadText(qint16 number)
{
    // A number missing from the English table falls through to the Spanish text, not to the
    // marker.
    if (g_language == TextLanguage::English && !isStoredText(number)) {
        const auto found = englishTable().constFind(number);
        if (found != englishTable().constEnd())
            return found.value();
    }
    const auto found = spanishTable().constFind(number);
    if (found != spanishTable().constEnd())
        return found.value();
    return QStringLiteral("<MISSING: %1>").arg(number);
}

void SetTextLanguage(TextLanguage language)
{
    g_language = language;
}

TextLanguage CurrentTextLanguage()
{
    return g_language;
}

bool TextLanguageOfCode(const QString &code, TextLanguage &language)
{
    // The language part, before any territory, code set or modifier.
    const QString name = code.section(QRegularExpression(QStringLiteral("[_.@-]")), 0, 0).toLower();
    if (name == QLatin1String("es"))
        language = TextLanguage::Spanish;
    else if (name == QLatin1String("en"))
        language = TextLanguage::English;
    else
        return false;
    return true;
}

TextLanguage DesktopTextLanguage()
{
    TextLanguage language = TextLanguage::Spanish;
    // LANGUAGE is a colon-separated list. For "fr:en:es" the result is English, the first code
    // that has a table; "fr" is skipped.
    const QStringList wanted = qEnvironmentVariable("LANGUAGE").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &code : wanted) {
        if (TextLanguageOfCode(code, language))
            return language;
    }
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString code = qEnvironmentVariable(variable);
        if (code.isEmpty())
            continue;
        // Only the first variable that is set counts. LC_ALL="fr_FR" gives Spanish even when LANG
        // is "en_US", because the loop returns without reading further.
        return TextLanguageOfCode(code, language) ? language : TextLanguage::Spanish;
    }
    return TextLanguage::Spanish;
}

TextLanguage TextLanguageForCommandLine(const QString &commandLine)
{
    StringTokenizer tokens;
    tokens.init(commandLine, QStringLiteral(" "));
    while (tokens.hasMoreTokens()) {
        // A "lang" with nothing after it is passed over. "lang fr" uses up "fr" and the scan goes
        // on, so a later "lang en" still counts, and with none the desktop decides.
        if (tokens.nextToken().toLower() != QLatin1String("lang") || !tokens.hasMoreTokens())
            continue;
        const QString value = tokens.nextToken().toLower();
        if (value == QLatin1String("es"))
            return TextLanguage::Spanish;
        if (value == QLatin1String("en"))
            return TextLanguage::English;
    }
    return DesktopTextLanguage();
}
