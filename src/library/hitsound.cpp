/*
 * Builds sound keys and display texts and starts and stops one sound through the playback hooks.
 * Play and StopPlaying keep m_playing and the list icon in step and call only the hooks that are
 * set. GetKey is built from the position and the ID, so a sound's key changes when its position
 * changes.
 */
#include "library/hitsound.h"

#include "core/debuglog.h"
#include "core/timeroutines.h"
#include "library/librarydb.h"
#include "library/playbackhooks.h"
#include "library/sizetext.h"

#include <charconv>
#include <iterator>

QString SoundKey(qint32 position, qint32 id)
{
    // One allocation and no format parsing: a long list makes a key for
    // every one of its rows.
    char text[32];
    char *end = text;
    *end++ = 's';
    // For example, position 3 and ID 17 give "s0317", position 12 and ID 5 give "s125", and
    // position -4 and ID 9 give "s-049".
    if (position < 0)
        *end++ = '-';
    // Widened first, so the magnitude of the lowest qint32 does not overflow.
    const qint64 magnitude = qAbs(qint64(position));
    if (magnitude < 10)
        *end++ = '0';
    end = std::to_chars(end, std::end(text), magnitude).ptr;
    end = std::to_chars(end, std::end(text), id).ptr;
    return QString::fromLatin1(text, end - text);
}

QString TwoDigits(qint32 value)
{
    // Padding applies to the magnitude, with the sign put in front: -5 gives "-05", 7 gives "07",
    // 123 gives "123".
    const QString digits = QStringLiteral("%1").arg(qAbs(qint64(value)), 2, 10, QLatin1Char('0'));
    return value < 0 ? QStringLiteral("-") + digits : digits;
}

std::shared_ptr<HitSound> HitSound::clone() const
{
    auto copy = std::make_shared<HitSound>();
    // Copies the shared entry fields; the lines after it copy this class's own fields. m_playing
    // is not copied, so the clone starts as not playing.
    static_cast<LibraryEntry &>(*copy) = *this;
    copy->SetCategory(GetCategory());
    copy->m_checked = m_checked;
    copy->m_typeMP3 = m_typeMP3;
    copy->m_interpret = m_interpret;
    copy->m_time = m_time;
    copy->m_size = m_size;
    copy->m_position = m_position;
    return copy;
}

QString HitSound::GetPosString() const
{
    return TwoDigits(m_position);
}

QString HitSound::GetTimeString() const
{
    return MsToTimeString(m_time);
}

QString HitSound::GetFileSizeString() const
{
    return MegabytesText(m_size);
}

bool HitSound::Play()
{
    const PlaybackHooks &player = playbackHooks();
    // A hook that is not set does not block the play; when the play is refused, m_playing is
    // cleared.
    if (path().isEmpty() || (player.isPlayComplete && !player.isPlayComplete())) {
        log(" - Play ERROR ***");
        m_playing = false;
        return false;
    }
    log(" - Play ***");
    m_playing = true;
    UpdateListIcon(QStringLiteral("aktTrack"));
    if (player.play)
        player.play(path(), GetKey());
    return true;
}

bool HitSound::StopPlaying(bool DontWait)
{
    // The stop ends the play, and the player may drop the last holder of
    // this sound.
    const auto keepAlive = weak_from_this().lock();
    if (!m_playing) {
        log(" - StopPlaying WAS NOT PLAYING ***");
        return true;
    }
    log(" - StopPlaying ***");
    m_playing = false;
    UpdateListIcon(QString());
    const PlaybackHooks &player = playbackHooks();
    if (player.stop)
        player.stop(DontWait);
    if (player.soundStopped)
        player.soundStopped(*this);
    return true;
}

QString HitSound::GetKey() const
{
    return SoundKey(m_position, ID());
}

void HitSound::setInterpret(const QString &value)
{
    m_interpret = fieldText(value);
}

void HitSound::UpdateListIcon(const QString &icon)
{
    log(" - UpdateListIcon ***");
    // With no icon given, the list shows the file type again.
    const QString image = !icon.isEmpty() ? icon : m_typeMP3 ? QStringLiteral("mp3") : QStringLiteral("wav");
    if (const auto &mark = playbackHooks().markListItem)
        mark(GetKey(), image, false);
}

void HitSound::log(const char *action) const
{
    WriteLog(QStringLiteral("*** HitSound [") + GetKey() + QStringLiteral("] ") + Title() + QLatin1String(action));
}
