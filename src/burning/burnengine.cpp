/*
 * Implements the recording engine over a list of recorder devices: libburn drives found at the
 * first init, then an image recorder. WriteTracks packs the queued tracks and the stored options
 * into a WriteRequest, which the selected device writes on a QThread while polling a shared abort
 * flag. Reports come back through a Reporter as signals queued to the engine's thread, and the
 * thread's finished signal runs workerDone there. Calls that touch the device wait for the thread
 * first, and selection and new writes are refused while it exists.
 */
#include "burning/burnengine.h"

#include "audio/mediaengines.h"
#include "burning/burnertrace.h"
#include "burning/cdaudio.h"
#include "burning/imagerecorder.h"
#include "burning/libburndrive.h"
#include "cdimages/cdimagestate.h"
#include "core/appstate.h"
#include "core/settings.h"

#include <QPointer>
#include <QThread>

// Turns a device's reports on the worker into signals queued to the engine's
// thread. Queued calls to a destroyed engine are dropped by Qt.
class BurnEngine::Reporter : public WriteEvents {
public:
    explicit Reporter(BurnEngine *engine)
        : m_engine(engine)
    {
    }

    void actTrack(int track) override
    {
        post([=](BurnEngine *e) { Q_EMIT e->ActTrack(track); });
    }
    void percent(int p) override
    {
        post([=](BurnEngine *e) { Q_EMIT e->Percent(p); });
    }
    void bufferFill(int p) override
    {
        post([=](BurnEngine *e) { Q_EMIT e->BufferFill(p); });
    }
    void leadIn() override
    {
        post([](BurnEngine *e) { Q_EMIT e->WriteLeadIn(0); });
    }
    void leadOut() override
    {
        post([](BurnEngine *e) { Q_EMIT e->WriteLeadOut(0); });
    }
    void fixating() override
    {
        post([](BurnEngine *e) { Q_EMIT e->Fixating(); });
    }
    void info(int code, const QString &text) override
    {
        post([=](BurnEngine *e) { Q_EMIT e->InfoMessage(code, text); });
    }
    void failure(int code, const QString &text) override
    {
        trace(QStringLiteral("failure %1: %2").arg(code).arg(text));
        post([=](BurnEngine *e) { Q_EMIT e->Failure(code, text); });
    }
    void userStop() override
    {
        post([](BurnEngine *e) { Q_EMIT e->UserStop(); });
    }
    // Runs on the worker thread and writes straight to the trace file, which is why the trace
    // level is atomic.
    void trace(const QString &line) override { m_engine->trace(line); }

private:
    // invokeMethod with the engine as context queues the call to the engine's thread; the lambdas
    // capture by value, so nothing on the worker's stack is referenced later.
    template<typename F>
    void post(F emitter)
    {
        BurnEngine *engine = m_engine;
        QMetaObject::invokeMethod(
            engine, [engine, emitter] { emitter(engine); }, Qt::QueuedConnection);
    }
    BurnEngine *m_engine;
};

BurnEngine::BurnEngine(QObject *parent)
    : RecordingEngine(parent)
    , m_reporter(new Reporter(this))
{
}

// The abort flag and device abort come before the wait, so the wait does not run the whole write;
// the worker is disconnected first, so its queued finished signal cannot reach workerDone on a
// destroyed engine.
BurnEngine::~BurnEngine()
{
    if (m_worker) {
        m_abort = true;
        if (RecorderDevice *d = device())
            d->abort();
        m_worker->disconnect(this);
        m_worker->wait();
        delete m_worker;
        m_worker = nullptr;
    }
}

void BurnEngine::trace(const QString &line) const
{
    if (m_traceLevel > 0)
        WriteBurnerTrace(line);
}

qint16 BurnEngine::init()
{
    // Drives are scanned only on the first call; later calls just trace the counts, and every call
    // returns 0. With NoBurner the list stays empty, so DeviceCount is 0.
    if (!m_initialised) {
        m_initialised = true;
        if (!appState().NoBurner) {
            const QList<LibburnDrive *> drives = LibburnDrive::scanDrives([this](const QString &l) { trace(l); });
            for (LibburnDrive *drive : drives)
                m_devices.emplace_back(drive);
            m_driveCount = drives.size();
            m_devices.emplace_back(new ImageRecorder);
        }
    }
    trace(QStringLiteral("init: %1 drives, %2 devices").arg(m_driveCount).arg(m_devices.size()));
    return 0;
}

