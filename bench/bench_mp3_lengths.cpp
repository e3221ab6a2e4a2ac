// MP3 lengths and bit rates as the library stores them, beside what a full
// decode by mpg123 gives for the same file: files without a Xing/Info header
// (VBR, VBR after silence, CBR followed by a large tag), and one whose header
// claims an impossible frame count. Also the time the facts take beside
// mpg123's decode.
// Usage: bench_mp3_lengths FILE.mp3[:BYTES_AFTER_THE_SOUND]...
// With BYTES_AFTER_THE_SOUND (0, or the size of a tag appended to the
// frames) the file is frames only up to there, and the average bit rate is
// compared with those bytes over the decoded length.
#include "audio/mp3facts.h"
#include "figures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <sndfile.h>

namespace {

// Samples per channel and rate of mpg123's full decode.
bool decodedLength(const QString &source, const QString &target, qint64 &frames, int &rate)
{
    QProcess tool;
    tool.start(QStringLiteral("mpg123"), {"-q", "-w", target, source});
    if (!tool.waitForFinished(-1) || tool.exitCode() != 0)
        return false;
    SF_INFO info{};
    SNDFILE *file = sf_open(QFile::encodeName(target).constData(), SFM_READ, &info);
    if (!file)
        return false;
    sf_close(file);
    frames = info.frames;
    rate = info.samplerate;
    return rate > 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir work;
    for (const QString &argument : app.arguments().mid(1)) {
        const QString source = argument.section(':', 0, 0);
        const bool framesOnly = argument.contains(':');
        const qint64 tagBytes = argument.section(':', 1).toLongLong();
        const QString name = QFileInfo(source).fileName();
        QElapsedTimer timer;
        timer.start();
        Mp3Facts facts;
        const bool read = ReadMp3Facts(source, facts) == FactsOk;
        const double factsMs = double(timer.nsecsElapsed()) / 1e6;
        qint64 decoded = 0;
        int rate = 0;
        timer.restart();
        const bool decodedOk = decodedLength(source, work.filePath("decoded.wav"), decoded, rate);
        const double decodeMs = double(timer.nsecsElapsed()) / 1e6;
        if (!read || !decodedOk) {
            std::printf("%s: facts %s, decode %s\n", qPrintable(name), read ? "ok" : "failed",
                        decodedOk ? "ok" : "failed");
            bench::figureRow("length, " + name, read ? "read" : "failed", decodedOk ? "decoded" : "failed",
                             QStringLiteral("–"), QStringLiteral("≤ 1 frame apart"), false);
            continue;
        }
        const double referenceMs = double(decoded) * 1000.0 / rate;
        const double frameMs = facts.msPerFrame;
        const double apart = std::fabs(facts.lengthMs - referenceMs);
        std::printf("%-28s ours %9d ms, %7d frames, %7d bit/s; mpg123 decode %11.1f ms\n", qPrintable(name),
                    facts.lengthMs, facts.totalFrames, facts.bitRate, referenceMs);
        bench::figureRow(
            "length, " + name,
            QStringLiteral("%1 s (%2 frames)").arg(bench::number(facts.lengthMs / 1000.0)).arg(facts.totalFrames),
            "mpg123 decode " + bench::number(referenceMs / 1000.0) + " s", bench::number(apart, 1) + " ms apart",
            "≤ 1 frame (" + bench::number(frameMs, 1) + " ms)", apart <= frameMs);
        const double referenceRate = double(QFileInfo(source).size() - tagBytes) * 8.0 * 1000.0 / referenceMs;
        const double rateRatio = facts.bitRate / referenceRate;
        if (framesOnly)
            bench::figureRow("average bit rate, " + name, QString::number(facts.bitRate / 1000.0, 'f', 1) + " kbit/s",
                             "sound bytes over decoded length " + QString::number(referenceRate / 1000.0, 'f', 1)
                                 + " kbit/s",
                             bench::number(rateRatio, 3) + QStringLiteral("×"), QStringLiteral("within 1%"),
                             std::fabs(rateRatio - 1) <= 0.01);
        bench::ratioRow("reading the facts, " + name, factsMs, "mpg123 -w", decodeMs, 1.0, QStringLiteral("ms"));
    }
    return 0;
}
