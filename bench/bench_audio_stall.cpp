// The longest stall of the UI thread's event loop while a file plays through
// the player (output from QUILLORA_AUDIO, "test" when unset), including
// start, pause, seeks and stop.
// Usage: bench_audio_stall FILE.mp3|FILE.wav...
#include "audio/mediaengines.h"
#include "audio/playback.h"
#include "figures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>
#include <functional>

int main(int argc, char **argv)
{
    // Set before QApplication is built and before LoadEngines and InitSound run; an existing value
    // is kept.
    if (qEnvironmentVariableIsEmpty("QUILLORA_AUDIO"))
        qputenv("QUILLORA_AUDIO", "test");
    QApplication app(argc, argv);
    LoadEngines();
    InitSound();
    std::printf("%-40s %12s %8s\n", "file", "longest ms", "goal ms");
    for (const QString &path : app.arguments().mid(1)) {
        qint64 longest = 0;
        QElapsedTimer sinceTick;
        QTimer tick;
        // A 1 ms timer: each timeout records the gap since the previous one, so anything holding
        // the event loop shows up as a long gap.
        QObject::connect(&tick, &QTimer::timeout, [&] { longest = std::max(longest, sinceTick.restart()); });
        QElapsedTimer timed;
        // Calls made directly on this thread are timed too, since no timeout can fire while they
        // run.
        auto stall = [&](const std::function<void()> &call) {
            timed.start();
            call();
            longest = std::max(longest, timed.elapsed());
        };
        sinceTick.start();
        tick.start(1);
        stall([&] { sndPlay(path, QString()); });
        int rounds = 0;
        // At most 2000 rounds of up to 5 ms of event processing each, whether or not playback
        // completes.
        while (!player().playComplete && rounds < 2000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            // A forward seek every 200 rounds; sndPause is called at rounds 100 and 120.
            if (++rounds % 200 == 0)
                stall(sndFwd);
            if (rounds == 100 || rounds == 120)
                stall(sndPause);
        }
        stall([] { sndStop(true); });
        tick.stop();
        std::printf("%-40s %12lld %8d\n", qPrintable(path.right(40)), static_cast<long long>(longest), 16);
        bench::limitRow("longest UI stall while playing " + QFileInfo(path).fileName(), double(longest), "ms", 16, 0);
    }
    return 0;
}
