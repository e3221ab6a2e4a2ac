// Writes CD-format WAV files to a disc image with the image recorder and
// compares the time with sox concatenating the same audio to raw data.
// Usage: bench_burn_image track1.wav [track2.wav ...]
#include "burning/burnengine.h"
#include "figures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList tracks = app.arguments().mid(1);
    if (tracks.isEmpty()) {
        std::fprintf(stderr, "usage: bench_burn_image track.wav [...]\n");
        return 2;
    }
    QTemporaryDir out;
    BurnEngine engine;
    engine.init();
    // Selects the last device in the engine's list; SetImageTarget then gives it the temporary
    // folder and the name bench.
    engine.SelectDevice(qint16(engine.DeviceCount() - 1));
    engine.DiscNotReady();
    engine.setFinishSwitch1(true);
    engine.setFinishSwitch2(true);
    engine.SetImageTarget(out.path(), QStringLiteral("bench"));
    for (const QString &track : tracks) {
        // A nonzero return is the error code; the first track refused ends the run.
        if (const qint16 error = engine.AddAudioTrack(track, 0)) {
            std::fprintf(stderr, "%s: error %d\n", qPrintable(track), error);
            return 1;
        }
    }
    // One slot per track number, indexed directly by the ActTrack value; slot 0 takes any Percent
    // events that arrive before the first ActTrack.
    QList<int> percents(tracks.size() + 1, 0);
    int current = 0;
    QObject::connect(&engine, &RecordingEngine::ActTrack, [&](int n) { current = n; });
    QObject::connect(&engine, &RecordingEngine::Percent, [&](int) { ++percents[current]; });
    bool ok = false;
    QEventLoop loop;
    // Connected before WriteTracks, so the completion signal cannot be missed; its result is kept
    // for the check after the loop.
    QObject::connect(&engine, &RecordingEngine::BurningProcessComplete, [&](bool result) {
        ok = result;
        loop.quit();
    });
    QElapsedTimer timer;
    timer.start();
    if (engine.WriteTracks() != 0)
        return 1;
    bench::StallMeter stalls;
    loop.exec();
    const qint64 longestStall = stalls.longestMs();
    // Seconds from the WriteTracks call until completion, including the event loop's own work.
    const double ours = timer.nsecsElapsed() / 1e9;
    if (!ok) {
        std::fprintf(stderr, "image write failed\n");
        return 1;
    }

    QStringList soxArguments = tracks;
    // sox reads every track in turn and writes them end to end as one raw file in the same folder.
    soxArguments << QStringLiteral("-t") << QStringLiteral("raw") << out.filePath(QStringLiteral("sox.raw"));
    timer.restart();
    // QProcess::execute returns the exit code, or a negative value when sox cannot be started or
    // crashes.
    const int soxResult = QProcess::execute(QStringLiteral("sox"), soxArguments);
    const double sox = timer.nsecsElapsed() / 1e9;

    int most = 0;
    // Slot 0 is left out, so only events counted against a real track number set the maximum.
    for (int n = 1; n <= tracks.size(); ++n)
        most = qMax(most, percents[n]);
    std::printf("image recorder: %.3f s\n", ours);
    if (soxResult == 0)
        std::printf("sox to raw:     %.3f s\nratio:          %.2f (goal <= 1.5)\n", sox, ours / sox);
    else
        std::printf("sox failed (%d)\n", soxResult);
    std::printf("Percent events per track, most: %d (goal <= 101)\n", most);
    bench::ratioRow(QStringLiteral("CUE/BIN image of %1 tracks").arg(tracks.size()), ours, "sox to raw", sox, 1.5);
    bench::limitRow("Percent events per track, most", most, "events", 101, 0);
    bench::limitRow("longest UI stall during the image write", double(longestStall), "ms", 50, 0);
    bench::peakRssRow("image write", 150);
    return 0;
}
