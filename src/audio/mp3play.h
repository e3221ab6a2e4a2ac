#pragma once

#include "audio/mp3facts.h"

#include <QObject>
#include <QPointer>
#include <QString>

class Mp3DecodeJob;

// Error codes of the MP3 engine (0 = success).
enum Mp3PlayError : qint16 {
    Mp3Ok = 0,
    Mp3ErrCannotOpen = 979,  // the source cannot be opened
    Mp3ErrNotOpen = 980,     // no file is open
    Mp3ErrNoStream = 981,    // the source holds no MP3 frames
    Mp3ErrBusy = 982,        // already playing or decoding
    Mp3ErrNotPlaying = 983,  // the call needs a running play
    Mp3ErrCannotStart = 984, // the worker could not be started
};

// The MP3 engine: opens one MP3 file at a time and plays it on our sound
// output or decodes it into a WAV file in CD format. Properties are valid
// after Open. Play returns at once; the work runs on a worker thread and its
// events arrive on the UI thread: PositionUpdate a few times per second,
// ThreadEnded once when the play has ended (finished, stopped or failed).
class Mp3Play : public QObject {
    Q_OBJECT
public:
    explicit Mp3Play(QObject *parent = nullptr);
    ~Mp3Play() override;

    qint16 Open(const QString &source, const QString &destination);
    qint16 Close();
    qint16 Play();
    qint16 Stop();
    qint16 Pause();             // the next call resumes
    qint16 Seek(qint32 &frame); // clamped to the stream; the frame is updated
    qint16 SetSpeed(qint16 speed);

    qint32 TotalFrames() const { return m_facts.totalFrames; }
    qint32 SampleRate() const { return m_facts.sampleRate; }
    qint32 BitRate() const { return m_facts.bitRate; }
    qint16 ChannelMode() const { return m_facts.channelMode; }
    float MsPerFrame() const { return m_facts.msPerFrame; }
    qint32 LengthMs() const { return m_facts.lengthMs; }
    qint16 PlayOption() const { return m_playOption; }
    void setPlayOption(qint16 option) { m_playOption = option; }

    bool isPlaying() const;                             // a play or decode is under way
    bool lastPlaySucceeded() const { return m_lastOk; } // of the play that ended last

Q_SIGNALS:
    void PositionUpdate(qint32 frame);
    void ThreadEnded();

private:
    void endJob();

    QString m_source;
    QString m_destination;
    bool m_open = false;
    bool m_hasStream = false;
    bool m_lastOk = false;
    Mp3Facts m_facts;
    qint16 m_playOption = 0;
    QPointer<Mp3DecodeJob> m_job;
};
