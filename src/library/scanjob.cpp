#include "library/scanfolder.h"

#include "core/appstate.h"
#include "core/debuglog.h"
#include "core/messagebox.h"
#include "core/settings.h"
#include "core/texts.h"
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
// number of files added. A batch that cannot be written (a full disk) is
// rolled back whole, and error takes the engine's number.
qint64 storeBatch(ScanWorker &worker, int &error)
{
    QElapsedTimer work;
    work.start();
    Transaction transaction(HitDB());
    if (!transaction.active()) {
        error = transaction.lastError();
        return 0;
    }
    FileInserter inserter;
    qint64 added = 0;
    ScanWorker::Item item;
    for (int n = 0; n < BatchRows && work.elapsed() < BatchWorkMs && inserter.lastError() == 0 && worker.take(item);
         ++n) {
        if (!item.isFile)
            WriteLog(item.logLine);
        else if (addCheckedSoundFile(item.file, inserter))
            ++added;
    }
    error = inserter.lastError();
    if (error == 0 && !transaction.commit())
        error = transaction.lastError();
    return error == 0 ? added : 0;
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
    int error = 0;
    QElapsedTimer waiting;
    waiting.start();
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (app.CancelFlag || error) {
            loop.quit();
            return;
        }
        const bool ended = worker.walkEnded();
        const qsizetype queued = worker.queued();
        if (queued >= BatchRows || (queued > 0 && (ended || waiting.elapsed() >= BatchWaitMs))) {
            added += storeBatch(worker, error);
            if (error) {
                loop.quit();
                return;
            }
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

    // A batch that could not be written stops the whole scan, as a cancel
    // does; the batches before it stay.
    if (error) {
        app.CancelFlag = true;
        WriteLog(QStringLiteral("!!! ScanFolder(%1) failed - Err = %2").arg(folder).arg(error));
        MessageBox(LoadText(8004) + QString::number(error), MsgButtons::Ok, MsgIcon::Critical);
    }

    if (app.CancelFlag)
        return; // a stopped scan leaves category 1 current
    if (observer)
        observer(worker.currentFolder(), added);
    state.currentCategory = remembered;
}
