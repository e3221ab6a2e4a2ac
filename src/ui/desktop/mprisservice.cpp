/*
 * Publishes the player on the session bus under the MPRIS names and keeps the desktop's view
 * current. The constructor creates both adaptors as children and turns the player's state, track,
 * position and volume signals into PropertiesChanged signals, which go out only after publish has
 * stored a connected bus. Position and length are kept here in milliseconds and converted to
 * microseconds for MPRIS.
 */
#include "ui/desktop/mprisservice.h"

#include "audio/playerservice.h"
#include "core/debuglog.h"
#include "library/librarydb.h"
#include "ui/desktop/mprisadaptors.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QUrl>

namespace {

const QString PlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

} // namespace

MprisService::MprisService(PlayerService &player, MprisCommands commands, QObject *parent)
    : QObject(parent)
    , m_player(player)
    , m_commands(std::move(commands))
    , m_bus(QString())
{
    new MprisRootAdaptor(this);
    new MprisPlayerAdaptor(this);
    connect(&m_player, &PlayerService::stateChanged, this, [this] {
        announce({QStringLiteral("PlaybackStatus"), QStringLiteral("CanSeek")});
    });
    connect(&m_player, &PlayerService::trackChanged, this, [this](const QString &path) {
        // The stored length until the player's first position gives the exact one.
        const std::optional<LibraryDb::FileNaming> file =
            path.isEmpty() ? std::nullopt : LibraryDb::fileNamingByPath(path);
        // A new track starts at 0. With no path or no library entry the length is 0, so any seek
        // target beyond 0 is out of range.
        m_positionMs = 0;
        m_lengthMs = file ? file->timeMs : 0;
        announce({QStringLiteral("Metadata"), QStringLiteral("CanSeek")});
    });
    connect(&m_player, &PlayerService::positionChanged, this, [this](qint32 positionMs, qint32 lengthMs) {
        m_positionMs = positionMs;
        // Only a change of length is announced, as part of Metadata; the position itself is never
        // announced.
        if (lengthMs != m_lengthMs) {
            m_lengthMs = lengthMs;
            announce({QStringLiteral("Metadata")});
        }
    });
    connect(&m_player, &PlayerService::volumeChanged, this, [this] { announce({QStringLiteral("Volume")}); });
}

bool MprisService::publish(const QDBusConnection &bus)
{
    m_bus = bus;
    // ExportAdaptors puts both adaptors' interfaces on the object; registerService fails when
    // another connection already owns the name.
    if (!m_bus.isConnected() || !m_bus.registerObject(QLatin1String(ObjectPath), this, QDBusConnection::ExportAdaptors)
        || !m_bus.registerService(QLatin1String(ServiceName))) {
        WriteLog(QStringLiteral("MPRIS: not offered on the session bus (") + m_bus.lastError().message()
                 + QLatin1Char(')'));
        return false;
    }
    return true;
}

QString MprisService::playbackStatus() const
{
    switch (m_player.state()) {
    case PlayerService::State::Playing:
        return QStringLiteral("Playing");
    case PlayerService::State::Paused:
        return QStringLiteral("Paused");
    case PlayerService::State::Stopped:
        break;
    }
    return QStringLiteral("Stopped");
}

bool MprisService::hasTrack() const
{
    return !m_player.currentPath().isEmpty() && m_player.state() != PlayerService::State::Stopped;
}

QVariantMap MprisService::metadata() const
{
    if (!hasTrack())
        return {{QStringLiteral("mpris:trackid"),
                 QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack")))}};
    const QString path = m_player.currentPath();
    const std::optional<LibraryDb::FileNaming> file = LibraryDb::fileNamingByPath(path);
    // The track id is built from the library entry's number, or 0 without an entry. mpris:length
    // is in microseconds, so 200000 ms gives 200000000. Without an entry, the title is the part of
    // the path after the last slash.
    QVariantMap data{
        {QStringLiteral("mpris:trackid"),
         QVariant::fromValue(
             QDBusObjectPath(QStringLiteral("/com/velmont/Quillora/track/%1").arg(file ? file->nr : 0)))},
        {QStringLiteral("mpris:length"), qlonglong(m_lengthMs) * 1000},
        {QStringLiteral("xesam:url"), QUrl::fromLocalFile(path).toString()},
        {QStringLiteral("xesam:title"), file ? file->title : path.section(QLatin1Char('/'), -1)},
    };
    if (file && !file->performer.isEmpty())
        data.insert(QStringLiteral("xesam:artist"), QStringList{file->performer});
    return data;
}

double MprisService::volume() const
{
    return m_player.volume() / 100.0;
}

void MprisService::seekTo(qint64 targetUs)
{
    // Targets outside 0..length are ignored; for example, with a length of 180000 ms, a target of
    // 190000000 µs does nothing.
    if (!hasTrack() || targetUs < 0 || targetUs > qint64(m_lengthMs) * 1000)
        return;
    if (m_commands.seekBy)
        m_commands.seekBy(qint32((targetUs - positionUs()) / 1000));
    // The stored position takes the target at once, so a following Seek or Position read sees it
    // before the player reports back.
    m_positionMs = qint32(targetUs / 1000);
    if (auto *player = findChild<MprisPlayerAdaptor *>())
        Q_EMIT player->Seeked(targetUs);
}

void MprisService::seekBy(qint64 offsetUs)
{
    if (!hasTrack())
        return;
    // A backward step is clamped at the start, so going 5 s back from 2 s lands at 0.
    const qint64 target = qMax<qint64>(0, positionUs() + offsetUs);
    // Past the end is the next track, as the desktop expects.
    if (target > qint64(m_lengthMs) * 1000) {
        if (m_commands.next)
            m_commands.next();
        return;
    }
    seekTo(target);
}

QVariant MprisService::property(const QString &name) const
{
    if (name == QLatin1String("PlaybackStatus"))
        return playbackStatus();
    if (name == QLatin1String("Metadata"))
        return metadata();
    if (name == QLatin1String("Volume"))
        return volume();
    // Any name not matched above reads hasTrack; of the names announced, only CanSeek gets here.
    return hasTrack();
}

// The desktop reads properties once and then follows their changes.
void MprisService::announce(const QStringList &names)
{
    if (!m_bus.isConnected())
        return;
    QVariantMap changed;
    for (const QString &name : names)
        changed.insert(name, property(name));
    QDBusMessage signal =
        QDBusMessage::createSignal(QLatin1String(ObjectPath), QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    // PropertiesChanged carries the interface name, the changed values and an empty list of
    // invalidated names.
    signal << PlayerInterface << changed << QStringList();
    m_bus.send(signal);
}
