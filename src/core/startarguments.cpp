/*
 * Splits a start's arguments into one space-joined switch string and a list of files to open. Each
 * argument is lowercased for the tests but stored as it came. The switch words, and the one value
 * after "bs", "pp" or "lang", go to the switches. A file: URL or an address holding "://" goes to
 * the files. Anything else holding "/" or naming an existing file in the working folder becomes a
 * cleaned absolute path, and the rest are switches.
 */
#include "core/startarguments.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <utility>

namespace {

bool isSwitchWord(const QString &word)
{
    static const QStringList words{QStringLiteral("debug"),    QStringLiteral("test"),   QStringLiteral("cdlog"),
                                   QStringLiteral("noburner"), QStringLiteral("wizard"), QStringLiteral("bs"),
                                   QStringLiteral("pp"),       QStringLiteral("lang")};
    return words.contains(word);
}

bool takesValue(const QString &word)
{
    return word == QLatin1String("bs") || word == QLatin1String("pp") || word == QLatin1String("lang");
}

} // namespace

StartArguments SplitStartArguments(const QStringList &arguments, const QString &workingFolder)
{
    StartArguments split;
    QStringList switches;
    const QDir folder(workingFolder);
    bool valueNext = false;
    for (const QString &argument : arguments) {
        const QString word = argument.toLower();
        // std::exchange reads and clears the flag in one step, so only the argument right after a
        // value-taking word counts as its value. For "lang en debug", "lang" sets the flag, "en"
        // is taken as the value and clears it, and "debug" is then a switch word of its own.
        const bool isValue = std::exchange(valueNext, false);
        if (isValue || isSwitchWord(word)) {
            switches.append(argument);
            // The "!isValue" test stops a value that happens to be "bs", "pp" or "lang" from
            // asking for a further value.
            valueNext = !isValue && takesValue(word);
            continue;
        }
        static const QRegularExpression urlScheme(QStringLiteral("^[a-z][a-z0-9+.-]*:"));
        // The scheme test runs on the lowercased word, so "FILE:/x" matches too. A word such as
        // "c:foo" fits the scheme pattern but has neither "file:" nor "://", so it falls through
        // to the path test.
        if (urlScheme.match(word).hasMatch() && (word.startsWith(QLatin1String("file:")) || word.contains("://"))) {
            // A web or network address stays as it came: no file of ours, the user is told so.
            const QUrl url(argument);
            split.files.append(url.isLocalFile() ? QDir::cleanPath(url.toLocalFile()) : argument);
            continue;
        }
        // A bare name counts as a file only when it exists in the working folder; otherwise it
        // joins the switches.
        if (argument.contains(QLatin1Char('/')) || QFileInfo(folder.filePath(argument)).isFile())
            split.files.append(QDir::cleanPath(folder.absoluteFilePath(argument)));
        else
            switches.append(argument);
    }
    split.switches = switches.join(QLatin1Char(' '));
    return split;
}
