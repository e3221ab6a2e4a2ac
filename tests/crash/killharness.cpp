// Kills the crash driver with SIGKILL at random moments of each operation
// and checks what is left:
//   killharness <crashdriver> [--kills N] [--seed S] [operation...]
// Each operation's library is prepared once; one unkilled run gives the
// operation's duration and the files it makes. Then, N times, the prepared
// folder is copied to a fresh run folder, the driver starts the operation
// and is killed after a random delay within that duration (seeded, so a
// failing run can be repeated), and the folder is checked: by the driver
// (settings, library, next start; after "upgrade" a start of a new version
// that moves the library aside) and here (no WAV, BIN or CUE file under a
// final name unless it is complete, no hidden temporary left once the next
// start has cleaned up, every BIN with its CUE sheet, the temporary folder
// as it was before the operation). "temp left in" counts
// the runs whose kill left temporaries for that start to clean up. Prints "kills survived: N/N" per
// operation; the exit code is 0 when every kill was survived.
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <thread>

namespace {

constexpr int StartTimeoutMs = 60000;
constexpr int WorkTimeoutMs = 120000;

QString g_driver;
QString g_shared;

bool copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    if (!QDir().mkpath(to))
        return false;
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + source.mid(from.size());
        const QFileInfo info = it.fileInfo();
        if (info.isDir() ? !QDir().mkpath(target) : !QFile::copy(source, target))
            return false;
        if (info.isDir())
            QFile::setPermissions(target, info.permissions());
    }
    return true;
}

bool freshCopy(const QString &from, const QString &to)
{
    return QDir(to).removeRecursively() && copyTree(from, to);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A child run of the driver, ended by a kill or by itself.
class DriverRun {
public:
    explicit DriverRun(const QStringList &arguments)
    {
        m_process.setProcessChannelMode(QProcess::MergedChannels); // warnings show only with a failure
        m_process.start(g_driver, arguments);
    }
    ~DriverRun()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Reads the child's lines until one equals line (false when it ended first).
    bool waitForLine(const QByteArray &line, int timeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            while (m_process.canReadLine()) {
                const QByteArray read = m_process.readLine().trimmed();
                m_output.append(read);
                if (read == line)
                    return true;
            }
            if (timer.elapsed() > timeoutMs || m_process.state() == QProcess::NotRunning
                || !m_process.waitForReadyRead(timeoutMs))
                return m_process.canReadLine() && waitForLine(line, 0);
        }
    }
    void kill() { ::kill(pid_t(m_process.processId()), SIGKILL); }
    bool finishedCleanly()
    {
        m_process.waitForFinished(WorkTimeoutMs);
        m_output.append(m_process.readAllStandardOutput().split('\n'));
        return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }
    bool printed(const QByteArray &line) const { return m_output.contains(line); }
    QByteArray output() const { return m_output.join(' ').trimmed(); }

private:
    QProcess m_process;
    QList<QByteArray> m_output;
};

// Every entry below a folder by its path inside it, with a file's bytes.
QMap<QString, QByteArray> folderTree(const QString &root)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        entries.insert(path.mid(root.size()), it.fileInfo().isDir() ? QByteArray("(folder)") : contents(path));
    }
    return entries;
}

// The temporary folder once the next start has cleaned up holds what it
// held before the operation, byte for byte: the user's files are untouched
// and nothing of ours is left (the prepared tracks of a killed burn).
QStringList checkTemporaryFolder(const QString &run, const QString &prepared)
{
    QStringList problems;
    const QMap<QString, QByteArray> before = folderTree(prepared + QStringLiteral("/tmp"));
    const QMap<QString, QByteArray> after = folderTree(run + QStringLiteral("/tmp"));
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!before.contains(it.key()))
            problems.append(QStringLiteral("left in the temporary folder after the next start: /tmp") + it.key());
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key()))
            problems.append(QStringLiteral("a file of the user's deleted: /tmp") + it.key());
        else if (after.value(it.key()) != it.value())
            problems.append(QStringLiteral("a file of the user's changed: /tmp") + it.key());
    }
    return problems;
}

