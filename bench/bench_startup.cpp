// Start-up of the real program to its main window, offscreen: with an empty
// library and with a 100,000-file category selected, with the program's peak
// memory and how often it read that category before the window showed.
// Usage: bench_startup <scratch folder>

#include "librarybench.h"

#include "library/hitdatabase.h"
#include "platform/settingsstore.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>
#include <csignal>

namespace {

const QString SettingsKey = QStringLiteral("Software\\Velmont\\Quillora");

struct StartFigures {
    double seconds = -1;
    double peakMb = 0;
    int listLoads = 0;
};

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A home whose setup is finished, so a start goes straight to the main window;
// category 1 (the one shown at start) holds `files` files that exist on disk.
bool prepareHome(const QString &folder, int files)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder + "/config");
    QDir().mkpath(folder + "/tmp");
    qputenv("XDG_CONFIG_HOME", (folder + "/config").toUtf8());
    if (!bench::openFreshLibrary(folder))
        return false;
    if (files > 0)
        bench::addFiles(folder, files, 500, 1, true);
    CloseHitDatabase();
    const QString home = QDir(folder).filePath("home");
    return CreateSettingsKey(HKEY_CURRENT_USER, SettingsKey, QString())
        && WriteValue(HKEY_CURRENT_USER, SettingsKey, "version", QStringLiteral(QUILLORA_VERSION_STRING))
        && WriteValue(HKEY_CURRENT_USER, SettingsKey, "dataPath", home)
        && WriteValue(HKEY_CURRENT_USER, SettingsKey, "tempPath", folder + "/tmp");
}

double peakMbOf(qint64 pid)
{
    const QString status = readText(QStringLiteral("/proc/%1/status").arg(pid));
    for (const QString &line : status.split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().section(' ', 0, 0).toDouble() / 1024.0;
    return 0;
}

// One start, timed until the main window has saved its picture (the same
// fixed delay after showing in every run, so differences are exact).
StartFigures startOnce(const QString &folder)
{
    const QString shots = folder + "/shots";
    QDir(shots).removeRecursively();
    QFile::remove(folder + "/home/debug.log");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("QUILLORA_AUDIO", "test");
    environment.insert("QUILLORA_HOME", folder + "/home");
    environment.insert("XDG_CONFIG_HOME", folder + "/config");
    environment.insert("QUILLORA_SHOTS", shots);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setStandardOutputFile(QProcess::nullDevice());
    program.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    program.start(QStringLiteral(QUILLORA_BINARY), {"debug"});
    StartFigures figures;
    if (!program.waitForStarted())
        return figures;
    const QString picture = shots + "/frmMain.png";
    while (!QFile::exists(picture) && program.state() == QProcess::Running && clock.elapsed() < 120000)
        QThread::msleep(5);
    if (QFile::exists(picture)) {
        figures.seconds = clock.nsecsElapsed() / 1e9;
        figures.peakMb = peakMbOf(program.processId());
    }
    ::kill(pid_t(program.processId()), SIGTERM);
    program.waitForFinished(60000);
    figures.listLoads = int(readText(folder + "/home/debug.log").count(QStringLiteral(": LoadHitCollection\r\n")));
    return figures;
}

// The quickest of three starts, so a busy machine disturbs the figure less.
StartFigures bestOfThree(const QString &folder)
{
    StartFigures best;
    for (int round = 0; round < 3; ++round) {
        const StartFigures figures = startOnce(folder);
        if (figures.seconds < 0)
            return figures;
        if (best.seconds < 0 || figures.seconds < best.seconds)
            best = figures;
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = bench::scratchFolderArgument(argc, argv);
    if (folder.isEmpty())
        return 2;
    const QString emptyFolder = QDir(folder).filePath("start-empty");
    const QString fullFolder = QDir(folder).filePath("start-100000");
    if (!prepareHome(emptyFolder, 0) || !prepareHome(fullFolder, 100000))
        return 1;

    const StartFigures empty = bestOfThree(emptyFolder);
    const StartFigures full = bestOfThree(fullFolder);
    if (empty.seconds < 0 || full.seconds < 0) {
        std::fprintf(stderr, "the main window did not show\n");
        return 1;
    }
    bench::figureRow("start-up to the main window, 100,000-file category selected", bench::number(full.seconds) + " s",
                     "empty library " + bench::number(empty.seconds) + " s",
                     "+" + bench::number(full.seconds - empty.seconds) + " s", "≤ +0.500 s",
                     full.seconds - empty.seconds <= 0.5);
    bench::limitRow("that start, peak RSS", full.peakMb, "MB", 120, 0);
    bench::limitRow("that start, loads of the shown category", full.listLoads, "", 1, 0);
    return 0;
}
