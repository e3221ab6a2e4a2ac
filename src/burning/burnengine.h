/*
 * Declares the engine behind RecordingEngine; its members hold the options set between writes, the
 * tracks queued for the next write, and the state shared with the worker thread.
 */
#pragma once

#include "burning/recorderdevice.h"
#include "burning/recordingengine.h"

#include <QList>
#include <atomic>
#include <memory>

class QThread;

// The recording engine of the program: libburn drives, then the image
// recorder ("noburner" lists none). A write runs on a worker thread; the
// device's reports become queued signals, so they arrive on the UI thread in
// order, and BurningProcessComplete follows once the worker has stopped.
class BurnEngine : public RecordingEngine {
    Q_OBJECT
public:
    explicit BurnEngine(QObject *parent = nullptr);
    ~BurnEngine() override;

    qint16 init() override;
    qint16 DeviceCount() const override;
    QString DeviceDescription(qint16 index) const override;
    void SelectDevice(qint16 index) override;
    qint16 DetectedDriver() const override;
    void SelectDriver(qint16 family) override;
    QString FileVersion(const QString &fileName) const override;
    void ResetJob() override;
    qint16 DiscNotReady() override;
    void setTraceLevel(qint16 level) override;
    void setTestWrite(bool test) override;
    void setFinishSwitch1(bool on) override;
    void setFinishSwitch2(bool on) override;
    void SetPriority(qint16 priority) override;
    void setWriteSpeed(qint16 factor) override;
    qint16 AddAudioTrack(const QString &path, qint16 flags) override;
    qint16 WriteTracks() override;
    void AbortWrite() override;
    void EndJob(qint16 flags) override;
    void SetImageTarget(const QString &folder, const QString &name) override;
    void SetDiscTitle(const QString &title) override;
    void SetTrackText(const QString &title, const QString &performer) override;
    void SetTrackPause(bool on) override;
    qint64 BlankDiscSectors() const override;
    void DropOpenDisc() override;
    bool RenameImage(const QString &name) override;
    // True from WriteTracks until workerDone has deleted the thread, not merely until the device's
    // write returns.
    bool isWriting() const override { return m_worker != nullptr; }

private:
    class Reporter;
    RecorderDevice *device() const;
    void trace(const QString &line) const;
    void workerDone();
    void waitForWorker();

    // Owns every device: drives first, the image recorder last.
    std::vector<std::unique_ptr<RecorderDevice>> m_devices;
    bool m_initialised = false;
    qsizetype m_driveCount = 0;
    // Index into m_devices, -1 when none is selected.
    qint16 m_selected = -1;
    qint16 m_family = 0;
    std::atomic<int> m_traceLevel{0};
    // Index into the four thread priorities, 0..3; 1 is normal.
    qint16 m_priority = 1;
    bool m_testWrite = false;
    bool m_finish1 = false;
    bool m_finish2 = false;
    // Write speed factor, kept within 1..128.
    qint16 m_speed = 2;
    QString m_folder;
    QString m_name;
    QString m_discTitle;
    // Text for the next added track only; cleared by each successful AddAudioTrack and by
    // ResetJob.
    QString m_nextTitle;
    QString m_nextPerformer;
    bool m_trackPause = true;
    // Tracks queued since the last WriteTracks, which empties it.
    QList<QueuedTrack> m_tracks;

    QThread *m_worker = nullptr;
    std::unique_ptr<Reporter> m_reporter;
    // Shared with the worker thread, hence atomic; reset at each WriteTracks.
    std::atomic<bool> m_abort{false};
    bool m_result = false;
};
