/*
 * Builds usage text from program texts. Each command has a synopsis text number. The full usage
 * joins a heading, every synopsis indented by two spaces, and the common options. Both errors are
 * reported through output().message, so with --json they come out as JSON.
 */
#include "cli/usage.h"

#include "cli/clitexts.h"
#include "cli/exitstatus.h"
#include "cli/output.h"
#include "core/texts.h"

#include <QStringList>

namespace {

struct Synopsis {
    const char *command;
    qint16 text;
};

// This order is the order in which commands appear in the full usage.
const Synopsis Synopses[] = {
    {"info", 8127}, {"convert", 8128}, {"scan", 8129}, {"list", 8130}, {"search", 8131}, {"cd", 8132}, {"burn", 8133},
};

constexpr qint16 CommonOptionsText = 8134;

} // namespace

QString UsageText()
{
    QStringList lines{LoadText(CliTextUsage)};
    for (const Synopsis &synopsis : Synopses)
        lines << QStringLiteral("  ") + LoadText(synopsis.text);
    lines << LoadText(CommonOptionsText);
    return lines.join(QLatin1Char('\n'));
}

QString CommandUsage(const QString &command)
{
    for (const Synopsis &synopsis : Synopses) {
        if (command == QLatin1String(synopsis.command))
            return LoadText(CliTextUsage) + QLatin1Char(' ') + LoadText(synopsis.text);
    }
    // An unknown or empty command gets the full usage instead of nothing.
    return UsageText();
}

int UsageError(const QString &problem)
{
    output().message(problem + QLatin1Char('\n') + LoadText(CliTextSeeHelp));
    return ExitUsage;
}

int MissingArguments(const QString &command)
{
    output().message(CommandUsage(command));
    return ExitUsage;
}