// The problems of a killed run's folder.
QStringList checkFolder(const QString &operation, const QString &run, const QString &prepared, const QString &reference)
{
    QStringList problems;
    DriverRun check({QStringLiteral("check"), operation, run, g_shared});
    if (!check.finishedCleanly())
        problems.append(QString::fromLocal8Bit(check.output()));
    // Sound and image files under their final names are whole: what the
    // prepared folder held or what the unkilled run made.
    QDirIterator it(run, {"*.wav", "*.bin", "*.cue", "*.WAV"}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(run.size());
        const QByteArray bytes = contents(path);
        const bool known = (QFileInfo::exists(prepared + relative) && contents(prepared + relative) == bytes)
            || (QFileInfo::exists(reference + relative) && contents(reference + relative) == bytes);
        if (!known && !QFileInfo(path).fileName().startsWith(QLatin1Char('.')))
            problems.append(QStringLiteral("half-written file under its final name: ") + relative);
    }
    // The check ran the next start's steps: no hidden temporary is left in
    // the data and temporary folders, and no image lacks half of its pair.
    for (const QString &folder : {QStringLiteral("/data"), QStringLiteral("/tmp")}) {
        const QStringList names = QDir(run + folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &name : names) {
            if (name.startsWith(QLatin1Char('.')) && !QFileInfo::exists(prepared + folder + QLatin1Char('/') + name))
                problems.append(QStringLiteral("temporary left after the next start: ") + folder + QLatin1Char('/')
                                + name);
        }
    }
    problems.append(checkTemporaryFolder(run, prepared));
    const QDir data(run + QStringLiteral("/data"));
    for (const QString &bin : data.entryList({QStringLiteral("*.bin")}, QDir::Files)) {
        if (!data.exists(bin.chopped(4) + QStringLiteral(".cue")))
            problems.append(QStringLiteral("BIN without its CUE sheet: ") + bin);
    }
    for (const QString &cue : data.entryList({QStringLiteral("*.cue")}, QDir::Files)) {
        if (!data.exists(cue.chopped(4) + QStringLiteral(".bin")))
            problems.append(QStringLiteral("CUE sheet without its BIN: ") + cue);
    }
    return problems;
}

// Files the operation left under temporary names (hidden or suffixed).
int leftovers(const QString &run, const QString &reference)
{
    int count = 0;
    for (const char *folder : {"/data", "/tmp", "/config/Velmont/Quillora"}) {
        const QDir dir(run + QLatin1String(folder));
        for (const QString &name : dir.entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (!QFileInfo::exists(reference + QLatin1String(folder) + QLatin1Char('/') + name))
                ++count;
        }
    }
    return count;
}

struct Outcome {
    int survived = 0;
    int duringWork = 0;
    int leftoverRuns = 0;
    qint64 workUs = 0;
    bool prepared = false;
};

