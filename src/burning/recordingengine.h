#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

class MediaEngines;

// Error numbers returned by AddAudioTrack and WriteTracks.
enum RecordingError : qint16 {
    RecOk = 0,
    RecNoDevice = 1,      // no recorder selected
    RecCannotOpen = 2,    // the file cannot be opened or read
    RecWrongFormat = 3,   // not 16-bit PCM, 44100 Hz, stereo
    RecTruncated = 4,     // the file holds less audio than its header says
    RecEmptyTrack = 5,    // no audio at all
    RecTooManyTracks = 6, // a CD holds 99 tracks
    RecNoTracks = 7,      // WriteTracks without tracks
    RecBusy = 8,          // a write is still running
    RecNotReady = 9,      // the recorder or its disc is not usable
    RecVerifyFailed = 10, // a track read back differs from its audio
};

// Driver family every device reports ("Compatible MMC").
constexpr qint16 CompatibleMmcFamily = 10;

// The recording engine hosted by the splash window. Members follow the
// recorder control the program was designed around; writes run on a worker
// thread and every event is delivered on the UI thread. Each write started by
// WriteTracks ends in exactly one BurningProcessComplete, sent after the
// worker has stopped.
class RecordingEngine : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~RecordingEngine() override = default;

    virtual qint16 init() = 0; // 0: ready
    virtual qint16 DeviceCount() const = 0;
    virtual QString DeviceDescription(qint16 index) const = 0;
    virtual void SelectDevice(qint16 index) = 0;
    virtual qint16 DetectedDriver() const = 0;
    virtual void SelectDriver(qint16 family) = 0;
    virtual QString FileVersion(const QString &fileName) const = 0;
    virtual void ResetJob() = 0;
    virtual qint16 DiscNotReady() = 0; // non-zero: no usable disc
    virtual void setTraceLevel(qint16 level) = 0;
    virtual void setTestWrite(bool test) = 0;
    virtual void setFinishSwitch1(bool on) = 0;
    virtual void setFinishSwitch2(bool on) = 0;
    virtual void SetPriority(qint16 priority) = 0;
    virtual void setWriteSpeed(qint16 factor) = 0;
    virtual qint16 AddAudioTrack(const QString &path, qint16 flags) = 0;
    virtual qint16 WriteTracks() = 0;
    virtual void AbortWrite() = 0;
    virtual void EndJob(qint16 flags) = 0;

    // Beyond the recorder control: where the image recorder puts its files,
    // and the CD-TEXT of the disc and of the next track added.
    virtual void SetImageTarget(const QString &folder, const QString &name) = 0;
    virtual void SetDiscTitle(const QString &title) = 0;
    virtual void SetTrackText(const QString &title, const QString &performer) = 0;
    // Two seconds of silence before each track after the first, or none.
    virtual void SetTrackPause(bool on) = 0;
    // The sectors the blank disc that DiscNotReady found holds for tracks; 0
    // when the recorder cannot tell.
    virtual qint64 BlankDiscSectors() const = 0;
    // Ends the disc of a job that stops before its finishing write: the
    // image recorder deletes its unfinished image, a drive lets go of the
    // tracks it staged. Waits for a running write first.
    virtual void DropOpenDisc() = 0;
    // Renames the disc image the last write finished (a burned current CD
    // gets its name only once the user saves it); false for a drive's disc.
    virtual bool RenameImage(const QString &name) = 0;

    // True while a write runs on the worker.
    virtual bool isWriting() const = 0;

Q_SIGNALS:
    void ASPIEvent(int code, const QString &text);
    void ActTrack(int track);
    void BufferFill(int percent); // the one-integer event; nobody handles it
    void BurningProcessComplete(bool ok);
    void Failure(int code, const QString &text);
    void Fixating();
    void InfoMessage(int code, const QString &text);
    void LunNotReady();
    void ScsiEvents(int a, int b, int c, int d, const QString &text);
    void Percent(int percent);
    void UserStop();
    void WriteLeadIn(int value);
    void WriteLeadOut(int value);
};

// Creates the engine with its devices (libburn drives, then the image
// recorder) as the run's engines' mcdBurner.
RecordingEngine *createRecordingEngine(MediaEngines &engines);

// The engine of the run, reached through the run's engines.
RecordingEngine *Burner();