qint16 BurnEngine::DeviceCount() const
{
    return qint16(m_devices.size());
}

QString BurnEngine::DeviceDescription(qint16 index) const
{
    return index >= 0 && size_t(index) < m_devices.size() ? m_devices[size_t(index)]->description() : QString();
}

RecorderDevice *BurnEngine::device() const
{
    return m_selected >= 0 && size_t(m_selected) < m_devices.size() ? m_devices[size_t(m_selected)].get() : nullptr;
}

void BurnEngine::SelectDevice(qint16 index)
{
    // Ignored while writing, because AbortWrite and the destructor find the writing device through
    // the selection. Any index outside the list selects nothing (-1).
    if (m_worker)
        return;
    m_selected = index >= 0 && size_t(index) < m_devices.size() ? index : qint16(-1);
    trace(QStringLiteral("SelectDevice %1").arg(m_selected));
}

qint16 BurnEngine::DetectedDriver() const
{
    // Every device reports the same family; without a selected device the answer is 0, which
    // DetermineDriver treats as no driver.
    return device() ? CompatibleMmcFamily : qint16(0);
}

void BurnEngine::SelectDriver(qint16 family)
{
    m_family = family;
}

QString BurnEngine::FileVersion(const QString &) const
{
    return LibburnDrive::libraryVersion();
}

void BurnEngine::ResetJob()
{
    m_tracks.clear();
    m_nextTitle.clear();
    m_nextPerformer.clear();
}

qint16 BurnEngine::DiscNotReady()
{
    if (m_worker)
        return RecBusy;
    RecorderDevice *d = device();
    const qint16 result = d ? d->discNotReady() : qint16(RecNoDevice);
    trace(QStringLiteral("DiscNotReady = %1, blank sectors %2").arg(result).arg(d ? d->blankDiscSectors() : 0));
    return result;
}

void BurnEngine::setTraceLevel(qint16 level)
{
    m_traceLevel = level;
}

void BurnEngine::setTestWrite(bool test)
{
    m_testWrite = test;
}

void BurnEngine::setFinishSwitch1(bool on)
{
    m_finish1 = on;
}

void BurnEngine::setFinishSwitch2(bool on)
{
    m_finish2 = on;
}

void BurnEngine::SetPriority(qint16 priority)
{
    // Clamped to 0..3 because it indexes the four thread priorities in WriteTracks; 7 becomes 3,
    // the highest.
    m_priority = qint16(qBound(0, int(priority), 3));
}

void BurnEngine::setWriteSpeed(qint16 factor)
{
    m_speed = qint16(qBound(1, int(factor), 128));
}

void BurnEngine::SetImageTarget(const QString &folder, const QString &name)
{
    m_folder = folder;
    m_name = name;
}

void BurnEngine::SetDiscTitle(const QString &title)
{
    m_discTitle = title;
}

void BurnEngine::SetTrackText(const QString &title, const QString &performer)
{
    m_nextTitle = title;
    m_nextPerformer = performer;
}

void BurnEngine::SetTrackPause(bool on)
{
    m_trackPause = on;
}

qint64 BurnEngine::BlankDiscSectors() const
{
    const RecorderDevice *d = device();
    return d ? d->blankDiscSectors() : 0;
}

qint16 BurnEngine::AddAudioTrack(const QString &path, qint16)
{
    RecorderDevice *d = device();
    if (!d)
        return RecNoDevice;
    if (m_worker)
        return RecBusy;
    // Tracks already on the disc count as well as the queued ones, so appending to a disc leaves
    // fewer free slots.
    if (d->discTrackCount() + m_tracks.size() >= CDMaxTracks)
        return RecTooManyTracks;
    const CdAudioInfo info = inspectCdAudio(path);
    trace(QStringLiteral("AddAudioTrack %1: %2 frames, error %3").arg(path).arg(info.frames).arg(info.error));
    // A failed inspection returns before the track text is cleared, so the title and performer
    // wait for the next successful add.
    if (info.error != RecOk)
        return info.error;
    m_tracks.append({path, info.frames, m_nextTitle, m_nextPerformer});
    m_nextTitle.clear();
    m_nextPerformer.clear();
    return RecOk;
}

