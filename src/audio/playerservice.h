#pragma once

#include "library/hitsound.h"

#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class HitSound;
class HitSoundCollection;

// The player as the windows see it: whether and what it plays, where it is
// in the track, how loud, and the selection that plays on after the current
// track. The playback procedures report to it; the windows listen to its
// signals and never get called by the playback code.
class PlayerService : public QObject {
    Q_OBJECT
public:
    enum class State { Stopped, Playing, Paused };
    Q_ENUM(State)

    using QObject::QObject;

    State state() const;
    QString currentPath() const { return m_path; }
    qint16 volume() const; // percent, a multiple of 10

    // The queue: the selected sounds of tracks, one after the other, after a
    // pause of 0.1 s that lets a stopped track settle. keepAlive holds the
    // owner of tracks (may be null) until the selection has played.
    void playSelection(HitSoundCollection &tracks, std::shared_ptr<const void> keepAlive);
    // Ends the queue when it plays these tracks; the track now heard goes on.
    void cancelSelection(const HitSoundCollection &tracks);
    // A selection is waiting to start or playing.
    bool queueRunning() const { return m_queue.tracks != nullptr; }

    // Reports from the playback procedures.
    void trackStarted(const QString &path, qint32 lengthMs);
    void positionReached(qint32 positionMs, qint32 lengthMs);
    void trackCleared();                      // the play time display empties
    void playEnded();                         // playComplete has become true
    void stateUpdated();                      // playComplete or Paused may have changed
    void soundStopped(const HitSound &sound); // a stop ended this sound's play
    void volumeSet(qint16 percent);
    void clearNowPlaying(); // every now-playing mark goes
    void setBusy(bool busy);

Q_SIGNALS:
    void stateChanged(PlayerService::State state);
    void trackChanged(const QString &path); // empty: no track any more
    void positionChanged(qint32 positionMs, qint32 lengthMs);
    void volumeChanged(qint16 percent);
    void nowPlayingCleared();
    void busyChanged(bool busy); // something plays, converts or burns
    void queueChanged(bool running);
    void playListChanged();      // the play list's tracks were renumbered
    void conversionTrackEnded(); // the MP3-to-WAV window's track bar goes back to 0

private:
    struct Queue {
        HitSoundCollection *tracks = nullptr;
        std::weak_ptr<const void> life; // expires with the collection
        std::shared_ptr<const void> keepAlive;
        QList<HitSoundPtr> order;
        qsizetype next = 0;
        bool started = false; // this pass started a sound
        bool shuffle = false; // the shuffle option when the pass began
        bool waiting = false; // for the end of the sound it started
    };

    void notifyState();
    bool queueValid(quint64 run);
    void startPass(quint64 run);
    void playOn(quint64 run);
    bool goOnAfterTrack(quint64 run);
    void endQueue();
    void continueAfterTrack();

    Queue m_queue;
    quint64 m_run = 0;   // counts queues and their ends: a stale continuation finds it changed
    HitSoundPtr m_sound; // the queue's sound whose play runs
    State m_state = State::Stopped;
    QString m_path;
};

PlayerService &playerService();

// The player's queue: plays the selection of tracks one sound after the
// other; owner (may be null) is kept alive until it has played.
void PlaySelection(HitSoundCollection &tracks, std::shared_ptr<const void> owner);
void CancelSelection(const HitSoundCollection &tracks); // when the queue plays them
void SoundStopped(const HitSound &sound);               // a stop has ended the sound's play
