// Peak normalization to -1 dBFS: our normalizer against
// "sox in.wav out.wav norm -1" on the same files in the same run.
// Usage: bench_audio_normalize FILE.wav...
#include "audio/normalizer.h"
#include "figures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <sndfile.h>
#include <vector>

namespace {

// Takes the return code of a Normalizer call that was already made when the arguments were
// evaluated. Anything but NormOk fails at once; otherwise a local event loop runs until
// OperationDone, and the step's own outcome comes from lastStepSucceeded.
bool step(Normalizer &normalizer, qint16 result)
{
    if (result != NormOk)
        return false;
    QEventLoop loop;
    QObject::connect(&normalizer, &Normalizer::OperationDone, &loop, &QEventLoop::quit);
    loop.exec();
    return normalizer.lastStepSucceeded();
}

double peakDb(const QString &path)
{
    SF_INFO info{};
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file)
        return 0;
    // One buffer of 65,536 interleaved frames, reused for every read until sf_readf_short returns
    // no more frames.
    std::vector<short> block(size_t(65536 * info.channels));
    int peak = 0;
    sf_count_t frames;
    while ((frames = sf_readf_short(file, block.data(), 65536)) > 0)
        for (sf_count_t i = 0; i < frames * info.channels; ++i)
            peak = std::max(peak, std::abs(int(block[size_t(i)])));
    sf_close(file);
    // Full scale 32767 gives 0 dB and a peak of 29204 gives about -1.0 dB; a silent file gives
    // minus infinity, and a file that cannot be opened returns 0 above.
    return 20 * std::log10(peak / 32767.0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir work;
    std::printf("%-40s %10s %10s %7s %10s\n", "file", "ours s", "sox s", "ratio", "peak dBFS");
    for (const QString &source : app.arguments().mid(1)) {
        const QString ours = work.filePath("ours.wav");
        const QString theirs = work.filePath("sox.wav");
        QElapsedTimer timer;
        timer.start();
        QProcess sox;
        sox.start(QStringLiteral("sox"), {source, theirs, "norm", "-1"});
        sox.waitForFinished(-1);
        const double soxSeconds = timer.elapsed() / 1000.0;
        Normalizer normalizer;
        timer.restart();
        bench::StallMeter stalls;
        // Open, level to -1 dB and save run in that order; && stops at the first failing step, so
        // the later calls are never made.
        const bool ok = step(normalizer, normalizer.InputFileOpen(source)) && step(normalizer, normalizer.Pegel(-1))
            && step(normalizer, normalizer.InputFileSave(ours));
        const double mine = timer.elapsed() / 1000.0;
        std::printf("%-40s %10.3f %10.3f %7.2f %10.3f%s\n", qPrintable(source.right(40)), mine, soxSeconds,
                    soxSeconds > 0 ? mine / soxSeconds : 0.0, ok ? peakDb(ours) : 0.0, ok ? "" : " FAILED");
        const QString name = QFileInfo(source).fileName();
        bench::ratioRow("normalizing to -1 dBFS, " + name, ok ? mine : 0, "sox norm -1", soxSeconds, 1.0);
        // Distance of the saved file's peak from -1 dB; a failed run scores 99 dB, far past the
        // 0.01 dB goal.
        const double off = ok ? std::abs(peakDb(ours) + 1.0) : 99;
        bench::limitRow("its peak, away from -1 dBFS", off, "dB", 0.01, 3);
        bench::limitRow("longest UI stall while normalizing", double(stalls.longestMs()), "ms", 50, 0);
        // The same two output names serve every file, so both are removed before the next one.
        QFile::remove(ours);
        QFile::remove(theirs);
    }
    std::printf("goal: ratio <= 1.00; peak within 0.01 dB of -1\n");
    bench::peakRssRow("normalizing", 150);
    return 0;
}
