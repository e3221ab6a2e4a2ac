// An album cut into tracks and encoded to MP3 becomes one continuous piece
// again: a three-minute tone sweep is cut into three WAVs (at CD sector
// boundaries, as an album's tracks are), each encoded with lame, prepared
// for the CD as the program does (decoded, gapless) and written as one disc
// image. The BIN is compared with the continuous sweep, and so is the
// reference: the same MP3s decoded by lame itself and joined. At each join
// our error must stay within the reference's (no inserted silence, no lost
// samples); the whole length must be the sweep's.
//
//   bench_gapless SCRATCH_FOLDER      (needs sox and lame on the PATH)
#include "audio/mp3decodejob.h"
#include "audio/mp3facts.h"
#include "burning/burnengine.h"
#include "core/mediajob.h"
#include "figures.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int Rate = 44100;
constexpr int SectorFrames = 588;
constexpr qint64 TrackFrames = qint64(SectorFrames) * 4500; // 60 s
constexpr int Tracks = 3;
constexpr int JoinWindow = 4608; // frames each side of a join (four MP3 frames)

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), process.readAllStandardError().constData());
        return false;
    }
    return true;
}

// 16-bit stereo samples of a raw file or of a canonical WAV's data.
std::vector<qint16> samples(const QString &path, qint64 skip)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    file.seek(skip);
    const QByteArray bytes = file.readAll();
    std::vector<qint16> values(size_t(bytes.size() / 2));
    std::memcpy(values.data(), bytes.constData(), values.size() * 2);
    return values;
}

// The largest difference from the sweep in the frames [from, to).
int largestError(const std::vector<qint16> &ours, const std::vector<qint16> &sweep, qint64 from, qint64 to)
{
    int largest = 0;
    for (qint64 i = from * 2; i < to * 2 && size_t(i) < ours.size() && size_t(i) < sweep.size(); ++i)
        largest = std::max(largest, std::abs(int(ours[size_t(i)]) - int(sweep[size_t(i)])));
    return largest;
}

bool prepare(const QString &mp3, const QString &wav)
{
    Mp3Facts facts;
    if (ReadMp3Facts(mp3, facts) != FactsOk)
        return false;
    Mp3DecodeJob job(mp3, wav, facts);
    return job.start() && RunJobToEnd(job);
}

QString writeImage(const QStringList &wavs, const QString &folder)
{
    BurnEngine engine;
    engine.init();
    engine.SelectDevice(qint16(engine.DeviceCount() - 1));
    engine.DiscNotReady();
    engine.setFinishSwitch1(true);
    engine.setFinishSwitch2(true);
    engine.SetImageTarget(folder, QStringLiteral("gapless"));
    for (const QString &wav : wavs) {
        if (engine.AddAudioTrack(wav, 0) != 0)
            return QString();
    }
    bool ok = false;
    QEventLoop loop;
    QObject::connect(&engine, &RecordingEngine::BurningProcessComplete, [&](bool result) {
        ok = result;
        loop.quit();
    });
    if (engine.WriteTracks() != 0)
        return QString();
    loop.exec();
    return ok ? QDir(folder).filePath(QStringLiteral("gapless.bin")) : QString();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: bench_gapless SCRATCH_FOLDER\n");
        return 2;
    }
    QDir scratch(app.arguments().at(1));
    if (!scratch.mkpath(QStringLiteral("image")))
        return 2;
    const QString sweep = scratch.filePath(QStringLiteral("sweep.wav"));
    const qint64 totalFrames = TrackFrames * Tracks;
    // The rate and channels come before -n: synth counts samples at its own rate.
    if (!run(QStringLiteral("sox"),
             {QStringLiteral("-r"), QString::number(Rate), QStringLiteral("-c"), QStringLiteral("2"),
              QStringLiteral("-n"), QStringLiteral("-b"), QStringLiteral("16"), sweep, QStringLiteral("synth"),
              QString::number(totalFrames) + QLatin1Char('s'), QStringLiteral("sine"), QStringLiteral("100-6000"),
              QStringLiteral("vol"), QStringLiteral("0.5")}))
        return 1;
    QStringList prepared;
    QStringList decodedByLame;
    for (int t = 0; t < Tracks; ++t) {
        const QString piece = scratch.filePath(QStringLiteral("piece%1.wav").arg(t + 1));
        const QString mp3 = scratch.filePath(QStringLiteral("piece%1.mp3").arg(t + 1));
        const QString ours = scratch.filePath(QStringLiteral("ours%1.wav").arg(t + 1));
        const QString lame = scratch.filePath(QStringLiteral("lame%1.wav").arg(t + 1));
        if (!run(QStringLiteral("sox"),
                 {sweep, piece, QStringLiteral("trim"), QString::number(TrackFrames * t) + QLatin1Char('s'),
                  QString::number(TrackFrames) + QLatin1Char('s')})
            || !run(QStringLiteral("lame"),
                    {QStringLiteral("--quiet"), QStringLiteral("-b"), QStringLiteral("192"), piece, mp3})
            || !run(QStringLiteral("lame"), {QStringLiteral("--quiet"), QStringLiteral("--decode"), mp3, lame}))
            return 1;
        if (!prepare(mp3, ours)) {
            std::fprintf(stderr, "%s: not prepared\n", qPrintable(mp3));
            return 1;
        }
        prepared << ours;
        decodedByLame << lame;
    }
    const QString bin = writeImage(prepared, scratch.filePath(QStringLiteral("image")));
    const QString joined = scratch.filePath(QStringLiteral("lame.raw"));
    if (bin.isEmpty()
        || !run(QStringLiteral("sox"),
                QStringList(decodedByLame) << QStringLiteral("-t") << QStringLiteral("raw") << joined))
        return 1;

    const std::vector<qint16> reference = samples(sweep, 44);
    const std::vector<qint16> ours = samples(bin, 0);
    const std::vector<qint16> theirs = samples(joined, 0);
    bench::limitRow(QStringLiteral("gapless image, frames beyond the sweep's length"),
                    double(std::llabs(qint64(ours.size() / 2) - totalFrames)), QStringLiteral("frames"), 0, 0);
    for (int join = 1; join < Tracks; ++join) {
        const qint64 at = TrackFrames * join;
        const int oursError = largestError(ours, reference, at - JoinWindow, at + JoinWindow);
        const int lameError = largestError(theirs, reference, at - JoinWindow, at + JoinWindow);
        bench::ratioRow(QStringLiteral("join %1 of the gapless image, largest error from the sweep").arg(join),
                        oursError, QStringLiteral("lame --decode"), lameError, 1.0, QStringLiteral("LSB"));
    }
    const int interior = largestError(ours, reference, TrackFrames / 4, TrackFrames / 2);
    const int lameInterior = largestError(theirs, reference, TrackFrames / 4, TrackFrames / 2);
    bench::ratioRow(QStringLiteral("inside track 1 of the gapless image, largest error from the sweep"), interior,
                    QStringLiteral("lame --decode"), lameInterior, 1.0, QStringLiteral("LSB"));
    return 0;
}
