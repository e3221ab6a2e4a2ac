#include "library/scanjob.h"

#include "core/appstate.h"
#include "core/debuglog.h"
#include "core/messagebox.h"
#include "core/settings.h"
#include "core/texts.h"
#include "library/filesdb.h"
#include "library/librarystate.h"
#include "library/scanworker.h"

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

ScanJob::ScanJob(QString folder, QObject *parent)
    : MediaJob(parent)
    , m_folder(std::move(folder))
{
    m_tick.setSingleShot(true);
    connect(&m_tick, &QTimer::timeout, this, &ScanJob::tick);
}

ScanJob::~ScanJob() = default;

void ScanJob::start()
{
    stayAwakeUntilFinished();
    if (appState().CancelFlag) {
        QTimer::singleShot(0, this, [this] { Q_EMIT finished(false); });
        return;
    }
    LibraryState &state = library();
    m_rememberedCategory = state.currentCategory;
    state.currentCategory = 1;

    WalkRules rules;
    rules.minWavBytes = qint64(settings().minWav) * 1024;
    rules.minMp3Bytes = qint64(settings().minMP3) * 1024;
    rules.known = storedPaths();
    m_worker = std::make_unique<ScanWorker>(m_folder, std::move(rules));
    m_waiting.start();
    m_tick.start(0);
}

void ScanJob::cancel()
{
    m_cancelled = true;
}

void ScanJob::report()
{
    const QString folder = m_worker->currentFolder();
    Q_EMIT infoMessage(folder);
    Q_EMIT progress(folder, m_added);
}

void ScanJob::tick()
{
    if (m_cancelled || appState().CancelFlag) {
        end();
        return;
    }
    const bool ended = m_worker->walkEnded();
    const qsizetype queued = m_worker->queued();
    if (queued >= BatchRows || (queued > 0 && (ended || m_waiting.elapsed() >= BatchWaitMs))) {
        m_added += storeBatch(*m_worker, m_error);
        if (m_error) {
            end();
            return;
        }
        m_waiting.restart();
        report();
    }
    if (ended && m_worker->queued() == 0) {
        end();
        return;
    }
    // A full queue is worked off at once; otherwise wait for the walk.
    m_tick.start(m_worker->queued() >= BatchRows ? 0 : IdleTickMs);
}

void ScanJob::end()
{
    AppState &app = appState();
    // A batch that could not be written stops the whole scan, as a cancel
    // does; the batches before it stay.
    if (m_error) {
        app.CancelFlag = true;
        WriteLog(QStringLiteral("!!! ScanFolder(%1) failed - Err = %2").arg(m_folder).arg(m_error));
        MessageBox(LoadText(8004) + QString::number(m_error), MsgButtons::Ok, MsgIcon::Critical);
    }
    if (m_cancelled || app.CancelFlag) {
        m_worker.reset();       // stops the walk
        Q_EMIT finished(false); // a stopped scan leaves category 1 current
        return;
    }
    report();
    library().currentCategory = m_rememberedCategory;
    m_worker.reset();
    Q_EMIT finished(true);
}

void ScanFolder(const QString &folder, const ScanObserver &observer)
{
    ScanJob job(folder);
    if (observer)
        QObject::connect(&job, &ScanJob::progress, observer);
    job.start();
    RunJobToEnd(job);
}
