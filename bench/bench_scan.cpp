// The drive scan against a bare pass over the same tree.
//
//   bench_scan TREE MP3 WAV [FILES] [FOLDERS]
//
// When TREE is empty or missing it is filled first with FILES (20000) copies
// of the MP3 and of short WAV files cut from WAV, in FOLDERS (2000) folders;
// half of each kind lies below the minimum sizes. Then it times, in one run:
//   reference: find TREE -type f -exec head -c 65536 {} +  (lists and reads 64 KiB of each file)
//   first:     the update window's work on an empty library: SynchDatabase + ScanFolder
//              (walk, sizes, playing times, inserts)
//   second:    the same again with every file already in the library
// SynchDatabase's deliberate one-second wait is left out of both updates.
// and prints each beside the reference as a ratio, with the peak RSS.

#include "audio/mediahooks.h"
#include "core/settings.h"
#include "figures.h"
#include "library/hitdatabase.h"
#include "library/librarydb.h"
#include "library/scanjob.h"
#include "ui/library/synchviews.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <sndfile.h>
#include <sys/resource.h>

#include <cstdio>

namespace {

constexpr qint32 MinMp3Kb = 16;
constexpr qint32 MinWavKb = 24;

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// The first `frames` frames of a sound file as a 16-bit PCM WAV.
QByteArray wavCut(const QString &source, sf_count_t frames)
{
    SF_INFO info{};
    SNDFILE *in = sf_open(QFile::encodeName(source).constData(), SFM_READ, &info);
    if (!in)
        return {};
    std::vector<short> samples(size_t(frames * info.channels));
    const sf_count_t read = sf_readf_short(in, samples.data(), frames);
    sf_close(in);
    QTemporaryDir dir;
    const QString path = dir.filePath("cut.wav");
    SF_INFO format{};
    format.samplerate = info.samplerate;
    format.channels = info.channels;
    format.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE *cut = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &format);
    if (!cut)
        return {};
    sf_writef_short(cut, samples.data(), read);
    sf_close(cut);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool makeTree(const QString &tree, const QString &mp3, const QString &wav, int files, int folders)
{
    QFile mp3File(mp3);
    if (!mp3File.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bigMp3 = mp3File.readAll();
    const QByteArray smallMp3 = bigMp3.left(MinMp3Kb * 1024 / 2);
    const QByteArray bigWav = wavCut(wav, 11025);  // 0.25 s
    const QByteArray smallWav = wavCut(wav, 2205); // 0.05 s
    if (bigMp3.size() <= MinMp3Kb * 1024 || bigWav.size() <= MinWavKb * 1024 || smallWav.size() >= MinWavKb * 1024)
        return false;
    const QByteArray *kinds[] = {&bigMp3, &smallMp3, &bigWav, &smallWav};
    for (int i = 0; i < files; ++i) {
        // Folders two levels deep: 50 groups of folders/50.
        const int folder = i % folders;
        const QString dir = QStringLiteral("%1/g%2/f%3").arg(tree).arg(folder % 50).arg(folder);
        if (i < folders && !QDir().mkpath(dir))
            return false;
        const int kind = i % 4;
        const QString name = QStringLiteral("%1/track %2.%3").arg(dir).arg(i).arg(kind < 2 ? "mp3" : "wav");
        if (!writeFile(name, *kinds[kind]))
            return false;
    }
    return true;
}

// Wall-clock and processor time (user + system) of one measured step.
struct Cost {
    qint64 wallMs = 0;
    qint64 cpuMs = 0;
};

qint64 cpuMs(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return (qint64(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

template<typename Step>
Cost measure(int who, Step step)
{
    const qint64 cpuBefore = cpuMs(who);
    QElapsedTimer timer;
    timer.start();
    step();
    return {timer.elapsed(), cpuMs(who) - cpuBefore};
}

void referencePass(const QString &tree)
{
    QProcess find;
    find.setStandardOutputFile(QProcess::nullDevice());
    find.start(QStringLiteral("find"),
               {tree, QStringLiteral("-type"), QStringLiteral("f"), QStringLiteral("-exec"), QStringLiteral("head"),
                QStringLiteral("-c"), QStringLiteral("65536"), QStringLiteral("{}"), QStringLiteral("+")});
    find.waitForFinished(-1);
}

constexpr qint64 SynchWaitMs = 1000;

void updateWork(const QString &tree)
{
    SynchDatabase(nullptr);
    ScanFolder(tree + QLatin1Char('/'));
}

// The update's cost without the synch's idle wait, which is no work.
Cost withoutSynchWait(Cost cost)
{
    cost.wallMs = qMax<qint64>(0, cost.wallMs - SynchWaitMs);
    return cost;
}

QString ratio(qint64 ours, qint64 reference)
{
    return QString::number(double(ours) / double(qMax<qint64>(1, reference)), 'f', 2);
}

// Wall-clock time is what the user waits; processor time is the work done,
// which a busy machine distorts less.
void printRatio(const char *what, const Cost &ours, const Cost &reference, double goal)
{
    const double wallRatio = double(ours.wallMs) / double(qMax<qint64>(1, reference.wallMs));
    bench::figureRow(
        QStringLiteral("%1, 20,000 files").arg(QLatin1String(what)),
        QStringLiteral("%1 ms (cpu %2 ms)").arg(ours.wallMs).arg(ours.cpuMs),
        QStringLiteral("find+head %1 ms (cpu %2 ms)").arg(reference.wallMs).arg(reference.cpuMs),
        QStringLiteral("%1× (cpu %2×)").arg(ratio(ours.wallMs, reference.wallMs), ratio(ours.cpuMs, reference.cpuMs)),
        QStringLiteral("≤ %1×").arg(goal), wallRatio <= goal);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("QUILLORA_HOME", QFile::encodeName(home.path()));
    QApplication app(argc, argv);
    InstallMediaHooks();
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: bench_scan TREE MP3 WAV [FILES] [FOLDERS]\n");
        return 2;
    }
    const QString tree = QDir(args[1]).absolutePath();
    const int files = args.size() > 4 ? args[4].toInt() : 20000;
    const int folders = args.size() > 5 ? args[5].toInt() : 2000;
    if (QDir(tree).isEmpty() && !makeTree(tree, args[2], args[3], files, folders)) {
        std::fprintf(stderr, "could not build the tree in %s\n", qPrintable(tree));
        return 1;
    }
    if (!OpenHitDatabase()) {
        std::fprintf(stderr, "could not open the library in %s\n", qPrintable(home.path()));
        return 1;
    }
    settings().minMP3 = MinMp3Kb;
    settings().minWav = MinWavKb;

    referencePass(tree); // warms the cache for both sides
    const Cost reference = measure(RUSAGE_CHILDREN, [&] { referencePass(tree); });
    const Cost firstSynch = measure(RUSAGE_SELF, [&] { SynchDatabase(nullptr); });
    // The longest gap between the ticks of a 5 ms timer: how long the
    // window could not answer during the scan.
    QElapsedTimer sinceTick;
    qint64 longestStall = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { longestStall = qMax(longestStall, sinceTick.restart()); });
    ticker.start(5);
    sinceTick.start();
    const Cost firstScan = measure(RUSAGE_SELF, [&] { ScanFolder(tree + QLatin1Char('/')); });
    ticker.stop();
    const Cost first = withoutSynchWait({firstSynch.wallMs + firstScan.wallMs, firstSynch.cpuMs + firstScan.cpuMs});
    const qint32 added = LibraryDb::countFiles();
    const Cost second = withoutSynchWait(measure(RUSAGE_SELF, [&] { updateWork(tree); }));
    const Cost secondScan = measure(RUSAGE_SELF, [&] { ScanFolder(tree + QLatin1Char('/')); });
    const Cost referenceAfter = measure(RUSAGE_CHILDREN, [&] { referencePass(tree); });
    const Cost referenceBest{qMin(reference.wallMs, referenceAfter.wallMs),
                             qMin(reference.cpuMs, referenceAfter.cpuMs)};

    out() << "tree " << tree << ": " << added << " files added\n";
    printRatio("first update (synch+scan, its 1 s wait left out)", first, referenceBest, 2);
    printRatio("first scan alone", firstScan, referenceBest, 2);
    printRatio("second update (synch+scan, its 1 s wait left out)", second, referenceBest, 1);
    printRatio("second scan alone", secondScan, referenceBest, 1);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    out() << "longest stall of the window during the first scan " << longestStall << " ms (goal <= 50)\n";
    out() << "peak RSS " << usage.ru_maxrss / 1024 << " MB (goal < 150)\n";
    out().flush();
    bench::limitRow("longest UI stall during the first scan", double(longestStall), "ms", 50, 0);
    bench::peakRssRow("scan", 150);
    CloseHitDatabase();
    return 0;
}
