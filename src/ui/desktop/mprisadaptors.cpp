/*
 * Carries the desktop's MPRIS calls to the service. Property reads ask the service, and method
 * calls run the matching entry of its command table; an empty entry does nothing. Play runs only
 * when the status is not Playing, and Pause only while it is.
 */
#include "ui/desktop/mprisadaptors.h"

#include "ui/desktop/mprisservice.h"

namespace {

void run(const std::function<void()> &command)
{
    if (command)
        command();
}

} // namespace

MprisRootAdaptor::MprisRootAdaptor(MprisService *service)
    : QDBusAbstractAdaptor(service)
    , m_service(service)
{
}

void MprisRootAdaptor::Raise()
{
    run(m_service->commands().raise);
}

void MprisRootAdaptor::Quit()
{
    run(m_service->commands().quit);
}

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisService *service)
    : QDBusAbstractAdaptor(service)
    , m_service(service)
{
}

QString MprisPlayerAdaptor::playbackStatus() const
{
    return m_service->playbackStatus();
}

QVariantMap MprisPlayerAdaptor::metadata() const
{
    return m_service->metadata();
}

double MprisPlayerAdaptor::volume() const
{
    return m_service->volume();
}

void MprisPlayerAdaptor::setVolume(double volume)
{
    // The volume is rounded to whole tenths, then to a percent clamped to 0..100. For example,
    // 0.47 gives qRound(4.7) = 5, so 50, and 1.3 gives 130, which clamps to 100; a negative volume
    // gives 0.
    const auto percent = qint16(qBound(0, qRound(volume * 10) * 10, 100));
    if (m_service->commands().setVolume)
        m_service->commands().setVolume(percent);
}

qlonglong MprisPlayerAdaptor::position() const
{
    return m_service->positionUs();
}

bool MprisPlayerAdaptor::canSeek() const
{
    // Seeking needs a current path and a player that is not stopped.
    return m_service->hasTrack();
}

void MprisPlayerAdaptor::Next()
{
    run(m_service->commands().next);
}

void MprisPlayerAdaptor::Previous()
{
    run(m_service->commands().previous);
}

void MprisPlayerAdaptor::Pause()
{
    if (m_service->playbackStatus() == QLatin1String("Playing"))
        run(m_service->commands().pause);
}

void MprisPlayerAdaptor::PlayPause()
{
    if (m_service->playbackStatus() == QLatin1String("Playing"))
        run(m_service->commands().pause);
    else
        run(m_service->commands().play);
}

void MprisPlayerAdaptor::Stop()
{
    run(m_service->commands().stop);
}

void MprisPlayerAdaptor::Play()
{
    if (m_service->playbackStatus() != QLatin1String("Playing"))
        run(m_service->commands().play);
}

void MprisPlayerAdaptor::Seek(qlonglong offset)
{
    // The offset is in microseconds; the service moves to the next track when the result lands
    // past the end.
    m_service->seekBy(offset);
}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath &trackId, qlonglong position)
{
    // A stale request, meant for a track that has ended, is ignored.
    const QVariant current = m_service->metadata().value(QStringLiteral("mpris:trackid"));
    if (current.value<QDBusObjectPath>() == trackId)
        m_service->seekTo(position);
}