Outcome killRepeatedly(const QString &operation, const QString &work, int kills, unsigned seed)
{
    Outcome outcome;
    const QString prepared = work + QStringLiteral("/prepared-") + operation;
    const QString reference = work + QStringLiteral("/reference-") + operation;
    const QString run = work + QStringLiteral("/run");

    // Every run uses the same folder: the stored settings and library rows
    // hold absolute paths.
    QDir(run).removeRecursively();
    DriverRun prepare({QStringLiteral("prepare"), operation, run, g_shared});
    if (!prepare.finishedCleanly() || !freshCopy(run, prepared)) {
        std::printf("%-9s preparing failed: %s\n", qPrintable(operation), prepare.output().constData());
        return outcome;
    }
    {
        DriverRun unkilled({QStringLiteral("run"), operation, run, g_shared});
        QElapsedTimer timer;
        const bool ready = unkilled.waitForLine("ready", StartTimeoutMs);
        timer.start();
        const bool done = ready && unkilled.waitForLine("done", WorkTimeoutMs);
        outcome.workUs = timer.nsecsElapsed() / 1000;
        if (!done || !unkilled.finishedCleanly() || !freshCopy(run, reference)
            || !checkFolder(operation, run, prepared, reference).isEmpty()) {
            std::printf("%-9s the unkilled run failed: %s\n", qPrintable(operation), unkilled.output().constData());
            return outcome;
        }
    }
    outcome.prepared = true;

    std::mt19937 random(seed);
    std::uniform_int_distribution<qint64> delayUs(0, qMax<qint64>(1, outcome.workUs));
    for (int i = 1; i <= kills; ++i) {
        const qint64 delay = delayUs(random);
        if (!freshCopy(prepared, run))
            continue;
        {
            DriverRun killed({QStringLiteral("run"), operation, run, g_shared});
            if (!killed.waitForLine("ready", StartTimeoutMs)) {
                std::printf("%-9s kill %d: the driver did not start: %s\n", qPrintable(operation), i,
                            killed.output().constData());
                continue;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(delay));
            killed.kill();
            killed.finishedCleanly();
            if (!killed.printed("done"))
                ++outcome.duringWork;
        }
        if (leftovers(run, reference) > 0)
            ++outcome.leftoverRuns;
        const QStringList problems = checkFolder(operation, run, prepared, reference);
        if (problems.isEmpty()) {
            ++outcome.survived;
            continue;
        }
        std::printf("%-9s kill %d after %lld us:\n", qPrintable(operation), i, static_cast<long long>(delay));
        for (const QString &problem : problems)
            std::printf("          %s\n", qPrintable(problem));
        QDir(run).rename(run, work + QStringLiteral("/failed-%1-%2").arg(operation).arg(i));
    }
    return outcome;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    int kills = 50;
    unsigned seed = 20240611;
    QStringList operations;
    while (!arguments.isEmpty()) {
        const QString argument = arguments.takeFirst();
        if (argument == QLatin1String("--kills") && !arguments.isEmpty())
            kills = arguments.takeFirst().toInt();
        else if (argument == QLatin1String("--seed") && !arguments.isEmpty())
            seed = arguments.takeFirst().toUInt();
        else if (g_driver.isEmpty())
            g_driver = argument;
        else
            operations.append(argument);
    }
    if (g_driver.isEmpty() || kills < 1) {
        std::fprintf(stderr, "usage: killharness <crashdriver> [--kills N] [--seed S] [operation...]\n");
        return 2;
    }
    if (operations.isEmpty())
        operations = {"scan", "upgrade", "save", "merge", "delete", "import", "burn", "prepare", "settings"};

    QTemporaryDir work;
    work.setAutoRemove(qEnvironmentVariableIsEmpty("KILLHARNESS_KEEP"));
    g_shared = work.path() + QStringLiteral("/shared");
    std::printf("Kill harness: %d kills per operation, seed %u, folders in %s\n", kills, seed, qPrintable(work.path()));
    std::printf("%-9s %10s %12s %14s %s\n", "operation", "work (ms)", "during work", "temp left in", "kills survived");
    bool allSurvived = true;
    for (int i = 0; i < operations.size(); ++i) {
        const Outcome outcome = killRepeatedly(operations[i], work.path(), kills, seed + unsigned(i));
        allSurvived = allSurvived && outcome.prepared && outcome.survived == kills;
        std::printf("%-9s %10.1f %12d %14d kills survived: %d/%d\n", qPrintable(operations[i]),
                    double(outcome.workUs) / 1000.0, outcome.duringWork, outcome.leftoverRuns, outcome.survived, kills);
        std::fflush(stdout);
    }
    return allSurvived ? 0 : 1;
}
