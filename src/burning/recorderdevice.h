#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <atomic>

// One track handed to a device: a checked CD-format audio file.
struct QueuedTrack {
    QString path;
    qint64 frames = 0;
    QString title;     // CD-TEXT, may be empty
    QString performer; // CD-TEXT, may be empty
};

// What one write is to do.
struct WriteRequest {
    QList<QueuedTrack> tracks;
    bool testWrite = false;
    bool finishDisc = false; // both finish switches on
    qint16 speed = 2;        // multiples of 176.4 kB/s
    QString discTitle;
    QString imageFolder;
    QString imageName;
    bool verify = false; // read each track back and compare it
    // Two seconds of silence before each track after the first (the first
    // always has them); see PregapSectors.
    bool trackPause = true;
};

// How a device reports from the worker thread; the engine turns each call
// into a queued signal.
class WriteEvents {
public:
    virtual ~WriteEvents() = default;
    virtual void actTrack(int track) = 0;
    virtual void percent(int percent) = 0;
    virtual void bufferFill(int percent) = 0;
    virtual void leadIn() = 0;
    virtual void leadOut() = 0;
    virtual void fixating() = 0;
    virtual void info(int code, const QString &text) = 0;
    virtual void failure(int code, const QString &text) = 0;
    virtual void userStop() = 0;
    virtual void trace(const QString &line) = 0;
};

// Sends Percent only when the whole percent of the current track changes.
class PercentGate {
public:
    void start() { m_last = -1; }
    void report(WriteEvents &events, qint64 done, qint64 total)
    {
        const int p = total > 0 ? int(done * 100 / total) : 100;
        if (p != m_last) {
            m_last = p;
            events.percent(p);
        }
    }

private:
    int m_last = -1;
};

// A recorder: a libburn drive or the image recorder. description and the
// disc calls run on the UI thread; write runs on the engine's worker, never
// at the same time as another call but abort.
class RecorderDevice {
public:
    virtual ~RecorderDevice() = default;
    virtual QString description() const = 0;
    // Starts a new disc; non-zero when no usable disc is there.
    virtual qint16 discNotReady() = 0;
    // Tracks already on the open disc (ActTrack numbers continue after them).
    virtual int discTrackCount() const = 0;
    // What the blank disc found by discNotReady holds for tracks, in sectors;
    // 0 when the device cannot tell (the image recorder has no disc).
    virtual qint64 blankDiscSectors() const { return 0; }
    virtual bool write(const WriteRequest &request, WriteEvents &events, const std::atomic<bool> &abort) = 0;
    virtual void abort() { }
    // After a job's writes; the disc stays open for the next write.
    virtual void endJob() { }
    // The job stopped before its finishing write: forget the open disc.
    virtual void dropOpenDisc() = 0;
    // Renames what the last finishing write produced, when it is a file.
    virtual bool renameImage(const QString &) { return false; }
    virtual bool writesImage() const { return false; }
};
