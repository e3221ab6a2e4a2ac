#include "audio/mediahooks.h"
#include "cli/arguments.h"
#include "cli/clitexts.h"
#include "cli/commands.h"
#include "cli/exitstatus.h"
#include "cli/output.h"
#include "cli/session.h"
#include "cli/usage.h"
#include "core/texts.h"
#include "platform/termination.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

using Command = int (*)(const Arguments &);

struct CommandEntry {
    const char *name;
    Command run;
};

const CommandEntry Commands[] = {
    {"info", InfoCommand},     {"convert", ConvertCommand}, {"scan", ScanCommand}, {"list", ListCommand},
    {"search", SearchCommand}, {"cd", CdCommand},           {"burn", BurnCommand},
};

// Qt's own chatter is no message of ours; its critical errors still show.
void quietQtMessages(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// The first word that is not an option (a value option's value comes after
// the command, so it is never taken for one).
QString commandWord(const QStringList &words)
{
    for (const QString &word : words) {
        if (word == QLatin1String("--"))
            break;
        if (!word.startsWith(QLatin1Char('-')))
            return word;
    }
    return QString();
}

int runCommandLine(const QStringList &words)
{
    const QString command = commandWord(words);
    Arguments arguments;
    QString problem;
    // Even a command line that cannot be parsed reports in the form asked for.
    output().setJson(WantsJson(words));
    const bool parsed = ParseArguments(words, OptionsOf(command), arguments, problem);
    if (!parsed)
        return UsageError(problem);
    if (arguments.has(QStringLiteral("version"))) {
        output().record({{QStringLiteral("version"), QStringLiteral(QUILLORA_VERSION_STRING)}},
                        QStringLiteral("quillora-cli " QUILLORA_VERSION_STRING));
        return ExitOk;
    }
    if (arguments.has(QStringLiteral("help")) || command.isEmpty()) {
        if (command.isEmpty() && !arguments.has(QStringLiteral("help")))
            return UsageError(UsageText());
        output().record({{QStringLiteral("usage"), CommandUsage(command)}}, CommandUsage(command));
        return ExitOk;
    }
    for (const CommandEntry &entry : Commands) {
        if (command == QLatin1String(entry.name))
            return entry.run(arguments);
    }
    return UsageError(LoadText(CliTextUnknownCommand) + command);
}

} // namespace

int main(int argc, char **argv)
{
    // The words are taken before Qt sees them: Qt would eat its own options
    // ("-style", "-reverse"...) from the command line.
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    qInstallMessageHandler(quietQtMessages);
    int qtArgc = 1;
    QCoreApplication application(qtArgc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quillora-cli"));
    SetTextLanguage(DesktopTextLanguage());

    InstallMessageAnswers();
    InstallMediaHooks();
    // Ctrl+C stops a scan, conversion or burn the way its Cancel button
    // does, so it leaves what the program's own cancel leaves; a second one
    // ends the process at once.
    installTerminationHandler([] {
        CancelRunningWork();
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
    });
    const int status = runCommandLine(words);
    CloseSession();
    output().endProgress();
    // As the program ends: nothing left to run on exit.
    std::fflush(nullptr);
    ::_exit(status);
}
