/*
 * Turns reports from the playback procedures into signals for the windows, and runs the selection
 * queue. playSelection stores the collection, a weak life token and the owner. After a 100 ms
 * pause, startPass takes the play order and playOn starts the next selected sound. The sound's end
 * arrives through playEnded or soundStopped, and continueAfterTrack resumes the queue from the
 * event loop. Every deferred step carries the run number it was scheduled under, so a step made
 * stale by endQueue does nothing.
 */
#include "audio/playerservice.h"

#include "audio/playerstate.h"
#include "library/hitsoundcollection.h"
#include "library/playbackhooks.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace {
constexpr int StartPauseMs = 100;
}

PlayerService &playerService()
{
    // A QPointer becomes null if the application deletes the service, so the next call builds a
    // new one parented to the application.
    static QPointer<PlayerService> service;
    if (!service)
        service = new PlayerService(QCoreApplication::instance());
    return *service;
}

void PlaySelection(HitSoundCollection &tracks, std::shared_ptr<const void> owner)
{
    playerService().playSelection(tracks, std::move(owner));
}

void CancelSelection(const HitSoundCollection &tracks)
{
    playerService().cancelSelection(tracks);
}

void SoundStopped(const HitSound &sound)
{
    playerService().soundStopped(sound);
}

PlayerService::State PlayerService::state() const
{
    // playComplete outranks Paused: a Paused flag still set after the end reads as Stopped.
    const PlayerState &state = player();
    if (state.playComplete)
        return State::Stopped;
    return state.Paused ? State::Paused : State::Playing;
}

qint16 PlayerService::volume() const
{
    return player().Volume;
}

void PlayerService::notifyState()
{
    const State now = state();
    // Signals only on a real change, so repeated stateUpdated reports emit nothing.
    if (now == m_state)
        return;
    m_state = now;
    Q_EMIT stateChanged(now);
}

void PlayerService::trackStarted(const QString &path, qint32 lengthMs)
{
    m_path = path;
    Q_EMIT trackChanged(path);
    Q_EMIT positionChanged(0, lengthMs);
}

void PlayerService::positionReached(qint32 positionMs, qint32 lengthMs)
{
    Q_EMIT positionChanged(positionMs, lengthMs);
}

void PlayerService::trackCleared()
{
    m_path.clear();
    Q_EMIT trackChanged(QString());
}

void PlayerService::playEnded()
{
    player().playComplete = true;
    notifyState();
    // Outside a queue, m_sound is null and waiting is false, so continueAfterTrack returns at
    // once.
    if (m_sound) {
        m_sound->playEnded();
        m_sound.reset();
    }
    continueAfterTrack();
}

void PlayerService::stateUpdated()
{
    notifyState();
}

void PlayerService::soundStopped(const HitSound &sound)
{
    if (m_sound.get() != &sound)
        return;
    m_sound.reset();
    continueAfterTrack();
}

void PlayerService::volumeSet(qint16 percent)
{
    Q_EMIT volumeChanged(percent);
}

void PlayerService::clearNowPlaying()
{
    Q_EMIT nowPlayingCleared();
}

void PlayerService::setBusy(bool busy)
{
    Q_EMIT busyChanged(busy);
}

void PlayerService::playSelection(HitSoundCollection &tracks, std::shared_ptr<const void> keepAlive)
{
    const bool shuffle = player().Shuffle;
    tracks.StopPlaying(false);
    // endQueue bumps m_run, so the run read below belongs to this queue alone.
    endQueue();
    m_queue.tracks = &tracks;
    m_queue.life = tracks.lifeToken();
    m_queue.keepAlive = std::move(keepAlive);
    m_queue.shuffle = shuffle;
    Q_EMIT queueChanged(true);
    const quint64 run = m_run;
    // If another selection, a cancel or the collection's destruction comes within the pause,
    // queueValid fails and nothing starts.
    QTimer::singleShot(StartPauseMs, this, [this, run] {
        if (!queueValid(run))
            return;
        m_queue.tracks->setPlayingSelection(true);
        startPass(run);
    });
}

void PlayerService::cancelSelection(const HitSoundCollection &tracks)
{
    if (m_queue.tracks == &tracks)
        endQueue();
}

// The queue of this run is still the current one and its tracks still exist.
bool PlayerService::queueValid(quint64 run)
{
    if (run != m_run || !m_queue.tracks)
        return false;
    if (m_queue.life.expired()) {
        endQueue();
        return false;
    }
    return true;
}

void PlayerService::startPass(quint64 run)
{
    m_queue.order = m_queue.tracks->GetPlayOrder();
    m_queue.next = 0;
    m_queue.started = false;
    playOn(run);
}

// Starts the next selected sound of the pass; its end continues here.
void PlayerService::playOn(quint64 run)
{
    // An unselected sound is skipped, but it still passes goOnAfterTrack, so a shuffle change or a
    // stopped selection is noticed at once.
    while (m_queue.next < m_queue.order.size()) {
        const HitSoundPtr sound = m_queue.order.at(m_queue.next++);
        if (sound->Selected()) {
            m_queue.tracks->setCurrent(sound);
            if (m_sound)
                m_sound->playEnded(); // its end was never reported
            // Set before Play, so an end reported while Play runs still reaches
            // continueAfterTrack; a failed Play clears it and the loop moves on.
            m_queue.waiting = true;
            m_sound = sound;
            if (sound->Play()) {
                m_queue.started = true;
                return;
            }
            m_queue.waiting = false;
            m_sound.reset();
        }
        if (!goOnAfterTrack(run))
            return;
    }
    // A pass that started nothing ends the endless loop: it would spin
    // without ever waiting.
    if (!player().Endless || !m_queue.started) {
        endQueue();
        return;
    }
    // Endless passes restart from the event loop rather than by recursion.
    QTimer::singleShot(0, this, [this, run] {
        if (queueValid(run))
            startPass(run);
    });
}

// After each sound: a changed shuffle option starts the pass over in the
// new order; a stopped selection ends.
bool PlayerService::goOnAfterTrack(quint64 run)
{
    // Compared before the update: shuffle off when the pass began and on now gives restart true,
    // and the pass starts over in GetPlayOrder's new order.
    const bool restart = player().Shuffle != m_queue.shuffle;
    m_queue.shuffle = player().Shuffle;
    if (!m_queue.tracks->PlayingSelection()) {
        endQueue();
        return false;
    }
    if (restart) {
        startPass(run);
        return false;
    }
    return true;
}

// The sound the queue waits for has ended: the queue goes on once the
// handler that reported the end has finished.
void PlayerService::continueAfterTrack()
{
    // Cleared at once, so a second end report for the same sound schedules nothing.
    if (!m_queue.waiting)
        return;
    m_queue.waiting = false;
    const quint64 run = m_run;
    QTimer::singleShot(0, this, [this, run] {
        if (queueValid(run) && goOnAfterTrack(run))
            playOn(run);
    });
}

void PlayerService::endQueue()
{
    ++m_run;
    const bool running = queueRunning();
    // The collection is touched only while its life token holds.
    if (running && !m_queue.life.expired())
        m_queue.tracks->setPlayingSelection(false);
    // Resetting the Queue also drops keepAlive, which may free the collection's owner.
    m_queue = Queue();
    if (running)
        Q_EMIT queueChanged(false);
}
