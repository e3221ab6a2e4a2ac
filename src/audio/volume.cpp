/*
 * Converts between percent volumes and a stored 32-bit two-channel level, keeps the player's
 * stepped volume in line with that level, and passes each new level to the output.
 */
#include "audio/volume.h"

#include "audio/audiooutput.h"
#include "audio/playerservice.h"
#include "audio/playerstate.h"
#include "platform/appfolder.h"
#include "platform/settingsstore.h"

#include <cmath>

namespace {

constexpr double LevelPerPercent = 655.3;

quint32 deviceVolume()
{
    // -1 read as unsigned gives 65535 in both halves. For example, channel 1 then reads as
    // 65535/655.3, which rounds to 100 percent.
    qint32 raw = -1; // both channels at full level until a volume is stored
    ReadValue(HKEY_CURRENT_USER, WaveVolumeKey(), QString::fromLatin1(WaveVolumeValue), raw);
    return quint32(raw);
}

void setDeviceVolume(quint32 raw)
{
    const QString key = WaveVolumeKey();
    if (!KeyExists(HKEY_CURRENT_USER, key))
        CreateSettingsKey(HKEY_CURRENT_USER, key, QString());
    WriteValue(HKEY_CURRENT_USER, key, QString::fromLatin1(WaveVolumeValue), qint32(raw));
    // Only the high half, the right channel's level, reaches the output; SetWaveVolume always
    // writes both halves equal.
    setOutputLevel(quint16(raw >> 16));
}

qint64 downToTen(qint64 value)
{
    return value - value % 10;
}

void showVolume()
{
    playerService().volumeSet(player().Volume);
}

} // namespace

QString WaveVolumeKey()
{
    return QStringLiteral("Software\\") + CompanyName() + QStringLiteral("\\WaveOut");
}

qint16 GetWaveVolume(qint16 selector)
{
    const quint32 raw = deviceVolume();
    qint64 value;
    if (selector == 1)
        value = std::llround((raw & 0xFFFF) / LevelPerPercent);
    else if (selector == 2)
        value = std::llround((raw >> 16) / LevelPerPercent);
    else
        value = qint32(raw);
    // The percent result is rounded down to a multiple of ten, matching the player's steps.
    return qint16(downToTen(value));
}

void SetWaveVolume(qint16 percent)
{
    // For example, 50 percent gives 32765, which rounds down to 32760. The clamp keeps
    // out-of-range percents within 0..65535, and the same level is written to both channels.
    const quint32 level = quint32(qBound(qint64(0), downToTen(std::llround(percent * LevelPerPercent)), qint64(65535)));
    setDeviceVolume(level | (level << 16));
}

void SetPlayerVolume(qint16 percent)
{
    // Integer division rounds down to a step of ten, so 57 becomes 50. The value is stored before
    // it is shown and sent to the device.
    player().Volume = qint16(qBound(0, percent / 10 * 10, 100));
    showVolume();
    SetWaveVolume(player().Volume);
}

void VolumeUp()
{
    // The limits of 90 and 10 keep each step inside 0..100.
    if (player().Volume <= 90)
        SetPlayerVolume(qint16(player().Volume + 10));
}

void VolumeDown()
{
    if (player().Volume >= 10)
        SetPlayerVolume(qint16(player().Volume - 10));
}
