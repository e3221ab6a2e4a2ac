/*
 * Splits command-line words by per-command option rules. The first plain word is the command and
 * later plain words are its words. Options may appear anywhere until a bare "--". OptionsOf
 * supplies the rules for each command. WantsJson only scans for --json up to any "--",
 * independently of parsing.
 */
#include "cli/arguments.h"

#include "cli/clitexts.h"
#include "core/texts.h"

namespace {

const QStringList CommonFlags{QStringLiteral("json"), QStringLiteral("help"), QStringLiteral("version")};

} // namespace

bool WantsJson(const QStringList &words)
{
    // Without "--", indexOf gives -1 and mid(0, -1) takes the whole list.
    const qsizetype end = words.indexOf(QStringLiteral("--"));
    return words.mid(0, end).contains(QStringLiteral("--json"));
}

OptionRules OptionsOf(const QString &command)
{
    OptionRules rules;
    rules.flags = CommonFlags;
    if (command == QLatin1String("convert")) {
        rules.flags << QStringLiteral("normalize");
    } else if (command == QLatin1String("scan")) {
        rules.valueNames << QStringLiteral("min-mp3") << QStringLiteral("min-wav");
    } else if (command == QLatin1String("search")) {
        rules.flags << QStringLiteral("performer") << QStringLiteral("time");
    } else if (command == QLatin1String("burn")) {
        rules.flags << QStringLiteral("test") << QStringLiteral("normalize");
        rules.valueNames << QStringLiteral("recorder");
    }
    return rules;
}

bool ParseArguments(const QStringList &words, const OptionRules &rules, Arguments &parsed, QString &error)
{
    parsed = Arguments();
    bool optionsEnded = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &word = words.at(i);
        // The size check keeps a bare "--" from counting as an option; it is handled just below.
        const bool isOption = !optionsEnded && word.startsWith(QLatin1String("--")) && word.size() > 2;
        if (!optionsEnded && word == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // "-h" is the only short form and becomes the help flag. Any other single-dash word is a
        // plain word.
        if (!isOption && !optionsEnded && word == QLatin1String("-h")) {
            parsed.flags << QStringLiteral("help");
            continue;
        }
        if (!isOption) {
            // The first plain word becomes the command, even when options come before it.
            if (parsed.command.isEmpty())
                parsed.command = word;
            else
                parsed.words << word;
            continue;
        }
        const qsizetype equals = word.indexOf(QLatin1Char('='));
        // For "--recorder=2", equals is 10 and mid(2, 8) gives "recorder". Without "=", the name
        // is the rest of the word.
        const QString name = word.mid(2, equals < 0 ? -1 : equals - 2);
        if (rules.valueNames.contains(name)) {
            if (equals >= 0) {
                parsed.values.insert(name, word.mid(equals + 1));
            } else if (i + 1 < words.size() && !words.at(i + 1).startsWith(QLatin1String("--"))) {
                parsed.values.insert(name, words.at(++i));
            } else {
                error = LoadText(CliTextMissingValue) + word;
                return false;
            }
        } else if (rules.flags.contains(name) && equals < 0) {
            parsed.flags << name;
        } else {
            error = LoadText(CliTextUnknownOption) + word;
            return false;
        }
    }
    return true;
}
