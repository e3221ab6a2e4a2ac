// The child process of the kill harness, built from the library code:
//   crashdriver prepare <operation> <folder> <shared>  builds the operation's library in folder
//   crashdriver run <operation> <folder> <shared>      opens it, prints "ready", works, prints "done"
//   crashdriver check <operation> <folder> <shared>    checks what a kill left; prints each problem
// The exit code is 0 on success.
#include "crashcheck.h"
#include "crashoperations.h"

#include "audio/mediahooks.h"
#include "core/messagebox.h"
#include "library/hitdatabase.h"
#include "ui/mainwindow/nowplaying.h"

#include <QApplication>

#include <cstdio>
#include <unistd.h>

namespace {

[[noreturn]] void finish(int code)
{
    std::fflush(nullptr);
    // Windows and engines held by the operation are left to the system,
    // as a kill would leave them.
    ::_exit(code);
}

void say(const char *line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int usage()
{
    std::fprintf(stderr,
                 "usage: crashdriver prepare|run|check <operation> <folder> <shared>\n"
                 "operations: %s\n",
                 qPrintable(crashOperationNames().join(' ')));
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    const QString command = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const bool check = command == QLatin1String("check");
    if (argc != 5)
        return usage();
    const QString operationName = QString::fromLocal8Bit(argv[2]);
    const CrashFolder folder{QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4])};
    if (!folder.makeFolders())
        return 1;
    folder.useAsEnvironment();
    QApplication application(argc, argv);
    // Wired as the program wires itself at start.
    InstallMediaHooks();
    InstallPaneHooks();
    // Questions are answered as a user going ahead would.
    setMessageBoxResponder([](const MessageBoxCall &call) {
        return call.buttons == MsgButtons::YesNo || call.buttons == MsgButtons::YesNoCancel ? MsgAnswer::Yes
                                                                                            : MsgAnswer::Ok;
    });

    if (check) {
        const QStringList problems = checkKilledFolder(folder, operationName);
        for (const QString &problem : problems)
            say(qPrintable(problem));
        finish(problems.isEmpty() ? 0 : 1);
    }
    const CrashOperation *operation = findCrashOperation(operationName);
    if (!operation)
        return usage();
    if (command == QLatin1String("prepare"))
        finish(operation->prepare(folder) ? 0 : 1);
    if (command != QLatin1String("run"))
        return usage();
    if (!openLibraryAsStarted() || !operation->setUp(folder)) {
        say("set-up failed");
        finish(1);
    }
    say("ready");
    const bool worked = operation->work(folder);
    say(worked ? "done" : "failed");
    CloseHitDatabase();
    finish(worked ? 0 : 1);
}
