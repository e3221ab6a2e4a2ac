// MP3 to CD-format WAV at 44.1 kHz: our engine against "mpg123 -w" on the
// same files in the same run (best of three rounds each), and our samples against mpg123's decode
// ("mpg123 --stereo -w"), which they must equal. Files at other rates are
// bench_audio_resample's.
// Usage: bench_audio_convert FILE.mp3...
#include "audio/mp3play.h"
#include "figures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <sndfile.h>
#include <vector>

namespace {

constexpr int Rounds = 3;

// The quicker of two times; a failed run (-1) stays failed.
double best(double sofar, double time)
{
    return sofar < 0 || time < 0 ? -1 : std::min(sofar, time);
}

double runTool(const QStringList &arguments)
{
    QElapsedTimer timer;
    timer.start();
    QProcess tool;
    tool.start(QStringLiteral("mpg123"), arguments);
    if (!tool.waitForFinished(-1) || tool.exitCode() != 0)
        return -1;
    return timer.elapsed() / 1000.0;
}

double runEngine(const QString &source, const QString &target, qint64 &longestStall)
{
    Mp3Play engine;
    QElapsedTimer timer;
    timer.start();
    if (engine.Open(source, target) != Mp3Ok)
        return -1;
    QEventLoop loop;
    QObject::connect(&engine, &Mp3Play::ThreadEnded, &loop, &QEventLoop::quit);
    engine.SetSpeed(50);
    if (engine.Play() != Mp3Ok)
        return -1;
    bench::StallMeter stalls;
    loop.exec();
    longestStall = stalls.longestMs();
    engine.Close();
    return timer.elapsed() / 1000.0;
}

std::vector<short> samplesOf(const QString &path)
{
    SF_INFO info{};
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    std::vector<short> samples;
    if (!file)
        return samples;
    samples.resize(size_t(info.frames * info.channels));
    sf_readf_short(file, samples.data(), info.frames);
    sf_close(file);
    return samples;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir work;
    std::printf("%-40s %10s %10s %7s %10s\n", "file", "ours s", "mpg123 s", "ratio", "max diff");
    long conversionRssKb = 0; // before the comparison reads whole files into memory
    for (const QString &source : app.arguments().mid(1)) {
        const QString ours = work.filePath("ours.wav");
        const QString plain = work.filePath("plain.wav");
        const QString reference = work.filePath("reference.wav");
        // Best of a few rounds, taken in turns: a shared machine's noise
        // lands on both sides alike.
        double theirs = std::numeric_limits<double>::infinity();
        double mine = theirs;
        qint64 stall = 0;
        for (int round = 0; round < Rounds; ++round) {
            theirs = best(theirs, runTool({"-q", "-w", plain, source}));
            qint64 roundStall = 0;
            mine = best(mine, runEngine(source, ours, roundStall));
            stall = std::max(stall, roundStall);
        }
        conversionRssKb = std::max(conversionRssKb, bench::peakRssKb());
        runTool({"-q", "--stereo", "-w", reference, source});
        const std::vector<short> a = samplesOf(ours);
        const std::vector<short> b = samplesOf(reference);
        long worst = a.size() == b.size() ? 0 : -1;
        for (size_t i = 0; worst >= 0 && i < a.size(); ++i)
            worst = std::max(worst, long(std::abs(a[i] - b[i])));
        std::printf("%-40s %10.3f %10.3f %7.2f %10ld\n", qPrintable(source.right(40)), mine, theirs,
                    theirs > 0 ? mine / theirs : 0.0, worst);
        const QString name = QFileInfo(source).fileName();
        bench::ratioRow("MP3 to CD-format WAV, " + name, mine, "mpg123 -w", theirs, 1.0);
        // Sample counts that differ fail the row whatever the samples.
        const double apart = worst < 0 ? std::numeric_limits<double>::infinity() : double(worst);
        bench::limitRow("samples beside mpg123 --stereo -w, most apart", apart, "LSB", 0, 0);
        bench::limitRow("longest UI stall during that conversion", double(stall), "ms", 50, 0);
    }
    bench::limitRow("conversion, peak RSS", conversionRssKb / 1024.0, "MB", 150, 0);
    std::printf("goal: ratio <= 1.00; max diff 0 (-1: sample counts differ)\n");
    return 0;
}
