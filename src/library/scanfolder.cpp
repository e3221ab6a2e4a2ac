#include "library/scanfolder.h"

#include "core/appstate.h"
#include "core/debuglog.h"
#include "core/settings.h"
#include "library/filesdb.h"
#include "library/librarystate.h"
#include "library/scanworker.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace {

// A batch ends at this many rows, after this much work, or when it waited
// this long to fill: the window never waits long on the database, and a stop
// at any moment loses at most one batch.
constexpr int BatchRows = 256;
constexpr qint64 BatchWorkMs = 30;
constexpr qint64 BatchWaitMs = 250;
constexpr int IdleTickMs = 20;

QSet<QByteArray> storedPaths()
{
    QSet<QByteArray> paths;
    LibraryDb::visitFilePaths([&paths](qint32, const QByteArray &path) {
        paths.insert(path);
        return true;
    });
    return paths;
}

// Writes up to one batch of queued items in one transaction; returns the
// number of files added.
qint64 storeBatch(ScanWorker &worker)
{
    QElapsedTimer work;
    work.start();
    Transaction transaction(HitDB());
    FileInserter inserter;
    qint64 added = 0;
    ScanWorker::Item item;
    for (int n = 0; n < BatchRows && work.elapsed() < BatchWorkMs && worker.take(item); ++n) {
        if (!item.isFile)
            WriteLog(item.logLine);
        else if (addCheckedSoundFile(item.file, inserter))
            ++added;
    }
    if (transaction.active() && !transaction.commit())
        return 0;
    return added;
}

} // namespace

void ScanFolder(const QString &folder, const ScanObserver &observer)
{
    AppState &app = appState();
    if (app.CancelFlag)
        return;
    LibraryState &state = library();
    const qint32 remembered = state.currentCategory;
    state.currentCategory = 1;

    WalkRules rules;
    rules.minWavBytes = qint64(settings().minWav) * 1024;
    rules.minMp3Bytes = qint64(settings().minMP3) * 1024;
    rules.known = storedPaths();
    ScanWorker worker(folder, std::move(rules));

    qint64 added = 0;
    QElapsedTimer waiting;
    waiting.start();
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (app.CancelFlag) {
            loop.quit();
            return;
        }
        const bool ended = worker.walkEnded();
        const qsizetype queued = worker.queued();
        if (queued >= BatchRows || (queued > 0 && (ended || waiting.elapsed() >= BatchWaitMs))) {
            added += storeBatch(worker);
            waiting.restart();
            if (observer)
                observer(worker.currentFolder(), added);
        }
        if (ended && worker.queued() == 0) {
            loop.quit();
            return;
        }
        // A full queue is worked off at once; otherwise wait for the walk.
        tick.setInterval(worker.queued() >= BatchRows ? 0 : IdleTickMs);
    });
    tick.start(0);
    loop.exec();
    tick.stop();

    if (app.CancelFlag)
        return; // a stopped scan leaves category 1 current
    if (observer)
        observer(worker.currentFolder(), added);
    state.currentCategory = remembered;
}
