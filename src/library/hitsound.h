#pragma once

#include "library/libraryentry.h"

#include <memory>

// One audio file in memory: a library file, a CD image track or a play list
// entry. Several collections may hold the same object.
class HitSound : public LibraryEntry, public std::enable_shared_from_this<HitSound> {
public:
    std::shared_ptr<HitSound> clone() const;
    QString GetPosString() const;      // Position as "00"
    QString GetTimeString() const;     // "mm:ss"
    QString GetFileSizeString() const; // megabytes, "0.000"
    bool Play();                       // starts; false when it did not start
    bool StopPlaying(bool DontWait);
    void playEnded() { m_playing = false; } // the player reports the end of its play
    QString GetKey() const;                 // "s" + "00" position + ID

    bool Checked() const { return m_checked; }
    void setChecked(bool value) { m_checked = value; }
    bool TypeMP3() const { return m_typeMP3; }
    void setTypeMP3(bool value) { m_typeMP3 = value; }
    QString Interpret() const { return m_interpret; }
    void setInterpret(const QString &value);
    qint32 Time() const { return m_time; }
    void setTime(qint32 value) { m_time = value; }
    qint32 Size() const { return m_size; }
    void setSize(qint32 value) { m_size = value; }
    qint32 Position() const { return m_position; }
    void setPosition(qint32 value) { m_position = value; }

private:
    void UpdateListIcon(const QString &icon);
    void log(const char *action) const;

    QString m_interpret;
    qint32 m_time = 0;
    qint32 m_size = 0;
    qint32 m_position = 0;
    bool m_playing = false;
    bool m_checked = false;
    bool m_typeMP3 = false;
};

using HitSoundPtr = std::shared_ptr<HitSound>;

// "00" formatting of the keys and positions (at least two digits).
QString TwoDigits(qint32 value);
// A sound's key: "s", its position as TwoDigits gives it, its number.
QString SoundKey(qint32 position, qint32 id);
