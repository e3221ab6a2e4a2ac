#pragma once

#include "core/mediajob.h"

#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <QtGlobal>

#include <functional>
#include <memory>

class ScanWorker;

// The largest minimum sizes (KB) the scan's settings take.
constexpr int MaxMinWav = 2500;
constexpr int MaxMinMp3 = 1500;

// Adds every WAV and MP3 file below a folder that is larger than the minimum
// sizes of the settings, into category 1. The files are read on a walking
// thread; rows are written on the starting thread in batches from a timer,
// each in its own transaction, so the event loop keeps running. cancel() or
// CancelFlag stops it, keeping what was added; a batch that cannot be
// written stops it the same way, with a message. finished(false) leaves
// category 1 current; finished(true) gives the current category back.
class ScanJob : public MediaJob {
    Q_OBJECT
public:
    explicit ScanJob(QString folder, QObject *parent = nullptr);
    ~ScanJob() override;

    void start();
    void cancel() override;
    qint64 added() const { return m_added; }

Q_SIGNALS:
    // After every committed batch and once more at a successful end: the
    // folder being searched and the files added so far by this scan. The
    // folder also goes out as infoMessage.
    void progress(const QString &folder, qint64 added);

private:
    void tick();
    void end();
    void report();

    QString m_folder;
    std::unique_ptr<ScanWorker> m_worker;
    QTimer m_tick;
    QElapsedTimer m_waiting;
    qint64 m_added = 0;
    int m_error = 0;
    bool m_cancelled = false;
    qint32 m_rememberedCategory = 0;
};

// Told after every committed batch: the folder being searched and the files
// added so far by this scan.
using ScanObserver = std::function<void(const QString &folder, qint64 added)>;

// Runs a scan to its end in a local event loop, for the callers that need
// the outcome at once (the command line, tests, benchmarks); the scan window
// follows its jobs' signals instead.
void ScanFolder(const QString &folder, const ScanObserver &observer = ScanObserver());
