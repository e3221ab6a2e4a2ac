#pragma once

#include <QString>
#include <QtGlobal>

// The wave-out volume: one 32-bit value, left channel in the low 16 bits and
// right channel in the high 16 bits, each 0..65535. It drives the software
// gain of our own output (never the system mixer) and is kept in the
// per-user settings store, so it outlives the run.
qint16 GetWaveVolume(qint16 selector); // 1 left, 2 right, other: the raw value
void SetWaveVolume(qint16 percent);
// The player's volume, 0..100 in steps of 10, shown and set.
void SetPlayerVolume(qint16 percent);
void VolumeUp();
void VolumeDown();

// The store's key and value for the device volume.
QString WaveVolumeKey();
constexpr const char *WaveVolumeValue = "Volume";
