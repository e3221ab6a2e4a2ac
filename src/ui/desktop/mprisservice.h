#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>

class PlayerService;

// What the desktop's player controls ask for, carried out as the player's
// own menu commands carry them out.
struct MprisCommands {
    std::function<void()> raise;
    std::function<void()> quit;
    std::function<void()> play;
    std::function<void()> pause;
    std::function<void()> stop;
    std::function<void()> next;
    std::function<void()> previous;
    std::function<void(qint32 milliseconds)> seekBy;
    std::function<void(qint16 percent)> setVolume;
};

// The player on the session bus as the desktop's media players are
// (org.mpris.MediaPlayer2): media keys, the desktop's player controls and
// its sound menu drive it, and see what it plays.
class MprisService : public QObject {
    Q_OBJECT
public:
    static constexpr const char *ObjectPath = "/org/mpris/MediaPlayer2";
    static constexpr const char *ServiceName = "org.mpris.MediaPlayer2.quillora";

    MprisService(PlayerService &player, MprisCommands commands, QObject *parent = nullptr);

    // Takes the service name and offers the object on the bus; false when
    // there is no bus or the name is taken.
    bool publish(const QDBusConnection &bus);

    const MprisCommands &commands() const { return m_commands; }
    QString playbackStatus() const;
    QVariantMap metadata() const;
    qint64 positionUs() const { return qint64(m_positionMs) * 1000; }
    double volume() const;
    bool hasTrack() const;

    // Moves to a place in the track, in microseconds from its start, and
    // tells the desktop so (Seeked).
    void seekTo(qint64 targetUs);
    void seekBy(qint64 offsetUs);

private:
    void announce(const QStringList &names);
    QVariant property(const QString &name) const;

    PlayerService &m_player;
    MprisCommands m_commands;
    QDBusConnection m_bus;
    qint32 m_positionMs = 0;
    qint32 m_lengthMs = 0;
};