qint16 BurnEngine::WriteTracks()
{
    RecorderDevice *d = device();
    if (!d)
        return RecNoDevice;
    if (m_worker)
        return RecBusy;
    if (m_tracks.isEmpty())
        return RecNoTracks;
    WriteRequest request;
    request.tracks = m_tracks;
    request.testWrite = m_testWrite;
    // The disc is finished only when both switches are on; DetermineDriver leaves the second off.
    request.finishDisc = m_finish1 && m_finish2;
    request.speed = m_speed;
    request.discTitle = m_discTitle;
    request.imageFolder = m_folder;
    request.imageName = m_name;
    request.verify = d->writesImage() ? settings().VerifyImage : settings().VerifyDisc;
    request.trackPause = m_trackPause;
    // The queue is emptied as it is handed over, so the next job starts with no tracks.
    m_tracks.clear();
    trace(QStringLiteral("WriteTracks: %1 tracks, test %2, finish %3, pause %4")
              .arg(request.tracks.size())
              .arg(request.testWrite)
              .arg(request.finishDisc)
              .arg(request.trackPause));
    // Reset before the thread starts, so a previous abort does not stop this write.
    m_abort = false;
    m_result = false;
    // The request is captured by value; m_result is written on the worker and read by workerDone
    // only after wait(), which orders the two.
    m_worker = QThread::create([this, d, request] { m_result = d->write(request, *m_reporter, m_abort); });
    connect(m_worker, &QThread::finished, this, &BurnEngine::workerDone, Qt::QueuedConnection);
    static const QThread::Priority priorities[] = {QThread::LowPriority, QThread::NormalPriority, QThread::HighPriority,
                                                   QThread::HighestPriority};
    m_worker->start(priorities[m_priority]);
    return RecOk;
}

void BurnEngine::workerDone()
{
    if (!m_worker)
        return;
    // finished is emitted while the thread is still ending, so wait() lets it end before the
    // object is deleted.
    m_worker->wait();
    delete m_worker;
    // Cleared before the signal, so isWriting is already false and a handler may start the next
    // write at once, as finishWrittenCD's caller does after a test.
    m_worker = nullptr;
    trace(QStringLiteral("write ended, ok = %1").arg(m_result));
    Q_EMIT BurningProcessComplete(m_result);
}

void BurnEngine::AbortWrite()
{
    if (!m_worker)
        return;
    trace(QStringLiteral("AbortWrite"));
    m_abort = true;
    if (RecorderDevice *d = device())
        d->abort();
}

void BurnEngine::waitForWorker()
{
    // Blocks until the thread has returned but leaves deleting it to the queued workerDone, so
    // isWriting stays true until that call runs.
    if (m_worker)
        m_worker->wait();
}

void BurnEngine::EndJob(qint16)
{
    waitForWorker();
    m_tracks.clear();
    for (const auto &d : m_devices)
        d->endJob();
}

void BurnEngine::DropOpenDisc()
{
    waitForWorker();
    for (const auto &d : m_devices)
        d->dropOpenDisc();
}

bool BurnEngine::RenameImage(const QString &name)
{
    waitForWorker();
    RecorderDevice *d = device();
    const bool renamed = d && d->renameImage(name);
    trace(QStringLiteral("RenameImage %1: %2").arg(name).arg(renamed));
    return renamed;
}

RecordingEngine *createRecordingEngine(MediaEngines &engines)
{
    // The MediaEngines object parents and so deletes the engine; Burner() finds it through
    // mcdBurner.
    auto *engine = new BurnEngine(&engines);
    engines.mcdBurner = engine;
    return engine;
}

RecordingEngine *Burner()
{
    return Engines() ? Engines()->mcdBurner : nullptr;
}
