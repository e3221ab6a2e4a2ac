// MP3 files at rates other than 44.1 kHz to CD-format WAV: how cleanly a
// tone comes through our conversion (decoded at the file's own rate, then
// libsoxr) beside the independent reference, mpg123's decode at the file's
// own rate resampled by "sox -D … -r 44100 … rate -v". Signal to noise and
// distortion, the strongest other component (aliases, images, harmonics),
// and the time of each.
// Usage: bench_audio_resample FILE.mp3=FREQUENCY_HZ...
#include "audio/mp3play.h"
#include "figures.h"
#include "tonequality.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <sndfile.h>
#include <vector>

namespace {

bool runTool(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool convert(const QString &source, const QString &target)
{
    Mp3Play engine;
    if (engine.Open(source, target) != Mp3Ok)
        return false;
    QEventLoop loop;
    QObject::connect(&engine, &Mp3Play::ThreadEnded, &loop, &QEventLoop::quit);
    engine.SetSpeed(50);
    if (engine.Play() != Mp3Ok)
        return false;
    loop.exec();
    const bool ok = engine.lastPlaySucceeded();
    engine.Close();
    return ok;
}

tonequality::ToneQuality measure(const QString &path, double frequency)
{
    SF_INFO info{};
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file)
        return {};
    std::vector<qint16> samples(size_t(info.frames * info.channels));
    const sf_count_t frames = sf_readf_short(file, samples.data(), info.frames);
    sf_close(file);
    return tonequality::measureTone(samples.data(), frames, info.channels, 0, info.samplerate, frequency);
}

QString decibels(const tonequality::ToneQuality &quality, bool spur)
{
    if (!quality.measured)
        return QStringLiteral("–");
    return bench::number(spur ? quality.worstSpurDbfs : quality.sinadDb, 1) + (spur ? " dBFS" : " dB");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir work;
    for (const QString &argument : app.arguments().mid(1)) {
        const QString source = argument.section('=', 0, 0);
        const double frequency = argument.section('=', 1).toDouble();
        const QString name = QFileInfo(source).fileName();
        const QString ours = work.filePath("ours.wav");
        const QString native = work.filePath("native.wav");
        const QString reference = work.filePath("reference.wav");
        QElapsedTimer timer;
        timer.start();
        const bool converted = convert(source, ours);
        const double ourSeconds = timer.elapsed() / 1000.0;
        timer.restart();
        const bool referenced = runTool("mpg123", {"-q", "-w", native, source})
            && runTool("sox", {"-D", native, "-r", "44100", "-c", "2", reference, "rate", "-v"});
        const double referenceSeconds = timer.elapsed() / 1000.0;
        const tonequality::ToneQuality mine = converted ? measure(ours, frequency) : tonequality::ToneQuality();
        const tonequality::ToneQuality theirs = referenced ? measure(reference, frequency) : tonequality::ToneQuality();
        std::printf("%-24s ours: SINAD %6.1f dB, worst spur %7.1f dBFS; sox rate -v: %6.1f dB, %7.1f dBFS\n",
                    qPrintable(name), mine.sinadDb, mine.worstSpurDbfs, theirs.sinadDb, theirs.worstSpurDbfs);
        const QString tone = QStringLiteral("%1 Hz tone, %2").arg(frequency).arg(name);
        // Where the MP3 itself carries less than 80 dB (a 22.05 kHz stream of a
        // 1 kHz tone decodes at 79 to 81 dB), no resampler can give more: then
        // the goal is the reference's figure.
        const bool clean = mine.measured
            && (mine.sinadDb >= 80 || (theirs.measured && theirs.sinadDb < 80 && mine.sinadDb >= theirs.sinadDb - 0.5));
        bench::figureRow(tone + ", signal to noise and distortion", decibels(mine, false),
                         "sox rate -v " + decibels(theirs, false), QStringLiteral("–"),
                         QStringLiteral("≥ 80 dB (MP3 permitting, else ≥ sox's - 0.5 dB)"), clean);
        bench::figureRow(tone + ", strongest alias or spur", decibels(mine, true),
                         "sox rate -v " + decibels(theirs, true), QStringLiteral("–"), QStringLiteral("≤ -90 dBFS"),
                         mine.measured && mine.worstSpurDbfs <= -90);
        bench::ratioRow("MP3 to CD-format WAV, " + name, ourSeconds, "mpg123 -w + sox rate -v", referenceSeconds, 1.0);
    }
    return 0;
}
